#include "text/unicodetext.h"

#include <gtest/gtest.h>

namespace {

QString s(const char16_t* text) {
    return QString::fromUtf16(text);
}

TEST(Fold, IgnoresCaseAndDiacriticsWithoutLocaleRules) {
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {s(u"Café"), s(u"cafe")},
        {s(u"cafe\u0301"), s(u"cafe")},
        {s(u"ÉTÉ"), s(u"ete")},
        {s(u"Straße"), s(u"strasse")},
        {s(u"İstanbul"), s(u"istanbul")},
        {s(u"ΣΟΦΊΑ"), s(u"σοφια")},
        {s(u"ÅNGSTRÖM"), s(u"angstrom")},
        // Folding may lengthen the text; repeated characters fold the same every time.
        {s(u"aßbßcß"), s(u"assbsscss")},
        {s(u"éÉé ü Ü"), s(u"eee u u")},
        {s(u"x😀y—Z"), s(u"x😀y—z")},
        {s(u""), s(u"")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kelp::Text::foldForSearch(c.in), c.out) << c.in.toStdString();
}

TEST(Graphemes, CountsClustersAndCutsOnBoundaries) {
    EXPECT_EQ(kelp::Text::graphemeCount(s(u"abc")), 3);
    EXPECT_EQ(kelp::Text::graphemeCount(s(u"a\r\nb")), 3);
    EXPECT_EQ(kelp::Text::graphemeCount(s(u"🇫🇷🇩🇪")), 2);
    EXPECT_EQ(kelp::Text::graphemeCount(s(u"👩‍👩‍👧")), 1);
    EXPECT_EQ(kelp::Text::leftGraphemes(s(u"e\u0301xyz"), 2), s(u"e\u0301x"));
    EXPECT_EQ(kelp::Text::leftGraphemes(s(u"ab"), 5), s(u"ab"));
}

TEST(Trim, HorizontalSpaceOnlyVersusAllWhiteSpace) {
    EXPECT_EQ(kelp::Text::trimmedHorizontal(s(u"\t\u00a0 x \u2003")), s(u"x"));
    EXPECT_EQ(kelp::Text::trimmedHorizontal(s(u"\nx\n")), s(u"\nx\n"));
    EXPECT_EQ(kelp::Text::trimmedWhiteSpace(s(u"\n\u2028 x\r\n")), s(u"x"));
    EXPECT_EQ(kelp::Text::toLower(s(u"ΟΔΟΣ")), s(u"οδος"));
}

} // namespace
