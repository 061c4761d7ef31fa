#pragma once

#include "editor/textattributes.h"
#include "editor/textedit.h"

#include <QPoint>
#include <QTextLayout>

namespace kelp {
class KelpTextView;
}

namespace kelp::test {

// A point over the middle of the character at `index`, for clicks.
QPoint pointAtCharacter(KelpTextView& view, qsizetype index);
// The layout format that covers a position of a block (none: base formatting).
QTextCharFormat layoutFormatAt(KelpTextView& view, qsizetype position);

} // namespace kelp::test
