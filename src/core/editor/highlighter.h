#pragma once

#include "appearance/editorstyle.h"
#include "markdownmatchers.h"
#include "textattributes.h"

#include <QStringView>

#include <vector>

// The Markdown highlighter's rules: the text goes in, the styled runs of every line come out. It never
// changes a character. Markers stay visible and are dimmed; the marked-up text gets its look. The rules
// run in a fixed order: front matter and fenced blocks, inline code, headings, rules, quotes, list
// markers, checklist boxes, bold, italic, strikethrough, highlight, links, bare addresses, tags. Code,
// links and addresses protect their text: a later match that overlaps a protected range by a character
// is left alone. Where two rules set one attribute the later wins, while bold and italic accumulate.
namespace kelp::Highlighter {

// The editor style the editor applied last; until then the default style.
const EditorStyle& style();
void setStyle(const EditorStyle& style);

// The parts of the text inside front matter or a fenced block, in order, overlaps merged.
std::vector<MarkdownMatchers::Range> blockRanges(QStringView text);

// The styling of the whole text, from scratch. IncrementalHighlighter gives the same result and
// reuses what did not change since its last run.
DocumentStyle highlight(QStringView text);

} // namespace kelp::Highlighter
