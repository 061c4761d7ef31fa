#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// Conversion between a note's Markdown and the HTML dialect of the platform notes service, and the
// formatting-insensitive key that tells whether two note texts differ in content. Pure functions:
// any input converts, nothing is kept between calls but compiled patterns.
namespace kelp::NotesHTML {

// The note's whole Markdown text to the service's HTML body: one block per line, no separators.
QString fromMarkdown(QStringView text);

// One line escaped and put through the inline rules (code, links, bold, italic, strike, highlight).
// (Named for what it returns: `inline` itself is a C++ keyword.)
QString inlineHTML(QStringView line);

// The first match of a pattern (ICU syntax, no options) in the text: the whole match, then one entry
// per group (empty for a group that took no part). Nothing when there is no match or the pattern
// does not compile.
std::optional<QStringList> match(QStringView pattern, QStringView text);

// The service's HTML body to Markdown note text: lines joined with "\n", no final line break.
QString toMarkdown(QStringView html);

// The comparison key of a Markdown text: checklist boxes, white space and Markdown punctuation
// removed, then lower-cased.
QString plainKey(QStringView text);

// Decodes the entities of one text run or attribute value.
QString decodeEntities(QStringView text);

// Wraps a run in a Markdown marker, leaving its outer spaces outside the marker.
QString wrapKeepingSpaces(QStringView text, QStringView marker);

} // namespace kelp::NotesHTML
