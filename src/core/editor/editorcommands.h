#pragma once

#include "textedit.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace kelp {

// The editor's Format actions, in the order of the Format menu.
enum class FormatCommand {
    heading1,
    heading2,
    heading3,
    bold,
    italic,
    strike,
    highlight,
    code,
    link,
    todo,
    bullet,
};

// The editing behaviour of the Markdown editor as pure functions: the text and the selection go in, one
// replacement and the selection after it come out. The text view applies the replacement through its
// normal undoable edit path. Lines are separated by "\n" (the editor's text never holds "\r").
namespace EditorCommands {

// The Format action: inline markers, links or line transforms.
TextEdit format(FormatCommand command, QStringView text, TextSelection selection);

// Wraps the selection in `marker`, or unwraps it when the marker already surrounds it.
TextEdit wrap(QStringView text, TextSelection selection, QStringView marker);
// "[](url)" around a selected address, else "[text](https://)" with "https://" selected.
TextEdit link(QStringView text, TextSelection selection);

// Per-line transforms of the heading, todo and bullet actions.
QString setHeading(QStringView line, int level);
QString toggleTodo(QStringView line);
QString toggleBullet(QStringView line);

// The whole lines the selection touches, their line breaks included. A selection that ends just after
// a line break does not reach into the next line.
TextSelection lineRange(QStringView text, TextSelection selection);

// Return pressed: continues or ends a list item; none means a plain line break.
std::optional<TextEdit> continueList(QStringView text, TextSelection selection);

// Tab (outdent false) or Shift+Tab (outdent true) on a list item: every bullet, numbered or checklist
// item among the lines the selection touches moves one level in or out, and the selection stays on
// the same characters. None when the caret's line is no list item, or when nothing would move.
std::optional<TextEdit> shiftListItems(QStringView text, TextSelection selection, bool outdent);

// A click at `index`: flips the checklist box there; none when the click is not on a box.
std::optional<TextEdit> toggleCheckbox(QStringView text, qsizetype index);

} // namespace EditorCommands
} // namespace kelp
