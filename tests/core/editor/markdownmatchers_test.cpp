/*
 * Differential tests check the hand-written MarkdownMatchers scanners against the ICU regex
 * patterns the highlighter defines, over many short texts from seeded engines. Each match on both
 * sides is flattened to six offsets (the whole match, group 1 and group 2), so results compare as
 * one vector. escaped() prints a failing text in ASCII so it can be pasted into a new case.
 */
#include "editor/highlighterpatterns.h"
#include "editor/markdownmatchers.h"
#include "text/icuregex.h"

#include "qtprinters.h"

#include <gtest/gtest.h>

#include <random>

using namespace kelp;
namespace MM = kelp::MarkdownMatchers;

namespace {

// Short random texts over the characters the patterns care about, with the ICU line terminators,
// a surrogate pair, lone surrogates and non-ASCII letters and marks.
QString randomText(std::mt19937& random, int maxLength) {
    // Besides the intact pair, the last two units also appear alone as lone surrogates. U+2028,
    // U+0085 and U+000B are ICU line terminators besides \n and \r.
    static const char16_t alphabet[] =
        u"*_~=[]()`# \t\n\ra1->h:/.\u00e9\u0301\u2028\u0085\u000b\u00a0\xD83D\xDE00";
    // The minus one drops the string literal's terminating null.
    const int count = int(sizeof(alphabet) / sizeof(alphabet[0])) - 1;
    std::uniform_int_distribution<int> length(0, maxLength);
    // Drawing index count, one past the last character, emits the surrogate pair together.
    std::uniform_int_distribution<int> pick(0, count); // count: the surrogate pair as one piece
    QString text;
    for (int i = 0, n = length(random); i < n; ++i) {
        const int k = pick(random);
        if (k == count)
            text += QStringView(u"\xD83D\xDE00");
        else
            text += QChar(alphabet[k]);
    }
    return text;
}

// Every match of an ICU find loop: whole match and groups 1 and 2.
std::vector<std::array<qsizetype, 6>> regexMatches(const IcuRegex& regex, QStringView text) {
    std::vector<std::array<qsizetype, 6>> out;
    IcuRegex::Matcher matcher(regex, text);
    while (matcher.find()) {
        const int groups = matcher.groupCount();
        // Groups the pattern lacks are written as -1, so patterns with fewer groups still fill all
        // six slots.
        out.push_back({matcher.start(), matcher.end(), groups >= 1 ? matcher.start(1) : -1,
                       groups >= 1 ? matcher.end(1) : -1, groups >= 2 ? matcher.start(2) : -1,
                       groups >= 2 ? matcher.end(2) : -1});
    }
    return out;
}

// Group 1 is the opening marker and group 2 the inner text. For example, "**ab**" at 0 with
// markerLength 2 gives {0, 6, 0, 2, 2, 4}.
std::vector<std::array<qsizetype, 6>> asGroups(const std::vector<MM::Delimited>& matches) {
    std::vector<std::array<qsizetype, 6>> out;
    for (const MM::Delimited& m : matches)
        out.push_back({m.start, m.end, m.start, m.start + m.markerLength, m.start + m.markerLength,
                       m.end - m.markerLength});
    return out;
}

std::string escaped(const QString& text) {
    std::string out;
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f)
            out += char(c.unicode());
        else
            out += "\\u" + QString::number(c.unicode(), 16).rightJustified(4, u'0').toStdString();
    }
    return out;
}

// Rounds per matcher. The texts are short, so many rounds are needed to reach rare overlaps.
constexpr int kRounds = 30000;

TEST(MarkdownMatchers, PairsMatchTheirPatterns) {
    const std::pair<MM::Pair, const IcuRegex*> cases[] = {
        {MM::Pair::bold, &Highlighter::Pattern::bold()},
        {MM::Pair::strike, &Highlighter::Pattern::strike()},
        {MM::Pair::mark, &Highlighter::Pattern::mark()},
    };
    std::mt19937 random(7);
    for (const auto& [pair, regex] : cases) {
        for (int round = 0; round < kRounds; ++round) {
            const QString text = randomText(random, 16);
            std::vector<MM::Delimited> found;
            MM::findPairs(text, pair, found);
            auto expected = regexMatches(*regex, text);
            // Strike and mark capture the marker in group 1 and the text in group 2 as well.
            ASSERT_EQ(asGroups(found), expected) << escaped(text);
        }
    }
}

TEST(MarkdownMatchers, ItalicsMatchTheirPattern) {
    std::mt19937 random(11);
    for (int round = 0; round < kRounds; ++round) {
        const QString text = randomText(random, 16);
        std::vector<MM::Delimited> found;
        MM::findItalics(text, found);
        ASSERT_EQ(asGroups(found), regexMatches(Highlighter::Pattern::italic(), text)) << escaped(text);
    }
}

TEST(MarkdownMatchers, LinksMatchTheirPattern) {
    std::mt19937 random(13);
    for (int round = 0; round < kRounds; ++round) {
        const QString text = randomText(random, 18);
        std::vector<MM::Link> found;
        MM::findLinks(text, found);
        std::vector<std::array<qsizetype, 6>> got;
        for (const MM::Link& l : found)
            got.push_back(
                {l.whole.start, l.whole.end, l.text.start, l.text.end, l.target.start, l.target.end});
        ASSERT_EQ(got, regexMatches(Highlighter::Pattern::link(), text)) << escaped(text);
    }
}

TEST(MarkdownMatchers, FencesMatchTheirPattern) {
    // Fences need whole lines of backticks, so the texts are built from likely lines.
    static const char16_t* pieces[] = {u"```", u"```a", u"``` \t", u"`` ",    u"x",    u"\n",
                                       u"\n",  u"\r",   u"\r\n",   u"\u2028", u" ```", u"```\u0085"};
    std::mt19937 random(17);
    std::uniform_int_distribution<int> pick(0, int(std::size(pieces)) - 1);
    std::uniform_int_distribution<int> length(0, 12);
    for (int round = 0; round < kRounds; ++round) {
        QString text;
        for (int i = 0, n = length(random); i < n; ++i)
            text += QString::fromUtf16(pieces[pick(random)]);
        std::vector<MM::Range> found;
        MM::findFences(text, found);
        std::vector<std::array<qsizetype, 6>> got;
        for (const MM::Range& r : found)
            got.push_back({r.start, r.end, -1, -1, -1, -1});
        auto expected = regexMatches(Highlighter::Pattern::fence(), text);
        ASSERT_EQ(got, expected) << escaped(text);
    }
}

} // namespace
