#pragma once

#include "unicodetext.h"

#include <QString>
#include <QStringView>

#include <array>
#include <initializer_list>
#include <vector>

// Scanning helpers shared by the Markdown converter and the editor's highlighter: match positions, the
// regex engine's character classes on code points, a forward scan that remembers, and joining.
namespace kelp::Text {

// One match of a pattern as UTF-16 positions: the whole match and up to four groups. A group that
// took no part in the match has start and end -1, the way the regex engine reports it.
struct TextMatch {
    struct Range {
        qsizetype start = -1;
        qsizetype end = -1;
        bool took() const { return start >= 0; }
        bool operator==(const Range&) const = default;
    };
    Range whole;
    std::array<Range, 4> groups;

    // Group 0 is the whole match; a group that took no part gives an empty view.
    QStringView text(QStringView in, int group) const {
        const Range r = group == 0 ? whole : groups[std::size_t(group - 1)];
        return r.took() ? in.sliced(r.start, r.end - r.start) : QStringView();
    }
    bool operator==(const TextMatch&) const = default;
};

// The character classes of the ICU regex syntax, exactly as ICU defines them on code points.
// Every one of them is BMP-only apart from \w and \d, so the code-unit forms below are exact too
// for the classes that a surrogate can never belong to.
inline bool isRegexSpace(char32_t c) {
    return Text::isWhiteSpace(c);
} // \s: the White_Space property
bool isRegexWord(char32_t c);  // \w: Alphabetic, marks, decimal digits, connector punctuation, ZWNJ, ZWJ
bool isRegexDigit(char32_t c); // \d: decimal digits (Nd)
// What "." never matches: the line terminators.
inline bool isRegexLineEnd(char32_t c) {
    return Text::isLineTerminator(c);
}

// Finds the first index at or after `from` where a predicate holds (text size when none), remembering
// what it saw, so that a series of queries with non-decreasing `from` costs one pass over the text.
// This is what keeps the hand-written matchers linear where a lazy regex rescans.
template <typename Pred> class ForwardScan {
public:
    ForwardScan(qsizetype size, Pred pred) : m_size(size), m_pred(pred) {}
    qsizetype from(qsizetype start) {
        if (m_found >= start)
            return m_found;
        qsizetype i = start;
        while (i < m_size && !m_pred(i))
            ++i;
        m_found = i;
        return i;
    }

private:
    qsizetype m_size;
    Pred m_pred;
    qsizetype m_found = -1;
};

// The parts one after another (Qt 6.4 has no QString + QStringView).
QString joined(std::initializer_list<QStringView> parts);

// Replaces every occurrence of `before` (left to right, non-overlapping) in one pass over the text;
// a text without one is left as it is, uncopied.
void replaceAllIn(QString& text, QStringView before, QStringView after);

} // namespace kelp::Text
