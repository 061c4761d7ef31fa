#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QSlider;

namespace kelp {

// A slider over a range of decimal values in fixed steps, with the current value as text beside it.
// The slider moves by whole steps; the value text always shows the bound value itself, so a stored
// value outside the range or between steps reads as it is.
class SliderRow : public QWidget {
    Q_OBJECT
public:
    struct Range {
        double minimum;
        double maximum;
        double step;
        // The value text, for example "15 pt".
        std::function<QString(double)> format;
    };

    explicit SliderRow(Range range, QWidget* parent = nullptr);

    // Shows `value` without announcing it.
    void setValue(double value);
    double value() const { return m_value; }
    // The value of the slider's step `index`, computed from whole units so that, say, step 9 of
    // 1.0 + 0.05 · i is exactly 1.45.
    double valueAt(int index) const;

    QSlider* slider() const { return m_slider; }
    QLabel* valueLabel() const { return m_valueLabel; }

Q_SIGNALS:
    // The person moved the slider to `value`.
    void valueChanged(double value);

private:
    int indexOf(double value) const;

    Range m_range;
    double m_value = 0;
    QSlider* m_slider;
    QLabel* m_valueLabel;
};

// The value texts of the Typography sliders.
namespace SliderText {
// The value truncated to whole points: "15 pt".
QString points(double value);
// Two decimals: "1.45".
QString multiple(double value);
} // namespace SliderText

} // namespace kelp
