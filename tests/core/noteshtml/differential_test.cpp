// The hand-written matchers stand in for ICU patterns; these tests hold them to the patterns: the
// character classes on every code point, then each matcher and the whole inline rule chain on many
// random short texts built from the pieces that matter to that pattern.
#include "noteshtml/htmlmatchers.h"
#include "noteshtml/inlinematchers.h"
#include "noteshtml/inlinerules.h"
#include "text/icuregex.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

namespace {

using namespace kelp;
using namespace kelp::NotesHTML;

std::string describe(QStringView text) {
    std::string out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x20 && u < 0x7F) {
            out.push_back(char(u));
        } else {
            char buffer[12];
            std::snprintf(buffer, sizeof buffer, "\\u%04X", unsigned(u));
            out += buffer;
        }
    }
    return out;
}

// Writes each match as "[start,end" followed by "start:end" for each group, so regex and matcher
// results can be read side by side.
std::string describe(const std::vector<TextMatch>& matches) {
    std::string out;
    for (const TextMatch& m : matches) {
        out += "[" + std::to_string(m.whole.start) + "," + std::to_string(m.whole.end);
        for (const TextMatch::Range& g : m.groups)
            out += " " + std::to_string(g.start) + ":" + std::to_string(g.end);
        out += "]";
    }
    return out;
}

// Random texts of up to `maxPieces` pieces drawn from an alphabet of pieces.
class TextMaker {
public:
    // The pieces list must not be empty, because make draws an index up to size() - 1.
    explicit TextMaker(std::vector<QString> pieces) : m_pieces(std::move(pieces)) {}
    QString make(std::mt19937& random, int maxPieces) const {
        QString text;
        // The piece count is uniform over 0..maxPieces inclusive, so empty texts occur.
        const int count = std::uniform_int_distribution<int>(0, maxPieces)(random);
        std::uniform_int_distribution<std::size_t> pick(0, m_pieces.size() - 1);
        for (int i = 0; i < count; ++i)
            text += m_pieces[pick(random)];
        return text;
    }

private:
    std::vector<QString> m_pieces;
};

QString u(const char16_t* text) {
    return QString::fromUtf16(text);
}
// A high and a low surrogate on their own. When random texts place kLoneHigh just before kLoneLow,
// they form a valid pair.
const QString kLoneHigh(QChar(char16_t(0xD83D)));
const QString kLoneLow(QChar(char16_t(0xDC00)));

// All scalar values go into one text, and each value's start offset is recorded. A class match
// starting at that offset means the pattern accepts that code point.
TEST(RegexClasses, AgreeWithIcuOnEveryCodePoint) {
    // Every scalar value once, in one text; the lone surrogates one by one (side by side they would pair).
    QString all;
    std::vector<std::pair<qsizetype, char32_t>> positions;
    // U+D800..U+DFFF are skipped here; they are checked one by one below.
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        positions.emplace_back(all.size(), c);
        if (QChar::requiresSurrogates(c)) {
            all.append(QChar(QChar::highSurrogate(c)));
            all.append(QChar(QChar::lowSurrogate(c)));
        } else {
            all.append(QChar(char16_t(c)));
        }
    }
    // The "." row is paired with the complement of isRegexLineEnd, since a dot does not match line
    // ends.
    const struct {
        const char16_t* pattern;
        std::function<bool(char32_t)> predicate;
    } classes[] = {
        {u"\\s", isRegexSpace},
        {u"\\w", isRegexWord},
        {u"\\d", isRegexDigit},
        {u".", [](char32_t c) { return !isRegexLineEnd(c); }},
    };
    for (const auto& cls : classes) {
        const IcuRegex regex{std::u16string_view(cls.pattern)};
        std::vector<bool> matched(std::size_t(all.size()), false);
        IcuRegex::Matcher matcher(regex, all);
        // Each match of a one-character class begins at a code point the class accepts.
        while (matcher.find())
            matched[std::size_t(matcher.start())] = true;
        int mismatches = 0;
        // Every disagreement is counted, but only the first five per class are printed, which
        // keeps the output short.
        const auto compare = [&](char32_t c, bool byRegex) {
            if (byRegex != cls.predicate(c) && ++mismatches <= 5)
                ADD_FAILURE() << describe(QStringView(cls.pattern)) << " disagrees on U+" << std::hex
                              << unsigned(c);
        };
        for (const auto& [pos, c] : positions)
            compare(c, matched[std::size_t(pos)]);
        // Each surrogate is searched in a string of its own, so it cannot pair with a neighbour.
        for (char32_t c = 0xD800; c <= 0xDFFF; ++c)
            compare(c, regex.containsMatch(QString(QChar(char16_t(c)))));
        EXPECT_EQ(mismatches, 0) << describe(QStringView(cls.pattern));
    }
}

// One matcher under test: its ICU pattern, the function that must return the same match list, and
// the pieces its random texts are built from.
struct DifferentialCase {
    const char* name;
    std::u16string_view pattern;
    std::function<std::vector<TextMatch>(QStringView)> matcher;
    bool firstOnly; // the converter asks for the first match only
    std::vector<QString> pieces;
};

// Turns an optional first match into a list of zero or one, the form regexMatches returns.
std::vector<TextMatch> asList(const std::optional<TextMatch>& m) {
    return m ? std::vector<TextMatch>{*m} : std::vector<TextMatch>{};
}

