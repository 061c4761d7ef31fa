/*
 * Tests how theme colours become Qt colours and whether every theme's text stays readable. Rgba
 * values convert byte for byte, and the highlight keeps its alpha. Adaptive colours of the
 * empty-id theme resolve against whichever palette is passed, while fixed theme colours ignore it.
 * measure builds a window palette with WindowTheme, adds the faded list and sidebar colours and
 * the editor's highlighted runs from HighlightAdapter, and records each text-over-background
 * contrast. Every recorded ratio is then held to ThemeColors::kReadable. readable() must raise
 * only the colours that fall short, and only as far as needed.
 */
#include "appearance/themecolors.h"
#include "editor/highlightadapter.h"
#include "editor/highlightstyle.h"
#include "main/viewfonts.h"
#include "main/windowtheme.h"

#include <QTextCharFormat>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace kelp;

namespace {

// Hex literals such as 0xEFEFEF have a zero alpha byte. qRgb sets alpha to 255, so the result is
// opaque.
QColor rgb(QRgb value) {
    return QColor::fromRgb(qRgb(qRed(value), qGreen(value), qBlue(value)));
}

QPalette makePalette(const QColor& window, const QColor& windowText, const QColor& base, const QColor& text) {
    QPalette palette;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, windowText);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::Text, text);
    return palette;
}

// One light and one dark desktop palette; isDark must classify them that way.
const QPalette kLight = makePalette(rgb(0xEFEFEF), rgb(0x111111), rgb(0xFFFFFF), rgb(0x000000));
const QPalette kDark = makePalette(rgb(0x2A2A2A), rgb(0xEEEEEE), rgb(0x1B1B1B), rgb(0xDDDDDD));

} // namespace

TEST(ThemeColors, ConversionKeepsBytesAndAlpha) {
    const QColor opaque = ThemeColors::toQColor(Rgba::fromHex(0x193549));
    EXPECT_EQ(opaque, QColor(0x19, 0x35, 0x49));
    const QColor highlight = ThemeColors::highlight(Theme::find(QStringLiteral("cobalt")));
    EXPECT_EQ(highlight.rgb(), qRgb(230, 200, 74));
    // The tolerance absorbs rounding when alpha is stored and read back.
    EXPECT_NEAR(highlight.alphaF(), 0.35, 0.005);
    EXPECT_NEAR(ThemeColors::highlight(Theme::find(QStringLiteral("system"))).alphaF(), 0.55, 0.005);
}

