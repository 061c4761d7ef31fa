#include "inlinematchers.h"

#include "text/lazyspans.h"

namespace kelp::NotesHTML {
namespace {

TextMatch oneGroupMatch(qsizetype start, qsizetype end, qsizetype groupStart, qsizetype groupEnd) {
    TextMatch m;
    m.whole = {start, end};
    m.groups[0] = {groupStart, groupEnd};
    return m;
}

bool isSpaceUnit(QChar c) {
    // White space is all in the BMP and never a surrogate, so one code unit decides.
    return isRegexSpace(c.unicode());
}

} // namespace

std::vector<TextMatch> findCodeSpans(QStringView text) {
    std::vector<TextMatch> found;
    qsizetype from = 0;
    while (true) {
        const qsizetype open = text.indexOf(u'`', from);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(u'`', open + 1);
        if (close < 0)
            break;
        if (close == open + 1) { // "``": the second one may still open a span
            from = close;
            continue;
        }
        found.push_back(oneGroupMatch(open, close + 1, open + 1, close));
        from = close + 1;
    }
    return found;
}

std::vector<TextMatch> findLinks(QStringView text) {
    std::vector<TextMatch> found;
    const qsizetype n = text.size();
    // The target runs from "](" to the first ")" or white space; that stop only moves forward as the
    // brackets do, so each character is looked at once however many "[" share one "]".
    ForwardScan targetStop(n, [text](qsizetype i) { return text[i] == u')' || isSpaceUnit(text[i]); });
    qsizetype from = 0;
    while (true) {
        const qsizetype open = text.indexOf(u'[', from);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(u']', open + 1);
        if (close < 0)
            break;
        // Every "[" before `close` shares this "]", so when the rest fails for one it fails for all.
        from = close + 1;
        if (close == open + 1 || close + 1 >= n || text[close + 1] != u'(')
            continue;
        const qsizetype stop = targetStop.from(close + 2);
        if (stop == close + 2 || stop >= n || text[stop] != u')')
            continue;
        TextMatch m = oneGroupMatch(open, stop + 1, open + 1, close);
        m.groups[1] = {close + 2, stop};
        found.push_back(m);
        from = stop + 1;
    }
    return found;
}

std::vector<TextMatch> findDoubledMarkerSpans(QStringView text, char16_t marker) {
    std::vector<TextMatch> found;
    const qsizetype n = text.size();
    const auto doubledAt = [text, n, marker](qsizetype i) {
        return text[i] == marker && i + 1 < n && text[i + 1] == marker;
    };
    Text::findLazySpans<1>(
        text, 2, [&](qsizetype s) { return doubledAt(s) && !isSpaceUnit(text[s + 2]) ? 0 : -1; },
        [&](qsizetype e) { return doubledAt(e) && !isSpaceUnit(text[e - 1]) ? 0 : -1; },
        [&](qsizetype start, qsizetype end, int) {
            found.push_back(oneGroupMatch(start, end, start + 2, end - 2));
        });
    return found;
}

std::vector<TextMatch> findItalicSpans(QStringView text) {
    std::vector<TextMatch> found;
    const qsizetype n = text.size();
    const auto opens = [text](qsizetype i) {
        if (text[i] != u'*')
            return -1;
        if (i > 0) {
            const char32_t before = codePointBefore(text, i);
            if (before == u'*' || isRegexWord(before))
                return -1;
        }
        return text[i + 1] != u'*' && !isSpaceUnit(text[i + 1]) ? 0 : -1;
    };
    const auto closes = [text, n](qsizetype e) {
        if (text[e] != u'*' || text[e - 1] == u'*' || isSpaceUnit(text[e - 1]))
            return -1;
        if (e + 1 == n)
            return 0;
        const char32_t after = codePointAt(text, e + 1);
        return after != u'*' && !isRegexWord(after) ? 0 : -1;
    };
    Text::findLazySpans<1>(text, 1, opens, closes, [&](qsizetype start, qsizetype end, int) {
        found.push_back(oneGroupMatch(start, end, start + 1, end - 1));
    });
    return found;
}

} // namespace kelp::NotesHTML
