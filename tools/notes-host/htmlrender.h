#pragma once

#include <QString>

namespace kelp::host::HtmlRender {

// The body as a rich-text editor would hand it back after storing it: the same text under other
// markup (plain divs, heading elements, styled spans for bold, em for italics, s for strike-through,
// a monospaced font element for code). The words, links and line structure stay; only how they are
// dressed changes.
QString rerender(const QString& html);

// A note body for plain text typed by a person: one div per line, blank lines as line breaks.
QString fromPlainText(const QString& text);

// The body's text without markup, lines kept; for showing notes on a terminal.
QString plainText(const QString& html);

} // namespace kelp::host::HtmlRender
