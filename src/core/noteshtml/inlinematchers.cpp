#include "inlinematchers.h"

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
    const char16_t pair[2] = {marker, marker};
    const QStringView doubled(pair, 2);
    // A closer is a doubled marker after a non-space; which closer an opener takes depends only on
    // where it is, so one forward scan serves every opener.
    ForwardScan closer(n, [text, n, marker](qsizetype e) {
        return text[e] == marker && e + 1 < n && text[e + 1] == marker && e >= 1 && !isSpaceUnit(text[e - 1]);
    });
    ForwardScan lineEnd(n, [text](qsizetype i) { return isRegexLineEnd(text[i].unicode()); });
    qsizetype from = 0;
    while (true) {
        const qsizetype open = text.indexOf(doubled, from);
        if (open < 0 || open + 2 >= n)
            break;
        if (isSpaceUnit(text[open + 2])) {
            from = open + 1;
            continue;
        }
        const qsizetype close = closer.from(open + 3);
        if (close >= n)
            break; // no later opener can find a closer either
        if (lineEnd.from(open + 2) < close) {
            from = open + 1;
            continue;
        }
        found.push_back(oneGroupMatch(open, close + 2, open + 2, close));
        from = close + 2;
    }
    return found;
}

std::vector<TextMatch> findItalicSpans(QStringView text) {
    std::vector<TextMatch> found;
    const qsizetype n = text.size();
    const auto opens = [text, n](qsizetype i) {
        if (i > 0) {
            const char32_t before = codePointBefore(text, i);
            if (before == u'*' || isRegexWord(before))
                return false;
        }
        return i + 1 < n && text[i + 1] != u'*' && !isSpaceUnit(text[i + 1]);
    };
    ForwardScan closer(n, [text, n](qsizetype e) {
        if (text[e] != u'*' || e < 1 || text[e - 1] == u'*' || isSpaceUnit(text[e - 1]))
            return false;
        if (e + 1 == n)
            return true;
        const char32_t after = codePointAt(text, e + 1);
        return after != u'*' && !isRegexWord(after);
    });
    ForwardScan lineEnd(n, [text](qsizetype i) { return isRegexLineEnd(text[i].unicode()); });
    qsizetype from = 0;
    while (true) {
        const qsizetype open = text.indexOf(u'*', from);
        if (open < 0)
            break;
        if (!opens(open)) {
            from = open + 1;
            continue;
        }
        const qsizetype close = closer.from(open + 2);
        if (close >= n)
            break;
        if (lineEnd.from(open + 1) < close) {
            from = open + 1;
            continue;
        }
        found.push_back(oneGroupMatch(open, close + 1, open + 1, close));
        from = close + 1;
    }
    return found;
}

} // namespace kelp::NotesHTML
