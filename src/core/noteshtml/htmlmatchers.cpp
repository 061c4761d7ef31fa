/*
 * Hand-written scanners over HTML that return TextMatch ranges shaped like regex captures, each a
 * [start, end) index pair into the view passed in. TagTokenizer splits text into tags and text
 * runs. The find functions pick font sizes, link targets and numeric character references out of
 * attributes or text. A tokenizer keeps its position and a cached '>' index between calls, so one
 * tokenizer's next() must be called in sequence over the same text.
 */
#include "htmlmatchers.h"

namespace kelp::NotesHTML {
namespace {

bool isAsciiLetter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

bool isAsciiAlnum(QChar c) {
    return isAsciiLetter(c) || (c.unicode() >= u'0' && c.unicode() <= u'9');
}

bool isHexDigit(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
}

} // namespace

// Returns one token per call and refills the match each time. A token is either a text run up to
// the next '<' (only groups[3] set) or a tag: '<', an optional '/', a name of ASCII letters and
// digits starting with a letter, then everything up to the next '>' (groups 0, 1, 2). Example: "<p
// class=x>hi" gives whole [0, 11) with group 0 empty, group 1 "p" and group 2 " class=x", then the
// run "hi".
bool TagTokenizer::next(TextMatch& match) {
    const qsizetype n = m_text.size();
    while (m_from < n) {
        const qsizetype at = m_from;
        if (m_text[at] != u'<') {
            qsizetype end = m_text.indexOf(u'<', at);
            if (end < 0)
                end = n;
            match = TextMatch();
            match.whole = {at, end};
            match.groups[3] = {at, end};
            m_from = end;
            return true;
        }
        const bool closing = at + 1 < n && m_text[at + 1] == u'/';
        const qsizetype nameStart = at + 1 + (closing ? 1 : 0);
        if (nameStart < n && isAsciiLetter(m_text[nameStart])) {
            qsizetype nameEnd = nameStart + 1;
            while (nameEnd < n && isAsciiAlnum(m_text[nameEnd]))
                ++nameEnd;
            // The '>' found for an earlier '<' is reused while it lies past this name. When none
            // remains it stays at n, so a text full of '<' without any '>' is searched only once.
            if (m_nextGt < nameEnd) {
                m_nextGt = m_text.indexOf(u'>', nameEnd);
                if (m_nextGt < 0)
                    m_nextGt = n;
            }
            if (m_nextGt < n) {
                match = TextMatch();
                match.whole = {at, m_nextGt + 1};
                match.groups[0] = {at + 1, nameStart};
                match.groups[1] = {nameStart, nameEnd};
                match.groups[2] = {nameEnd, m_nextGt};
                m_from = m_nextGt + 1;
                return true;
            }
        }
        m_from = at + 1; // this "<" starts no tag and belongs to no match
    }
    return false;
}

// Collects every token in order, with text runs and tags interleaved.
std::vector<TextMatch> findTokens(QStringView html) {
    std::vector<TextMatch> found;
    TagTokenizer tokens(html);
    TextMatch m;
    while (tokens.next(m))
        found.push_back(m);
    return found;
}

// Each "font-size:" occurrence is tried in turn: spaces are skipped, then a run of digits and dots
// must be followed directly by "px". For "font-size: 12.5px", group 0 is "12.5" and whole ends
// after "px"; "font-size: large" fails and the search moves to the next occurrence.
std::optional<TextMatch> findFontSize(QStringView attributes) {
    static constexpr QStringView key = u"font-size:";
    const qsizetype n = attributes.size();
    for (qsizetype at = attributes.indexOf(key); at >= 0; at = attributes.indexOf(key, at + 1)) {
        qsizetype i = at + key.size();
        while (i < n && isRegexSpace(attributes[i].unicode()))
            ++i;
        const qsizetype numberStart = i;
        while (i < n) {
            const char32_t c = codePointAt(attributes, i);
            if (c != u'.' && !isRegexDigit(c))
                break;
            // A code point above U+FFFF occupies two UTF-16 units.
            i += c > 0xFFFF ? 2 : 1;
        }
        if (i > numberStart && attributes.sliced(i).startsWith(u"px")) {
            TextMatch m;
            m.whole = {at, i + 2};
            m.groups[0] = {numberStart, i};
            return m;
        }
    }
    return std::nullopt;
}

std::optional<TextMatch> findHref(QStringView attributes) {
    static constexpr QStringView key = u"href=\"";
    const qsizetype at = attributes.indexOf(key);
    if (at < 0)
        return std::nullopt;
    // Every later occurrence would need a closing quote after this one's, so the first decides.
    const qsizetype close = attributes.indexOf(u'"', at + key.size());
    if (close < 0)
        return std::nullopt;
    TextMatch m;
    m.whole = {at, close + 1};
    m.groups[0] = {at + key.size(), close};
    return m;
}

// Matches "&#", an optional 'x', hex digits, then ';'. Group 0 holds the 'x' (empty otherwise) and
// group 1 holds the digits. For "&#x41;", group 0 is "x" and group 1 is "41"; "&#;" and a trailing
// "&#65" with no ';' are skipped.
std::vector<TextMatch> findNumericReferences(QStringView text) {
    std::vector<TextMatch> found;
    const qsizetype n = text.size();
    for (qsizetype at = text.indexOf(u"&#"); at >= 0; at = text.indexOf(u"&#", at + 1)) {
        const qsizetype xStart = at + 2;
        const qsizetype digitsStart = xStart + (xStart < n && text[xStart] == u'x' ? 1 : 0);
        qsizetype end = digitsStart;
        while (end < n && isHexDigit(text[end]))
            ++end;
        if (end == digitsStart || end >= n || text[end] != u';')
            continue;
        TextMatch m;
        m.whole = {at, end + 1};
        m.groups[0] = {xStart, digitsStart};
        m.groups[1] = {digitsStart, end};
        found.push_back(m);
        at = end; // the match ends at ";", the next "&#" cannot start inside it
    }
    return found;
}

} // namespace kelp::NotesHTML
