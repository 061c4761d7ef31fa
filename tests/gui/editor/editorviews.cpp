/*
 * Helpers that map a KelpTextView character position to a click point, and read the char format
 * its block layout draws there, not what the document stores.
 */
#include "editorviews.h"

#include "editor/kelptextview.h"

#include <QTextBlock>

namespace kelp::test {

QPoint pointAtCharacter(KelpTextView& view, qsizetype index) {
    QTextCursor cursor(view.document());
    cursor.setPosition(int(index));
    const QRect left = view.cursorRect(cursor);
    cursor.setPosition(int(index + 1));
    const QRect right = view.cursorRect(cursor);
    // x lies midway between the carets before and after the character, so a click lands on the
    // character and not on a boundary.
    return QPoint((left.left() + right.left()) / 2, left.center().y());
}

QTextCharFormat layoutFormatAt(KelpTextView& view, qsizetype position) {
    const QTextBlock block = view.document()->findBlock(int(position));
    // Layout ranges count from the block start, so the document position is made block-relative
    // first.
    const int offset = int(position - block.position());
    for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
        if (offset >= range.start && offset < range.start + range.length)
            return range.format;
    }
    return QTextCharFormat();
}

} // namespace kelp::test
