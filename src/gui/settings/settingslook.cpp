/*
 * Scales a base font by fixed ratios of 13 into the settings panes' text styles, fades the
 * palette's window-text colour for secondary text, and readies a scroll area to hold a pane. All
 * functions are stateless and work only on what is passed in.
 */
#include "settingslook.h"

#include <QScrollArea>
#include <QWidget>

namespace kelp::SettingsLook {
namespace {

// The desktop's general font stands for the 13-point body text the pane sizes are measured against.
QFont scaled(const QFont& base, double ratio, QFont::Weight weight = QFont::Normal) {
    // Qt reports a point size of -1 for a font set in pixels, so the pixel size is scaled instead;
    // a 10-point base gives a title of about 13.1 points.
    QFont font = base;
    if (base.pointSizeF() > 0)
        font.setPointSizeF(base.pointSizeF() * ratio);
    else
        font.setPixelSize(qRound(base.pixelSize() * ratio));
    font.setWeight(weight);
    return font;
}

} // namespace

QFont titleFont(const QFont& base) {
    return scaled(base, 17.0 / 13.0, QFont::Bold);
}

QFont calloutFont(const QFont& base) {
    return scaled(base, 12.0 / 13.0);
}

QFont captionFont(const QFont& base) {
    return scaled(base, 10.0 / 13.0);
}

QFont headerFont(const QFont& base) {
    return scaled(base, 11.0 / 13.0, QFont::DemiBold);
}

QColor primaryColor(const QPalette& palette, double alpha) {
    QColor colour = palette.color(QPalette::WindowText);
    colour.setAlphaF(float(alpha));
    return colour;
}

QColor secondaryColor(const QPalette& palette) {
    return primaryColor(palette, 0.6);
}

void makeSecondary(QWidget* widget) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, secondaryColor(palette));
    // setAlphaF replaces the alpha rather than multiplying it, so deriving Text from the already
    // faded WindowText still gives alpha 0.6.
    palette.setColor(QPalette::Text, secondaryColor(palette));
    widget->setPalette(palette);
}

void setUpPane(QScrollArea* pane, QWidget* content) {
    pane->setWidgetResizable(true);
    pane->setFrameShape(QFrame::NoFrame);
    pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pane->viewport()->setAutoFillBackground(false);
    pane->setWidget(content);
}

} // namespace kelp::SettingsLook
