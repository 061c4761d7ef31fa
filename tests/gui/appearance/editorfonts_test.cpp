#include "appearance/editorfonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <gtest/gtest.h>

using namespace kelp;

namespace {

EditorStyle styleWithFont(const QString& name, double size = 15) {
    EditorStyle style;
    style.fontName = name;
    style.fontSize = size;
    return style;
}

QString systemFamily() {
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

} // namespace

TEST(EditorFonts, SystemChoiceIsTheGeneralFontAtTheSizeAndWeight) {
    const QFont byStyleSize = EditorFonts::font(styleWithFont(QStringLiteral("System"), 17));
    EXPECT_EQ(byStyleSize.family(), systemFamily());
    EXPECT_EQ(byStyleSize.pointSizeF(), 17.0);
    EXPECT_EQ(byStyleSize.weight(), QFont::Normal);

    const QFont heading =
        EditorFonts::font(styleWithFont(QStringLiteral("System")), 25.0, FontWeight::semibold);
    EXPECT_EQ(heading.pointSizeF(), 25.0);
    EXPECT_EQ(heading.weight(), QFont::DemiBold);

    // A stored size that is not positive falls back to the default size instead of a broken font.
    EXPECT_EQ(EditorFonts::font(styleWithFont(QStringLiteral("System"), 0)).pointSizeF(), 15.0);
    EXPECT_EQ(EditorFonts::font(styleWithFont(QStringLiteral("System")), -3.0).pointSizeF(), 15.0);
}

TEST(EditorFonts, MonospacedChoicesDrawEveryGlyphEquallyWide) {
    // What matters is the advances, not what the font calls itself: Qt reports some monospaced
    // families (Noto Sans Mono) as not fixed pitch.
    for (const QString& choice : {QStringLiteral("Monospaced"), QStringLiteral("Menlo")}) {
        SCOPED_TRACE(choice.toStdString());
        const QFont mono = EditorFonts::font(styleWithFont(choice, 13), std::nullopt, FontWeight::bold);
        EXPECT_TRUE(EditorFonts::isMonospaced(mono)) << QFontInfo(mono).family().toStdString();
        EXPECT_EQ(mono.pointSizeF(), 13.0);
        EXPECT_TRUE(QFontInfo(mono).bold());
    }
    EXPECT_TRUE(EditorFonts::isMonospaced(QFont(QStringLiteral("DejaVu Sans Mono"))));
    EXPECT_FALSE(EditorFonts::isMonospaced(QFont(QStringLiteral("DejaVu Sans"))));
    EXPECT_FALSE(EditorFonts::isMonospaced(QFont(QStringLiteral("DejaVu Serif"))));
}

TEST(EditorFonts, EveryNamedChoiceIsDrawnWithAnInstalledFamily) {
    // Avenir Next, Georgia, Helvetica Neue, Charter and Menlo are rarely installed on Linux: each is
    // drawn with an installed family (of its kind; the DejaVu families of the dependencies suffice).
    for (const QString& choice : EditorStyle::fontChoices()) {
        SCOPED_TRACE(choice.toStdString());
        const QString family = EditorFonts::drawnFamily(choice);
        const QFont font = EditorFonts::font(styleWithFont(choice, 15));
        EXPECT_EQ(QFontInfo(font).family(), QFontInfo(QFont(family)).family()); // not substituted
        // Serifs and monospaced families are never the (sans-serif) UI font.
        if (QStringList{QStringLiteral("Serif"), QStringLiteral("Monospaced"), QStringLiteral("Georgia"),
                        QStringLiteral("Charter"), QStringLiteral("Menlo")}
                .contains(choice)) {
            EXPECT_NE(family, systemFamily()) << "falls back to the UI font";
        }
    }
    EXPECT_TRUE(EditorFonts::installedFamilies().contains(QStringLiteral("DejaVu Serif")));
    EXPECT_EQ(EditorFonts::installedFamilies().count(QStringLiteral("DejaVu Serif")), 1);
}

TEST(EditorFonts, DesignChoicesUseAnInstalledFamilyOfThatKindElseTheSystemFont) {
    for (const QString& choice : {QStringLiteral("Serif"), QStringLiteral("Rounded")}) {
        SCOPED_TRACE(choice.toStdString());
        const QFont font = EditorFonts::font(styleWithFont(choice, 16), std::nullopt, FontWeight::bold);
        const std::optional<QString> family = EditorFonts::designFamily(choice);
        EXPECT_EQ(font.family(), family.value_or(systemFamily()));
        if (family) {
            EXPECT_EQ(QFontInfo(font).family(), *family); // really drawn with it, not substituted
        }
        EXPECT_EQ(font.pointSizeF(), 16.0);
        EXPECT_EQ(font.weight(), QFont::Bold);
    }
    // The DejaVu fonts are part of the project's dependencies, so a serif family is always there.
    EXPECT_EQ(EditorFonts::designFamily(QStringLiteral("Serif")), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(EditorFonts::designFamily(QStringLiteral("System")), std::nullopt);
    EXPECT_EQ(EditorFonts::designFamily(QStringLiteral("serif")), std::nullopt); // choices are exact
}

TEST(EditorFonts, ANamedFamilyIsUsedOnlyWhenInstalledAndTurnsBoldFromSemibold) {
    const struct {
        FontWeight weight;
        bool bold;
    } weights[] = {
        {FontWeight::regular, false}, {FontWeight::medium, false}, {FontWeight::semibold, true},
        {FontWeight::bold, true},     {FontWeight::heavy, true},
    };
    for (const auto& w : weights) {
        SCOPED_TRACE(int(w.weight));
        const QFont font =
            EditorFonts::font(styleWithFont(QStringLiteral("DejaVu Serif"), 14), std::nullopt, w.weight);
        const QFontInfo drawn(font);
        EXPECT_EQ(drawn.family(), QStringLiteral("DejaVu Serif"));
        EXPECT_EQ(drawn.bold(), w.bold);
        EXPECT_EQ(drawn.style(), QFont::StyleNormal);
        EXPECT_EQ(font.pointSizeF(), 14.0);
    }
    EXPECT_EQ(
        QFontInfo(EditorFonts::font(styleWithFont(QStringLiteral("DejaVu Serif")), 12.0, FontWeight::bold))
            .styleName(),
        QStringLiteral("Bold"));
}

TEST(EditorFonts, AFamilyThatIsNotInstalledGivesTheSystemFont) {
    // Qt would hand back some substitute for these; the editor must get the system font instead.
    // "rounded" is not the "Rounded" choice: choices are matched exactly.
    for (const QString& name :
         {QStringLiteral("No Such Family 7"), QStringLiteral(""), QStringLiteral("rounded")}) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_FALSE(EditorFonts::installedFamily(name).has_value());
        const QFont font = EditorFonts::font(styleWithFont(name, 18), std::nullopt, FontWeight::semibold);
        EXPECT_EQ(font.family(), systemFamily());
        EXPECT_EQ(font.pointSizeF(), 18.0);
        EXPECT_EQ(font.weight(), QFont::DemiBold);
    }
}

TEST(EditorFonts, InstalledFamilyIsSpelledAsTheDatabaseSpellsIt) {
    EXPECT_EQ(EditorFonts::installedFamily(QStringLiteral("dejavu sans mono")),
              QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(EditorFonts::installedFamily(QStringLiteral("DejaVu")), std::nullopt);
    EXPECT_EQ(EditorFonts::installedFamily(QStringLiteral("   ")), std::nullopt);
}
