/*
 * Keeps the editor's undo and redo stacks of TextChange steps. record pushes a step onto the undo
 * stack and clears redo, unless merge can fold a typing change into the last step. undo and redo
 * move steps between the two stacks and return the change to apply. m_mergeable says whether the
 * last undo step may still grow; undo, redo, clear and breakMerging reset it.
 */
#include "edithistory.h"

namespace kelp {

// Typing extends an insertion at its end. For example, last {5,"","ab"} plus {7,"","c"} gives
// {5,"","abc"}. Deletions extend a pure deletion: last {10,"x",""} plus backspace {9,"y",""} gives
// {9,"yx",""}, and forward delete {10,"z",""} gives {10,"xz",""}.
bool EditHistory::merge(const TextChange& change) {
    if (!m_mergeable || m_undo.empty())
        return false;
    TextChange& last = m_undo.back();
    const bool isInsertion = change.removed.isEmpty() && !change.inserted.isEmpty();
    const bool isDeletion = change.inserted.isEmpty() && !change.removed.isEmpty();
    // A line break begins a new step, so undo takes back one line of typing at a time.
    if (isInsertion && !last.inserted.isEmpty() && !change.inserted.contains(u'\n') &&
        change.position == last.position + last.inserted.size()) {
        last.inserted += change.inserted;
        return true;
    }
    if (isDeletion && last.inserted.isEmpty()) {
        if (change.position + change.removed.size() == last.position) { // backspace
            last.position = change.position;
            last.removed.prepend(change.removed);
            return true;
        }
        if (change.position == last.position) { // forward delete
            last.removed += change.removed;
            return true;
        }
    }
    return false;
}

void EditHistory::record(TextChange change, Kind kind) {
    // A change that replaces text with the same text, including an empty one, records nothing and
    // keeps the redo list.
    if (change.removed == change.inserted)
        return;
    m_redo.clear();
    if (kind == Kind::typing && merge(change))
        return;
    m_undo.push_back(std::move(change));
    // A step holding a line break can never grow, so the next keystroke starts a new step.
    m_mergeable = kind == Kind::typing && !m_undo.back().inserted.contains(u'\n');
}

void EditHistory::clear() {
    m_undo.clear();
    m_redo.clear();
    m_mergeable = false;
}

std::optional<TextChange> EditHistory::undo() {
    if (m_undo.empty())
        return std::nullopt;
    TextChange step = std::move(m_undo.back());
    m_undo.pop_back();
    // The inverse removes what the step inserted and puts back what it removed, at the same
    // position.
    TextChange inverse{step.position, step.inserted, step.removed};
    m_redo.push_back(std::move(step));
    m_mergeable = false;
    return inverse;
}

std::optional<TextChange> EditHistory::redo() {
    if (m_redo.empty())
        return std::nullopt;
    TextChange step = std::move(m_redo.back());
    m_redo.pop_back();
    // The original step, not its inverse, goes back on the undo stack and is returned, since
    // applying it redoes the change.
    m_undo.push_back(step);
    m_mergeable = false;
    return step;
}

} // namespace kelp
