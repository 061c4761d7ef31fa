/*
 * Paints a checkable button as a pill-shaped track with a round knob. The knob sits at the right
 * when the button is checked and at the left when it is not. The drawing uses only the widget's
 * palette and rectangle. A one-pixel inset leaves room for the focus ring, which is drawn only
 * while the switch has focus.
 */
#include "toggleswitch.h"

#include "settingslook.h"

#include <QPainter>

namespace kelp {

ToggleSwitch::ToggleSwitch(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    // StrongFocus lets the switch take focus by Tab as well as by click, which makes the focus
    // ring in paintEvent reachable from the keyboard.
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ToggleSwitch::sizeHint() const {
    return {38, 22};
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The one-pixel inset keeps the track inside the focus ring, which is drawn at a 0.75 inset
    // with a 1.5-wide pen.
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    // Half the height as the corner radius makes fully round ends. At the hinted 38 by 22 the
    // track is 36 by 20 with radius 10.
    const double radius = track.height() / 2;
    QColor fill =
        isChecked() ? palette().color(QPalette::Highlight) : SettingsLook::primaryColor(palette(), 0.18);
    if (!isEnabled())
        fill.setAlphaF(fill.alphaF() * 0.45f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(track, radius, radius);

    const double knob = track.height() - 4;
    // With a 20-high track the knob is 16 across. When checked, its left edge is 37 - 2 - 16 = 19.
    // When unchecked, it is 1 + 2 = 3. Either way it sits 2 from the track's end.
    const double x = isChecked() ? track.right() - 2 - knob : track.left() + 2;
    painter.setBrush(QColor(0, 0, 0, 30));
    // The faint dark ellipse is drawn 0.6 lower than the knob and before it, so only a thin shadow
    // shows below the knob's lower edge.
    painter.drawEllipse(QRectF(x, track.top() + 2.6, knob, knob));
    painter.setBrush(isEnabled() ? QColor(Qt::white) : QColor(245, 245, 245));
    painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));

    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1.5));
        // The ring follows the widget's outer edge, so its radius is one larger than the track's
        // to stay parallel to it.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), radius + 1, radius + 1);
    }
}

} // namespace kelp
