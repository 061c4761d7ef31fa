/*
 * Checks EditorStyle's defaults for a fresh install. It also checks that equality notices a change
 * to any field but compares the theme only by id. Finally it checks that the font choices keep
 * their set order.
 */
#include "appearance/editorstyle.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kelp;

TEST(EditorStyle, DefaultsMatchAFreshInstall) {
    const EditorStyle style;
    EXPECT_EQ(style.theme.id, QStringLiteral("system"));
    EXPECT_EQ(style.fontName, QStringLiteral("System"));
    EXPECT_EQ(style.fontSize, 15.0);
    EXPECT_EQ(style.lineHeight, 1.45);
    EXPECT_EQ(style.lineWidth, 740.0);
    EXPECT_EQ(style.paragraphSpacing, 4.0);
    EXPECT_TRUE(style.spellCheck);
}

TEST(EditorStyle, EqualityComparesEveryFieldAndTheThemeById) {
    const EditorStyle base;
    {
        // Changing theme colours while keeping the theme id must still compare equal, because
        // equality looks only at the theme's id.
        EditorStyle recoloured = base;
        recoloured.theme.background = Rgba::fromHex(0x010203);
        recoloured.theme.accent = Rgba::fromHex(0x040506);
        EXPECT_EQ(recoloured, base);
    }
    // Each entry changes a single field from the default. Any field that equality ignores makes
    // its entry fail and reports that field's name.
    const std::pair<const char*, std::function<void(EditorStyle&)>> changes[] = {
        {"theme", [](EditorStyle& s) { s.theme = Theme::find(QStringLiteral("cobalt")); }},
        {"fontName", [](EditorStyle& s) { s.fontName = QStringLiteral("Serif"); }},
        {"fontSize", [](EditorStyle& s) { s.fontSize = 15.5; }},
        {"lineHeight", [](EditorStyle& s) { s.lineHeight = 1.5; }},
        {"lineWidth", [](EditorStyle& s) { s.lineWidth = 741; }},
        {"paragraphSpacing", [](EditorStyle& s) { s.paragraphSpacing = 0; }},
        {"spellCheck", [](EditorStyle& s) { s.spellCheck = false; }},
    };
    for (const auto& [field, change] : changes) {
        EditorStyle other = base;
        change(other);
        // Streaming the field name makes a failure show which field went unnoticed.
        EXPECT_NE(other, base) << field;
    }
}

TEST(EditorStyle, FontChoicesInTypographyOrder) {
    const QStringList expected{
        QStringLiteral("System"),         QStringLiteral("Rounded"),     QStringLiteral("Serif"),
        QStringLiteral("Monospaced"),     QStringLiteral("Avenir Next"), QStringLiteral("Georgia"),
        QStringLiteral("Helvetica Neue"), QStringLiteral("Charter"),     QStringLiteral("Menlo")};
    // The whole list is compared, so the order of the entries matters as well as the names.
    EXPECT_EQ(EditorStyle::fontChoices(), expected);
}
