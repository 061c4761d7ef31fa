#pragma once

#include <QAbstractButton>

namespace kelp {

// An on/off switch for a settings row: a rounded track with a sliding knob, filled with the
// palette's highlight colour when on. It is a checkable button, so it toggles on click and Space.
class ToggleSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit ToggleSwitch(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace kelp
