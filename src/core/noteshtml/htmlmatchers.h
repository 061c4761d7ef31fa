#pragma once

#include "scanhelpers.h"

#include <optional>

namespace kelp::NotesHTML {

// Cuts Notes HTML into tags and text runs, as the pattern
//   <(/?)([a-zA-Z][a-zA-Z0-9]*)([^>]*)>|([^<]+)
// would, match by match: group 1 is "/" for a closing tag, group 2 the name, group 3 the attributes,
// group 4 a text run. A "<" that starts no complete tag is skipped. Hand-written because the pattern
// rescans to the end of the input from every "<name" that has no ">" after it.
class TagTokenizer {
public:
    explicit TagTokenizer(QStringView html) : m_text(html) {}
    bool next(TextMatch& match);

private:
    QStringView m_text;
    qsizetype m_from = 0;
    qsizetype m_nextGt = -1; // the first ">" at or after the last place looked, or the text size
};

std::vector<TextMatch> findTokens(QStringView html);

// The first match of font-size:\s*([\d.]+)px in a tag's attributes.
std::optional<TextMatch> findFontSize(QStringView attributes);
// The first match of href="([^"]*)" in a tag's attributes.
std::optional<TextMatch> findHref(QStringView attributes);
// Every match of &#(x?)([0-9a-fA-F]+); left to right.
std::vector<TextMatch> findNumericReferences(QStringView text);

} // namespace kelp::NotesHTML
