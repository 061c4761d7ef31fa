#pragma once

#include "scanhelpers.h"

#include <array>
#include <string_view>

namespace kelp::NotesHTML {

// The ordered inline Markdown rules: each replaces every non-overlapping match of its pattern in the
// current line, left to right, with its template ("$n" names group n); later rules see the output of
// earlier ones. The matches are found by hand-written matchers that agree with the ICU patterns
// (kept here as their definition and checked against ICU by a differential test) in linear time.
struct InlineRule {
    std::u16string_view pattern;
    std::u16string_view replacement;
    std::vector<TextMatch> (*findAll)(QStringView text);
    // A group that is an attribute value (the link target): later rules must not rewrite it.
    int attributeGroup = 0;
};

const std::array<InlineRule, 7>& inlineRules();

enum class MatchEngine {
    Linear, // the hand-written matchers: what the converter uses
    Regex,  // the ICU patterns themselves: the reference the matchers are checked against
};

// Applies every rule to one line that is already HTML-escaped.
QString applyInlineRules(QStringView escapedLine, MatchEngine engine = MatchEngine::Linear);

// All matches of an ICU pattern, as a series of find() calls reports them.
std::vector<TextMatch> regexMatches(std::u16string_view pattern, QStringView text);

} // namespace kelp::NotesHTML
