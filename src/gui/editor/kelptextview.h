#pragma once

#include "appearance/editorstyle.h"
#include "editor/edithistory.h"
#include "editor/editorcommands.h"
#include "editor/incrementalhighlighter.h"
#include "editor/textedit.h"
#include "highlightadapter.h"

#include <QTextEdit>
#include <QTimer>
#include <QUrl>

class QMenu;

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kelp {

class SpellChecker;

// The editor's text widget: a Qt rich-text view used as a plain-text Markdown editor. It holds the
// text as lines separated by "\n", keeps its own undo history (the document's is off, see
// EditHistory), styles itself with the highlighter, keeps the text in a readable centred column,
// continues lists on Return, toggles checklist boxes on a click, answers the Format actions, opens
// safe links on Ctrl+click, and marks misspelled words. Every edit, typed or made by a command, goes
// through one path: refused when the view is read-only, recorded for undo, announced by textEdited.
class KelpTextView : public QTextEdit {
    Q_OBJECT
public:
    explicit KelpTextView(QWidget* parent = nullptr);
    ~KelpTextView() override;

    const QString& text() const { return m_text; }
    // Replaces the whole text as a fresh start: no undo history, caret at the start, scrolled to the top.
    void loadText(const QString& text);
    // Replaces the text with one that changed elsewhere: only the part that differs is replaced, as
    // one undo step, so the history stays usable. The caller places the caret.
    void replaceText(const QString& text);
    // The standard edit path. False when the view is read-only (nothing changes).
    bool applyEdit(const TextEdit& edit, EditHistory::Kind kind = EditHistory::Kind::other);

    TextSelection selection() const;
    void setSelection(TextSelection selection);

    // Background, caret and selection colours, fonts, spacing, the readable width and spell checking
    // of a style; restyles the text.
    void applyEditorStyle(const EditorStyle& style);
    const EditorStyle& editorStyle() const { return m_style; }
    // Runs the highlighter over the text and restyles the lines whose styling changed.
    void restyle();
    const DocumentStyle& documentStyle() const { return m_highlighter.current(); }
    HighlightAdapter& highlightAdapter() { return m_adapter; }
    // The attributes the highlighter gave the character at a position; none for body text.
    const TextAttributes* attributesAt(qsizetype position) const;

    double maxReadableWidth() const { return m_maxReadableWidth; }
    void setMaxReadableWidth(double points);
    // The side inset now in effect, in points.
    double sideInset() const { return m_sideInset; }

    // Flips the checklist box at a character index; false when there is none there.
    bool toggleCheckbox(qsizetype index);

    void setSpellChecker(std::shared_ptr<SpellChecker> checker);
    void setSpellCheckingEnabled(bool enabled);
    bool isSpellCheckingEnabled() const { return m_spellChecking; }
    // The misspelled words now underlined (positions in the text).
    const std::vector<TextSelection>& misspellings() const { return m_misspellings; }
    // Finds misspellings in the visible part now instead of after the short pause.
    void checkSpellingNow();
    // The context menu for a point of the viewport: spelling suggestions and "Add to Dictionary" over a
    // misspelled word, then undo, redo and the clipboard. The caller owns it.
    QMenu* createEditorContextMenu(QPoint viewportPosition);

    // The find bar's matches, drawn as highlights; `current` is the selected one.
    void setFindMatches(std::vector<TextSelection> matches);

    // How a safe link is opened (the desktop's browser or mail program by default).
    void setLinkOpener(std::function<void(const QUrl&)> opener) { m_openLink = std::move(opener); }
    // Opens the link at a position when its target is safe; true when one was opened.
    bool openLinkAt(qsizetype position);
    // What hovering a link with this target says: how to open it, or why it does not open.
    static QString linkToolTip(const QString& target);

    bool canUndo() const { return m_history.canUndo(); }
    bool canRedo() const { return m_history.canRedo(); }
    EditHistory& history() { return m_history; }

public Q_SLOTS:
    // The Format actions: each puts its markers around the selection, or on its lines, or takes them off.
    void toggleBold();
    void toggleItalic();
    void toggleStrike();
    void toggleHighlight();
    void toggleCode();
    void insertLink();
    void toggleHeading1();
    void toggleHeading2();
    void toggleHeading3();
    void toggleTodo();
    void toggleBullet();
    void runFormatCommand(kelp::FormatCommand command);
    // These replace QTextEdit's, which act on the document's own (unused) history.
    void undo();
    void redo();

Q_SIGNALS:
    // The text changed: typed, by a command, by undo or redo, or replaced from outside.
    void textEdited();
    void findRequested();
    void findNextRequested(bool forward);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void documentChanged(int position, int removed, int added);
    void documentContentsChanged();
    void replaceRange(qsizetype start, qsizetype length, const QString& replacement);
    void applyHistoryChange(const TextChange& change);
    void updateInsets();
    // A long text is styled a part at a time after loading: the lines from m_lazyStyleFrom on.
    void styleNextLines();
    void updateExtraSelections();
    void scheduleSpelling();
    void restartCaretBlink();
    double pixelsPerPoint() const;
    std::optional<FormatCommand> formatCommandFor(const QKeyEvent* event) const;
    // Tab and Shift+Tab: list items move a level in or out; true when the key was used up.
    bool handleTabKey(QKeyEvent* event);

    QString m_text;
    EditHistory m_history;
    EditHistory::Kind m_pendingKind = EditHistory::Kind::other;
    struct ChangeHint {
        int position;
        int removed;
        int added;
    };
    std::optional<ChangeHint> m_changeHint;
    bool m_changeHintValid = true;
    bool m_quiet = false;           // programmatic work that is no edit: formats, loading
    bool m_applyingHistory = false; // undo and redo are not recorded again

    EditorStyle m_style;
    IncrementalHighlighter m_highlighter;
    qsizetype m_lazyStyleFrom = -1; // the first line still to style after a load; -1 when none
    QTimer m_lazyStyleTimer;
    HighlightAdapter m_adapter;
    double m_maxReadableWidth = 740.0;
    double m_sideInset = -1.0;

    std::shared_ptr<SpellChecker> m_spellChecker;
    bool m_spellChecking = true;
    std::vector<TextSelection> m_misspellings;
    QTimer m_spellingTimer;
    std::vector<TextSelection> m_findMatches;

    std::function<void(const QUrl&)> m_openLink;

    QTimer m_caretTimer;
    bool m_caretShown = true;
};

} // namespace kelp
