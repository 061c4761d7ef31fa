#include "markdownmatchers.h"

#include "text/lazyspans.h"
#include "text/textscan.h"

#include <algorithm>

namespace kelp::MarkdownMatchers {
using Text::codePointAt;
using Text::codePointBefore;
using Text::isRegexSpace;
using Text::isRegexWord;

namespace {

bool isUnitTerminator(QChar c) {
    return Text::isRegexLineEnd(c.unicode());
}

} // namespace

std::optional<Range> findFrontMatter(QStringView text) {
    if (!text.startsWith(u"---\n"))
        return std::nullopt;
    const qsizetype n = text.size();
    // The closing line: a line feed, "---", spaces and tabs, then the end of a line.
    for (qsizetype c = text.indexOf(u'\n', 4); c >= 0; c = text.indexOf(u'\n', c + 1)) {
        if (c + 4 > n || text.sliced(c + 1, 3) != u"---")
            continue;
        qsizetype e = c + 4;
        while (e < n && (text[e] == u' ' || text[e] == u'\t'))
            ++e;
        if (e == n || isUnitTerminator(text[e]))
            return Range{0, e};
    }
    return std::nullopt;
}

void findFences(QStringView text, std::vector<Range>& out) {
    const qsizetype n = text.size();
    auto atLineStart = [&](qsizetype p) { return p == 0 || isUnitTerminator(text[p - 1]); };
    // Every opener and closer starts with "```" at a line start; only those places are looked at.
    std::vector<qsizetype> ticks;
    for (qsizetype p = text.indexOf(u'`'); p >= 0; p = text.indexOf(u'`', p + 1)) {
        if (atLineStart(p) && p + 3 <= n && text[p + 1] == u'`' && text[p + 2] == u'`')
            ticks.push_back(p);
    }
    // Closing lines: "```", then spaces and tabs up to the end of the line.
    std::vector<Range> closers;
    for (const qsizetype p : ticks) {
        qsizetype e = p + 3;
        while (e < n && (text[e] == u' ' || text[e] == u'\t'))
            ++e;
        if (e == n || isUnitTerminator(text[e]))
            closers.push_back({p, e});
    }
    std::size_t cursor = 0;
    qsizetype from = 0; // the find loop goes on from the end of the last match
    for (const qsizetype s : ticks) {
        if (s < from)
            continue;
        const qsizetype lineFeed = text.indexOf(u'\n', s + 3);
        if (lineFeed < 0)
            return; // no later opener has a line feed either
        while (cursor < closers.size() && closers[cursor].start <= lineFeed)
            ++cursor;
        if (cursor == closers.size())
            return; // every later opener would need a closer further on
        out.push_back({s, closers[cursor].end});
        from = closers[cursor].end;
    }
}

void findPairs(QStringView text, Pair pair, std::vector<Delimited>& out) {
    const qsizetype n = text.size();
    char16_t markers[2] = {u'*', u'_'};
    int markerCount = 2;
    if (pair == Pair::strike) {
        markers[0] = u'~';
        markerCount = 1;
    } else if (pair == Pair::mark) {
        markers[0] = u'=';
        markerCount = 1;
    }
    // The kind of doubled marker at p (bold has two, "**" and "__"), or -1.
    auto markerIndex = [&](qsizetype p) {
        if (p + 1 >= n || text[p] != text[p + 1])
            return -1;
        for (int k = 0; k < markerCount; ++k) {
            if (text[p] == markers[k])
                return k;
        }
        return -1;
    };
    // (\*\*|__)(?=\S) opens; a closer needs a non-space character before it: (?<=\S)\1.
    Text::findLazySpans<2>(
        text, 2,
        [&](qsizetype s) {
            const int k = markerIndex(s);
            return k >= 0 && !isRegexSpace(codePointAt(text, s + 2)) ? k : -1;
        },
        [&](qsizetype q) {
            const int k = markerIndex(q);
            return k >= 0 && !isRegexSpace(codePointBefore(text, q)) ? k : -1;
        },
        [&](qsizetype start, qsizetype end, int) {
            out.push_back({start, end, 2});
        });
}

void findItalics(QStringView text, std::vector<Delimited>& out) {
    const qsizetype n = text.size();
    auto isStarOrWord = [](char32_t c) { return c == u'*' || isRegexWord(c); };
    auto isSpaceStarOrUnderscore = [](char32_t c) { return c == u'*' || c == u'_' || isRegexSpace(c); };
    auto kindAt = [text](qsizetype p) { return text[p] == u'*' ? 0 : text[p] == u'_' ? 1 : -1; };
    // (?<![\*\w])([\*_])(?=[^\s\*_]) opens; a closer is not after a space, '*' or '_', and not before
    // '*' or a word character.
    Text::findLazySpans<2>(
        text, 1,
        [&](qsizetype s) {
            const int k = kindAt(s);
            if (k < 0 || (s > 0 && isStarOrWord(codePointBefore(text, s))) ||
                isSpaceStarOrUnderscore(codePointAt(text, s + 1)))
                return -1;
            return k;
        },
        [&](qsizetype q) {
            const int k = kindAt(q);
            if (k < 0 || isSpaceStarOrUnderscore(codePointBefore(text, q)))
                return -1;
            if (q + 1 < n && isStarOrWord(codePointAt(text, q + 1)))
                return -1;
            return k;
        },
        [&](qsizetype start, qsizetype end, int) {
            out.push_back({start, end, 1});
        });
}

void findLinks(QStringView text, std::vector<Link>& out) {
    const qsizetype n = text.size();
    // Group 1 cannot hold ']' or '\n', so it ends at the first of them after '['; group 2 cannot hold
    // ')' or white space, so it ends at the first of those after "](". Both searches start at
    // positions that only move forward, so each character is looked at once by each.
    auto textEnds = Text::ForwardScan(n, [text](qsizetype i) { return text[i] == u']' || text[i] == u'\n'; });
    auto targetEnds = Text::ForwardScan(
        n, [text](qsizetype i) { return text[i] == u')' || isRegexSpace(text[i].unicode()); });
    qsizetype s = 0;
    while (s < n) {
        if (text[s] != u'[') {
            ++s;
            continue;
        }
        const qsizetype j = textEnds.from(s + 1);
        if (j == n || text[j] != u']' || j == s + 1 || j + 1 >= n || text[j + 1] != u'(') {
            ++s;
            continue;
        }
        const qsizetype k = targetEnds.from(j + 2);
        if (k == j + 2 || k == n || text[k] != u')') {
            ++s;
            continue;
        }
        out.push_back({{s, k + 1}, {s + 1, j}, {j + 2, k}});
        s = k + 1;
    }
}

} // namespace kelp::MarkdownMatchers
