#pragma once

#include "markdownmatchers.h"
#include "textattributes.h"

#include <QStringView>

#include <memory>
#include <vector>

namespace kelp {

// The highlighter's rules for one line, the text between two "\n". Apart from front matter and fenced
// blocks, no pattern can match across a line feed, and every look-around at a line's edge sees a line
// feed or the end of the text, which behave alike; so the rules of a whole text are the rules of each
// line, given the parts of the line that front matter or a fence already cover.
//
// Keeps reusable matchers and buffers; one styler serves one thread.
class LineStyler {
public:
    LineStyler();
    ~LineStyler();
    LineStyler(const LineStyler&) = delete;
    LineStyler& operator=(const LineStyler&) = delete;

    // `blockRanges`: the parts of the line inside front matter or a fenced block, relative to the line,
    // in order and not overlapping.
    LineStyle style(QStringView line, const std::vector<MarkdownMatchers::Range>& blockRanges);

private:
    struct Work;
    std::unique_ptr<Work> m_work;
};

} // namespace kelp
