#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

class QScrollArea;
class QWidget;

namespace kelp::SettingsLook {

// The text styles of the settings panes, sized against the desktop's general font so they scale with
// it: a large bold title, the smaller callout and caption texts, and the small section headers.
QFont titleFont(const QFont& base);
QFont calloutFont(const QFont& base);
QFont captionFont(const QFont& base);
QFont headerFont(const QFont& base);

// Text of lesser importance: the palette's text colour, faded.
QColor secondaryColor(const QPalette& palette);
// The palette's text colour at `alpha`, for hairlines, borders and soft fills.
QColor primaryColor(const QPalette& palette, double alpha = 1.0);

// Draws a widget's text (a label's) in the secondary colour.
void makeSecondary(QWidget* widget);

// A pane that scrolls vertically only, without a frame, over the window's background, holding
// `content`.
void setUpPane(QScrollArea* pane, QWidget* content);

} // namespace kelp::SettingsLook
