#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace kelp {

// One change of the editor's text: at `position`, `removed` was replaced by `inserted`.
struct TextChange {
    qsizetype position = 0;
    QString removed;
    QString inserted;

    friend bool operator==(const TextChange&, const TextChange&) = default;
};

// The editor's undo and redo history. The text document's own undo stack is off because the editor
// also changes paragraph formats (heading spacing, line height) and those must not become steps: only
// the text changes recorded here are undone. Consecutive typing and consecutive deleting merge into
// one step, as people expect of an editor.
class EditHistory {
public:
    enum class Kind {
        typing, // a key press that may extend the step before it
        other,  // a command, paste, drop or outside change: always a step of its own
    };

    void record(TextChange change, Kind kind);
    // The next change starts a new step even when it continues the last (after the caret moved).
    void breakMerging() { m_mergeable = false; }
    void clear();

    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    // The change that reverts the last step, to be applied to the current text; the step moves to the
    // redo list.
    std::optional<TextChange> undo();
    // The change that makes the last undone step again.
    std::optional<TextChange> redo();

private:
    bool merge(const TextChange& change);

    std::vector<TextChange> m_undo;
    std::vector<TextChange> m_redo;
    bool m_mergeable = false;
};

} // namespace kelp