TEST(ThemeColors, AdaptiveColoursFollowThePaletteInEffect) {
    EXPECT_FALSE(ThemeColors::isDark(kLight));
    EXPECT_TRUE(ThemeColors::isDark(kDark));

    const Theme& system = Theme::find(QString());
    const struct {
        const char* name;
        const QPalette& palette;
        QColor text, background, red;
    } cases[] = {
        {"light", kLight, rgb(0x000000), rgb(0xFFFFFF), rgb(0xD7433B)},
        {"dark", kDark, rgb(0xDDDDDD), rgb(0x1B1B1B), rgb(0xF2675E)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Adaptive colours take the palette's own roles. On the light palette, text resolves to
        // Text (0x000000) and background to Base (0xFFFFFF).
        EXPECT_EQ(ThemeColors::resolve(system.text, c.palette), c.text);
        EXPECT_EQ(ThemeColors::resolve(system.background, c.palette), c.background);
        // Accent and link both resolve to the same red, which is lighter on the dark palette
        // (0xF2675E) than on the light one (0xD7433B).
        EXPECT_EQ(ThemeColors::resolve(system.accent, c.palette), c.red);
        EXPECT_EQ(ThemeColors::resolve(system.link, c.palette), c.red);
        // Fixed theme colours never change with the palette.
        const Theme& paper = Theme::find(QStringLiteral("paper"));
        EXPECT_EQ(ThemeColors::resolve(paper.background, c.palette), rgb(0xF7F3EA));
        EXPECT_EQ(ThemeColors::resolve(paper.text, c.palette), rgb(0x3B3A36));
    }
}

namespace {

struct Measured {
    QString what;
    double ratio;
};

// Every text colour of a theme measured against what it is drawn on: the window's palette, the
// faded texts of the list and sidebar, and the editor's styled text over its own backgrounds.
std::vector<Measured> measure(const Theme& theme, const QPalette& desktop) {
    std::vector<Measured> found;
    auto add = [&](const char* what, const QColor& text, const QColor& background) {
        found.push_back({QString::fromUtf8(what), ThemeColors::contrast(text, background)});
    };
    const QPalette window = WindowTheme::palette(theme, desktop);
    add("window text", window.color(QPalette::WindowText), window.color(QPalette::Window));
    add("list text", window.color(QPalette::Text), window.color(QPalette::Base));
    add("button text", window.color(QPalette::ButtonText), window.color(QPalette::Button));
    add("selected text", window.color(QPalette::HighlightedText), window.color(QPalette::Highlight));
    add("tooltip", window.color(QPalette::ToolTipText), window.color(QPalette::ToolTipBase));
    // Both faded shades are checked on the list (Base) and on the sidebar (Window), since they are
    // drawn over each.
    for (const QColor& faded : {ViewFonts::secondary(window), ViewFonts::tertiary(window)}) {
        add("faded text on the list", faded, window.color(QPalette::Base));
        add("faded text on the sidebar", faded, window.color(QPalette::Window));
    }

    // The editor's palette, as the text view makes it.
    QPalette editor = window;
    // Resolving against the window palette means adaptive themes get their colours from the
    // desktop the window uses.
    const QColor base = ThemeColors::resolve(theme.background, window);
    editor.setColor(QPalette::Base, base);
    editor.setColor(QPalette::Text, ThemeColors::resolve(theme.text, window));
    add("editor text", editor.color(QPalette::Text), base);
    QTextDocument document;
    HighlightAdapter adapter(&document);
    EditorStyle style;
    style.theme = theme;
    adapter.setStyle(style, editor, 1.0);
    const struct {
        const char* what;
        ColorRole foreground;
        BackgroundRole background;
    } runs[] = {
        {"quote", ColorRole::secondary, BackgroundRole::none},
        {"code", ColorRole::secondary, BackgroundRole::code},
        {"code block language", ColorRole::accent, BackgroundRole::code},
        {"highlighted", ColorRole::secondary, BackgroundRole::highlight},
        {"link", ColorRole::link, BackgroundRole::none},
        {"accent", ColorRole::accent, BackgroundRole::none},
        {"tag", ColorRole::accent, BackgroundRole::tag},
    };
    for (const auto& run : runs) {
        TextAttributes attributes;
        attributes.foreground = run.foreground;
        attributes.background = run.background;
        const QTextCharFormat format = adapter.charFormat(attributes);
        // A run with no brush is drawn straight on the editor background. Otherwise its background
        // colour, which may be translucent, is composited onto base, because the contrast depends
        // on what shows through.
        const QColor under = format.background().style() == Qt::NoBrush
                                 ? base
                                 : ThemeColors::over(format.background().color(), base);
        add(run.what, format.foreground().color(), under);
    }
    return found;
}

} // namespace

TEST(ThemeColors, EveryTextReadsAtAAContrastInEveryTheme) {
    for (const Theme& theme : Theme::all()) {
        for (const QPalette& desktop : {kLight, kDark}) {
            // Dark themes bring all their own colours, so they are measured once, against the
            // light desktop only.
            if (theme.isDark && &desktop == &kDark)
                continue; // a theme of its own colours does not depend on the desktop
            for (const Measured& m : measure(theme, desktop)) {
                // The message names the theme, which desktop was used for light themes, and the
                // text that fell short.
                EXPECT_GE(m.ratio, ThemeColors::kReadable)
                    << theme.id.toStdString()
                    << (theme.isDark                   ? ""
                        : ThemeColors::isDark(desktop) ? " (dark desktop)"
                                                       : " (light desktop)")
                    << ": " << m.what.toStdString();
            }
        }
    }
}

TEST(ThemeColors, ReadableChangesOnlyWhatFallsShort) {
    const QColor white(Qt::white);
    // A colour that already reads well is returned unchanged.
    EXPECT_EQ(ThemeColors::readable(QColor(Qt::black), white), QColor(Qt::black));
    QColor faint(0x58, 0x6E, 0x75); // Solar Light's text at 62 % on its background measured 2.45:1
    faint.setAlphaF(0.62f);
    const QColor background(0xFD, 0xF6, 0xE3);
    // The precondition ensures this case really falls short, so the next checks test an actual
    // correction.
    ASSERT_LT(ThemeColors::contrast(faint, background), 3.0);
    const QColor fixed = ThemeColors::readable(faint, background);
    EXPECT_GE(ThemeColors::contrast(fixed, background), ThemeColors::kReadable);
    // The upper bound shows readable() raises contrast just past the threshold instead of jumping
    // to black.
    EXPECT_LT(ThemeColors::contrast(fixed, background), 5.5); // just enough, not black
    // Black on white is the largest possible ratio: (1 + 0.05) / (0 + 0.05) = 21.
    EXPECT_NEAR(ThemeColors::contrast(QColor(Qt::black), white), 21.0, 0.01);
}
