/*
 * Paints an editor-style sample card: a rounded background in the theme's colour, then a title
 * document and a sample-paragraph document laid out with QTextDocument at the card's inner width.
 * The static paint() does all the work so ThemeCard can draw cards without a widget of this kind;
 * the widget's setters just store a value and repaint.
 */
#include "themepreview.h"

#include "appearance/editorfonts.h"
#include "appearance/themecolors.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace kelp {
namespace {

constexpr double kRadius = 10;
constexpr double kPadding = 16;
constexpr double kSpacing = 8;

// A piece of the sample paragraph; bold and accent are applied on top of the body format.
struct Run {
    QString text;
    bool bold = false;
    bool accent = false;
};

const std::vector<Run>& sampleRuns() {
    static const std::vector<Run> runs{
        {QStringLiteral("Lorem ipsum "), false, false},
        {QStringLiteral("dolor sit amet"), true, false},
        {QStringLiteral(", consectetur adipiscing elit. Mauris iaculis "), false, false},
        {QStringLiteral("semper"), false, true},
        {QStringLiteral(" pharetra."), false, false},
    };
    return runs;
}

// One block of `title`, or of the sample runs when `sample` is set, with `extraLeading` pixels between
// its lines.
void fillDocument(QTextDocument& document, const QFont& font, const QColor& colour, const QColor& accent,
                  double extraLeading, const QString& title, bool sample) {
    document.setDocumentMargin(0);
    document.setDefaultFont(font);
    QTextCursor cursor(&document);
    QTextBlockFormat block;
    // LineDistanceHeight adds this many pixels between lines on top of the font's own line height;
    // 0 leaves normal spacing.
    block.setLineHeight(extraLeading, QTextBlockFormat::LineDistanceHeight);
    cursor.setBlockFormat(block);
    QTextCharFormat format;
    format.setFont(font);
    format.setForeground(colour);
    if (!sample) {
        cursor.insertText(title, format);
        return;
    }
    for (const Run& run : sampleRuns()) {
        QTextCharFormat runFormat = format;
        if (run.bold)
            runFormat.setFontWeight(QFont::Bold);
        if (run.accent)
            runFormat.setForeground(accent);
        cursor.insertText(run.text, runFormat);
    }
}

} // namespace

ThemePreview::ThemePreview(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ThemePreview::setEditorStyle(const EditorStyle& style) {
    m_style = style;
    update();
}

void ThemePreview::setTitle(const QString& title) {
    m_title = title;
    update();
}

void ThemePreview::setLarge(bool large) {
    m_large = large;
    update();
}

QString ThemePreview::sampleText() {
    QString text;
    for (const Run& run : sampleRuns())
        text += run.text;
    return text;
}

void ThemePreview::paint(QPainter& painter, const QRectF& card, const EditorStyle& style,
                         const QString& title, bool large, const QPalette& palette, double pixelsPerPoint) {
    // save and restore return the clip and translation to the caller, which draws the symbol and
    // border after this.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(card, kRadius, kRadius);
    const QColor background = ThemeColors::resolve(style.theme.background, palette);
    painter.fillPath(shape, background);
    // Clipping to the rounded shape keeps text that overflows the card inside its corners.
    painter.setClipPath(shape);

    // As the editor draws them: readable on the theme's background.
    const QColor text = ThemeColors::readable(ThemeColors::resolve(style.theme.text, palette), background);
    const QColor accent =
        ThemeColors::readable(ThemeColors::resolve(style.theme.accent, palette), background);
    // A large card shows the editor's own sizes, in the font points the editor uses. A small card is a
    // thumbnail laid out in pixels like the grid around it, so its fixed sizes are pixels too.
    const double toPoints = large ? 1.0 : 1.0 / pixelsPerPoint;
    const double titleSize = (large ? style.fontSize * 1.4 : 17.0) * toPoints;
    const double bodySize = (large ? style.fontSize : 13.5) * toPoints;
    // A line height of 1.5 at 15 points and 1.33 pixels per point adds 0.5 × 15 × 1.33 = 10 pixels
    // between lines; a line height below 1 is clamped to 0 when the body is filled.
    const double extraLeading = large ? (style.lineHeight - 1.0) * style.fontSize * pixelsPerPoint : 4.0;
    // Clamped so a card narrower than its padding still gets a valid text width.
    const double width = std::max(0.0, card.width() - 2 * kPadding);

    QTextDocument heading;
    fillDocument(heading, EditorFonts::font(style, titleSize, FontWeight::bold), text, accent, 0, title,
                 false);
    heading.setTextWidth(width);
    QTextDocument body;
    fillDocument(body, EditorFonts::font(style, bodySize, FontWeight::regular), text, accent,
                 std::max(0.0, extraLeading), QString(), true);
    body.setTextWidth(width);

    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, text);
    painter.translate(card.topLeft() + QPointF(kPadding, kPadding));
    heading.documentLayout()->draw(&painter, context);
    // The body starts below the heading's laid-out height plus kSpacing, so a title that wraps to
    // two lines pushes the sample down.
    painter.translate(0, heading.size().height() + kSpacing);
    body.documentLayout()->draw(&painter, context);
    painter.restore();
}

void ThemePreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The widget converts points with its own dpi, as ThemeCard does, so both sizes agree.
    paint(painter, QRectF(rect()), m_style, m_title, m_large, palette(), logicalDpiY() / 72.0);
}

} // namespace kelp
