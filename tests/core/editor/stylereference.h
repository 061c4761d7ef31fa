#pragma once

#include "editor/textattributes.h"

#include <QString>

namespace kelp::test {

// The highlighter's rules written the plain way: every pattern run as a regular expression over the
// whole text, attributes kept per character, the free test against the protected characters. Slow and
// quadratic on long lines, but a direct reading of the rules, so the real highlighter is checked
// against it on many short texts.
DocumentStyle referenceStyle(const QString& text);

// Writes a text with its styling as "<kind>text</kind>" spans; a heading paragraph starts with "[hN] ".
QString describeStyle(const QString& text, const DocumentStyle& style);

} // namespace kelp::test
