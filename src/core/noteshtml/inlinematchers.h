#pragma once

#include "scanhelpers.h"

namespace kelp::NotesHTML {

// Hand-written matchers for the inline Markdown rules. Each returns every non-overlapping match, left
// to right, exactly as the ICU pattern named beside it would (same ranges, same groups), but in time
// linear in the text: the lazy patterns make ICU rescan the rest of the line from every opener that
// has no closer, which is quadratic on long lines of unclosed markers.

// `([^`]+)`
std::vector<TextMatch> findCodeSpans(QStringView text);
// \[([^\]]+)\]\(([^)\s]+)\)
std::vector<TextMatch> findLinks(QStringView text);
// MM(?=\S)(.+?)(?<=\S)MM for a doubled marker M (the bold, strike-through and highlight rules)
std::vector<TextMatch> findDoubledMarkerSpans(QStringView text, char16_t marker);
// (?<![\*\w])\*(?=[^\s\*])(.+?)(?<=[^\s\*])\*(?![\*\w])
std::vector<TextMatch> findItalicSpans(QStringView text);

} // namespace kelp::NotesHTML
