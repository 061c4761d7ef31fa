/*
 * Implements a slider row whose QSlider works in whole step indexes from 0 to the number of steps,
 * while the row keeps and shows the decimal value. Moving the slider maps the index to a value,
 * updates the text and emits valueChanged; setValue goes the other way without a signal.
 */
#include "sliderrow.h"

#include "settingslook.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>

#include <cmath>

namespace kelp {
namespace {

constexpr int kValueWidth = 56;

} // namespace

QString SliderText::points(double value) {
    // Truncates rather than rounds: 15.7 reads as "15 pt".
    return QString::number(std::trunc(value), 'f', 0) + QStringLiteral(" pt");
}

QString SliderText::multiple(double value) {
    return QString::asprintf("%.2f", value);
}

SliderRow::SliderRow(Range range, QWidget* parent)
    : QWidget(parent), m_range(std::move(range)), m_slider(new QSlider(Qt::Horizontal, this)),
      m_valueLabel(new QLabel(this)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    // For 1.0 to 2.0 in steps of 0.05 this is 20, so indexes run 0 to 20.
    m_slider->setRange(0, int(std::lround((m_range.maximum - m_range.minimum) / m_range.step)));
    m_slider->setSingleStep(1);
    m_slider->setPageStep(1);
    m_valueLabel->setFixedWidth(kValueWidth);
    m_valueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SettingsLook::makeSecondary(m_valueLabel);
    layout->addWidget(m_slider, 1);
    layout->addWidget(m_valueLabel);

    connect(m_slider, &QSlider::valueChanged, this, [this](int index) {
        m_value = valueAt(index);
        m_valueLabel->setText(m_range.format(m_value));
        Q_EMIT valueChanged(m_value);
    });
}

double SliderRow::valueAt(int index) const {
    // Steps of 0.05 or 1 are whole numbers of hundredths; counting in those avoids 1.4500000000000002.
    constexpr double kUnits = 100.0;
    const double start = std::round(m_range.minimum * kUnits);
    const double step = std::round(m_range.step * kUnits);
    return (start + step * index) / kUnits;
}

int SliderRow::indexOf(double value) const {
    const long index = std::lround((value - m_range.minimum) / m_range.step);
    // Out-of-range values pin the slider to an end: 2.5 in that range gives index 30, clamped to
    // 20.
    return int(std::clamp<long>(index, m_slider->minimum(), m_slider->maximum()));
}

void SliderRow::setValue(double value) {
    m_value = value;
    // Blocking keeps the valueChanged lambda from replacing m_value with the snapped step value
    // and announcing it.
    const QSignalBlocker blocker(m_slider);
    m_slider->setValue(indexOf(value));
    m_valueLabel->setText(m_range.format(value));
}

} // namespace kelp
