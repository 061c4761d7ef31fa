#include "text/unicodetext.h"

#include <gtest/gtest.h>
#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>

#include <memory>
#include <random>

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
        EXPECT_EQ(kelp::Text::foldForSearch(c.in), c.out.toUtf8()) << c.in.toStdString();
}

// Folding works one code point at a time. That equals folding the text whole because decomposition
// and case folding are per code point and canonical reordering only moves characters of a non-zero
// combining class, which must therefore all be marks (dropped by the folding): checked over every
// code point, so an ICU with other data cannot silently break it, and then on random texts against a
// whole-text reference.
TEST(Fold, EqualsFoldingTheWholeText) {
    for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
        if (u_getCombiningClass(c) != 0) {
            ASSERT_TRUE(U_GET_GC_MASK(c) & U_GC_M_MASK) << "U+" << std::hex << c;
        }
    }
    const auto wholeText = [](const QString& text) {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
        const icu::UnicodeString decomposed = nfd->normalize(
            icu::UnicodeString(false, reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size())),
            status);
        icu::UnicodeString stripped;
        for (int32_t i = 0; i < decomposed.length(); i += U16_LENGTH(decomposed.char32At(i))) {
            if (!(U_GET_GC_MASK(decomposed.char32At(i)) & U_GC_M_MASK))
                stripped.append(decomposed.char32At(i));
        }
        stripped.foldCase(U_FOLD_CASE_DEFAULT);
        return QString(reinterpret_cast<const QChar*>(stripped.getBuffer()), stripped.length()).toUtf8();
    };
    const QString alphabet[] = {s(u"a"),      s(u"Z"),          s(u" "),      s(u"é"),      s(u"E\u0301"),
                                s(u"\u0323"), s(u"\u0301"),     s(u"ß"),      s(u"ﬃ"),      s(u"İ"),
                                s(u"Σ"),      s(u"ΐ"),          s(u"한"),     s(u"ᄀ"),     s(u"Ǆ"),
                                s(u"😀"),      s(u"\U0001D400"), s(u"\u0F73"), s(u"\u0345"), s(u"ắ")};
    std::mt19937 random(99);
    for (int round = 0; round < 20000; ++round) {
        QString text;
        for (int i = 0, n = int(random() % 12); i < n; ++i)
            text += alphabet[random() % std::size(alphabet)];
        ASSERT_EQ(kelp::Text::foldForSearch(text), wholeText(text)) << text.toStdString();
    }
    // Lone surrogates are not text; each stays on its own, even where dropping a mark brings two together.
    const QString high(QChar(0xD800));
    const QString low(QChar(0xDC00));
    EXPECT_EQ(kelp::Text::foldForSearch(high + s(u"\u0301") + low),
              kelp::Text::foldForSearch(high) + kelp::Text::foldForSearch(low));
}

TEST(Graphemes, CountsClustersAndCutsOnBoundaries) {
    EXPECT_EQ(kelp::Text::graphemeCount(s(u"abc")), 3);
    EXPECT_EQ(kelp::Text::graphemeCount(s(u"a\r\nb")), 3);
    EXPECT_EQ(kelp::Text::graphemeCount(s(u"🇫🇷🇩🇪")), 2);
    EXPECT_EQ(kelp::Text::graphemeCount(s(u"👩‍👩‍👧")), 1);
    EXPECT_EQ(kelp::Text::leftGraphemes(s(u"e\u0301xyz"), 2), s(u"e\u0301x"));
    EXPECT_EQ(kelp::Text::leftGraphemes(s(u"ab"), 5), s(u"ab"));
}

// The fast path must never disagree with ICU's rules. The alphabet mixes plain letters from several
// scripts with every kind of unit that joins its neighbours: CR LF, combining and spacing marks,
// ZWJ and variation selectors, emoji, regional indicators, Hangul jamo, prepended and control units.
TEST(Graphemes, AgreeWithICUOnRandomTexts) {
    const QString alphabet[] = {
        s(u"a"),      s(u" "),      s(u"\r"),     s(u"\n"),     s(u"é"), s(u"\u0301"), s(u"\u0903"),
        s(u"\u200D"), s(u"\uFE0F"), s(u"👩"),      s(u"❤"),      s(u"🇫"), s(u"\u1100"), s(u"\u1161"),
        s(u"\u11A8"), s(u"\uAC00"), s(u"\u0600"), s(u"\u0007"), s(u"ж"), s(u"中"),     s(u"\xAD"),
    };
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> icu(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    ASSERT_TRUE(U_SUCCESS(status));
    std::mt19937 random(2026);
    for (int round = 0; round < 5000; ++round) {
        QString text;
        for (int i = 0, n = int(random() % 40); i < n; ++i)
            text += alphabet[random() % std::size(alphabet)];
        const icu::UnicodeString copy(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
        icu->setText(copy);
        std::vector<int32_t> boundaries;
        for (int32_t b = icu->next(); b != icu::BreakIterator::DONE; b = icu->next())
            boundaries.push_back(b);
        ASSERT_EQ(kelp::Text::graphemeCount(text), qsizetype(boundaries.size())) << round;
        for (std::size_t k = 0; k < boundaries.size(); ++k)
            ASSERT_EQ(kelp::Text::leftGraphemes(text, qsizetype(k + 1)).size(), boundaries[k]) << round;
    }
    // A cluster longer than the first window (a base with many combining marks).
    const QString zalgo = s(u"a") + QString(300, QChar(0x0301)) + s(u"b");
    EXPECT_EQ(kelp::Text::graphemeCount(zalgo), 2);
    EXPECT_EQ(kelp::Text::leftGraphemes(zalgo, 1).size(), 301);
}

TEST(Trim, HorizontalSpaceOnlyVersusAllWhiteSpace) {
    EXPECT_EQ(kelp::Text::trimmedHorizontal(s(u"\t\u00a0 x \u2003")), s(u"x"));
    EXPECT_EQ(kelp::Text::trimmedHorizontal(s(u"\nx\n")), s(u"\nx\n"));
    EXPECT_EQ(kelp::Text::trimmedWhiteSpace(s(u"\n\u2028 x\r\n")), s(u"x"));
    EXPECT_EQ(kelp::Text::toLower(s(u"ΟΔΟΣ")), s(u"οδος"));
}

} // namespace