TEST(HandWrittenMatchers, AgreeWithTheirPatternsOnRandomTexts) {
    const std::vector<QString> emphasisPieces{u(u"*"),  u(u"*"),       u(u"a"), u(u" "),      u(u"\n"),
                                              u(u"é"),  u(u"𝐀"),       u(u"_"), u(u"\u00a0"), kLoneHigh,
                                              kLoneLow, u(u"e\u0301"), u(u"1"), u(u"\u2028"), u(u">")};
    // Adds the marker twice alone and once doubled, so runs of one, two and more markers appear
    // often.
    const auto withMarker = [&](const char16_t* marker) {
        std::vector<QString> pieces = emphasisPieces;
        pieces.push_back(u(marker));
        pieces.push_back(u(marker));
        pieces.push_back(u(marker) + u(marker));
        return pieces;
    };
    // The cases take patterns by index, so they depend on inlineRules keeping this order: code
    // span, link, bold **, bold __, italic, strike, highlight.
    const auto& rules = inlineRules();
    const std::vector<DifferentialCase> cases{
        {"code span",
         rules[0].pattern,
         findCodeSpans,
         false,
         {u(u"`"), u(u"`"), u(u"a"), u(u" "), u(u"\n"), kLoneHigh}},
        {"link",
         rules[1].pattern,
         findLinks,
         false,
         {u(u"["), u(u"]"), u(u"("), u(u")"), u(u"a"), u(u" "), u(u"\t"), u(u"\n"), u(u"\u2028"),
          u(u"\u00a0"), u(u"]("), kLoneLow}},
        {"bold **", rules[2].pattern, [](QStringView t) { return findDoubledMarkerSpans(t, u'*'); }, false,
         withMarker(u"*")},
        {"bold __", rules[3].pattern, [](QStringView t) { return findDoubledMarkerSpans(t, u'_'); }, false,
         withMarker(u"_")},
        {"italic", rules[4].pattern, findItalicSpans, false, withMarker(u"*")},
        {"strike", rules[5].pattern, [](QStringView t) { return findDoubledMarkerSpans(t, u'~'); }, false,
         withMarker(u"~")},
        {"highlight", rules[6].pattern, [](QStringView t) { return findDoubledMarkerSpans(t, u'='); }, false,
         withMarker(u"=")},
        {"token",
         u"<(/?)([a-zA-Z][a-zA-Z0-9]*)([^>]*)>|([^<]+)",
         findTokens,
         false,
         {u(u"<"), u(u">"), u(u"/"), u(u"a"), u(u"Z"), u(u"1"), u(u" "), u(u"\n"), u(u"é"), u(u"<b"),
          u(u"</"), kLoneHigh}},
        {"font size",
         uR"re(font-size:\s*([\d.]+)px)re",
         [](QStringView t) { return asList(findFontSize(t)); },
         true,
         {u(u"font-size:"), u(u" "), u(u"\u3000"), u(u"1"), u(u"."), u(u"px"), u(u"p"), u(u"x"), u(u"٣"),
          u(u"𝟎"), u(u";")}},
        {"href",
         uR"re(href=\"([^\"]*)\")re",
         [](QStringView t) { return asList(findHref(t)); },
         true,
         {u(u"href=\""), u(u"\""), u(u"a"), u(u" "), u(u"href="), u(u"\n")}},
        {"numeric reference",
         u"&#(x?)([0-9a-fA-F]+);",
         findNumericReferences,
         false,
         {u(u"&#"), u(u"&"), u(u"#"), u(u"x"), u(u"X"), u(u"1"), u(u"a"), u(u"F"), u(u"g"), u(u";")}},
    };
    // One generator serves all the cases in turn, so a case's texts depend on how many rounds the
    // cases before it ran.
    std::mt19937 random(20240601);
    for (const DifferentialCase& c : cases) {
        const TextMaker maker(c.pieces);
        int failures = 0;
        // Each case stops after three failures, which keeps the output readable.
        for (int round = 0; round < 6000 && failures < 3; ++round) {
            const QString text = maker.make(random, 14);
            std::vector<TextMatch> expected = regexMatches(c.pattern, text);
            // For a firstOnly case only the first regex match is expected, matching what the
            // converter asks for.
            if (c.firstOnly && expected.size() > 1)
                expected.resize(1);
            const std::vector<TextMatch> actual = c.matcher(text);
            if (actual != expected) {
                ++failures;
                ADD_FAILURE() << c.name << " on \"" << describe(text) << "\": regex " << describe(expected)
                              << " matcher " << describe(actual);
            }
        }
    }
}

// Runs the whole inline chain with both engines on the same escaped line. The two output strings
// must be identical.
TEST(HandWrittenMatchers, WholeInlineChainAgreesWithTheRegexChain) {
    const TextMaker maker({u(u"*"), u(u"**"), u(u"_"), u(u"__"), u(u"~~"), u(u"=="), u(u"`"),
                           u(u"["), u(u"]"),  u(u"("), u(u")"),  u(u"]("), u(u"a"),  u(u"é"),
                           u(u" "), u(u"&"),  u(u"<"), u(u"\""), u(u"\n"), u(u"x")});
    std::mt19937 random(7);
    int failures = 0;
    for (int round = 0; round < 8000 && failures < 3; ++round) {
        QString line = maker.make(random, 16);
        // "&" is escaped first; reversing the order would re-escape the "&" of "&lt;".
        line.replace(u'&', QStringLiteral("&amp;"))
            .replace(u'<', QStringLiteral("&lt;")); // what the chain is given: an escaped line
        const QString expected = applyInlineRules(line, MatchEngine::Regex);
        const QString actual = applyInlineRules(line, MatchEngine::Linear);
        if (actual != expected) {
            ++failures;
            ADD_FAILURE() << "on \"" << describe(line) << "\": regex \"" << describe(expected)
                          << "\" matchers \"" << describe(actual) << "\"";
        }
    }
}

} // namespace
