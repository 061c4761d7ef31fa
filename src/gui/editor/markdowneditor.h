#pragma once

#include "appearance/editorstyle.h"
#include "editor/textedit.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

namespace kelp {

class FindBar;
class KelpTextView;
class SpellChecker;

// The Markdown editor of the note pane: the text view with its find bar, and the glue that keeps it in
// line with the note it shows. The pane hands it a new Value whenever its inputs change (update);
// the editor loads another note with a fresh undo history, takes in changes made elsewhere while
// keeping the caret and the history, applies a new style, and writes the user's edits back
// (textEdited) only for the note it loaded.
class MarkdownEditor : public QWidget {
    Q_OBJECT
public:
    struct Value {
        QString text;
        std::optional<QString> noteID;
        bool editable = true;
        bool focus = false; // take keyboard focus now
        EditorStyle style;
    };

    explicit MarkdownEditor(QWidget* parent = nullptr);
    ~MarkdownEditor() override;

    // Brings the editor in line with a new value.
    void update(const Value& value);
    const Value& value() const { return m_value; }
    // The note whose text is loaded; none before the first load.
    const std::optional<QString>& loadedNoteID() const { return m_noteID; }
    // True while the editor itself replaces the text; changes seen then are not written back.
    bool isUpdating() const { return m_isUpdating; }
    const EditorStyle& style() const { return m_style; }

    KelpTextView* textView() const { return m_textView; }
    FindBar* findBar() const { return m_findBar; }
    void setSpellChecker(std::shared_ptr<SpellChecker> checker);

    // The find bar's work: show it, go to the next or previous match.
    void showFind();
    void findNext(bool forward);

Q_SIGNALS:
    // The user changed the text of the loaded note.
    void textEdited(const QString& text);
    // Keyboard focus was taken because the value asked for it.
    void focused();

private:
    void applyStyle(const EditorStyle& style);
    void load();
    void textDidChange();
    void updateFindMatches();
    void goToMatch(TextSelection from, bool forward);
    void closeFind();

    Value m_value;
    std::optional<QString> m_noteID;
    bool m_isUpdating = false;
    EditorStyle m_style;
    KelpTextView* m_textView;
    FindBar* m_findBar;
    std::vector<TextSelection> m_matches;
};

} // namespace kelp
