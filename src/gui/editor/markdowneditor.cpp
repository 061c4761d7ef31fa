/*
 * Stacks a FindBar above a KelpTextView and binds the pair to a note Value. update() applies a new
 * value's style. It reloads from scratch for a different note; for the same note it swaps in only
 * the changed text so undo survives. It also keeps read-only in step and can focus the text. Edits
 * come back through textDidChange, which restyles, stores the text and emits textEdited, unless
 * m_isUpdating marks the change as the editor's own. Find keeps m_matches in step with the query
 * and text, and findNext and goToMatch move the selection among those matches.
 */
#include "markdowneditor.h"

#include "editor/editortext.h"
#include "editor/highlighter.h"
#include "editor/textfinder.h"
#include "findbar.h"
#include "hunspellchecker.h"
#include "kelptextview.h"

#include <QScopedValueRollback>
#include <QTimer>
#include <QVBoxLayout>

namespace kelp {

// The text view takes all spare height, and the focus proxy sends focus given to the editor on to
// the text. The style is applied before load() so the first text is styled with it.
MarkdownEditor::MarkdownEditor(QWidget* parent)
    : QWidget(parent), m_textView(new KelpTextView(this)), m_findBar(new FindBar(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_findBar);
    layout->addWidget(m_textView, 1);
    setFocusProxy(m_textView);

    connect(m_textView, &KelpTextView::textEdited, this, &MarkdownEditor::textDidChange);
    connect(m_textView, &KelpTextView::findRequested, this, &MarkdownEditor::showFind);
    connect(m_textView, &KelpTextView::findNextRequested, this, &MarkdownEditor::findNext);
    connect(m_findBar, &FindBar::queryChanged, this, [this] {
        // A changed query searches on from where the current match starts, so typing on narrows it.
        updateFindMatches();
        goToMatch({m_textView->selection().location, 0}, true);
    });
    connect(m_findBar, &FindBar::nextRequested, this, &MarkdownEditor::findNext);
    connect(m_findBar, &FindBar::closed, this, &MarkdownEditor::closeFind);

    m_textView->setSpellChecker(HunspellChecker::shared());
    applyStyle(m_style);
    load();
}

MarkdownEditor::~MarkdownEditor() = default;

void MarkdownEditor::setSpellChecker(std::shared_ptr<SpellChecker> checker) {
    m_textView->setSpellChecker(std::move(checker));
}

void MarkdownEditor::applyStyle(const EditorStyle& style) {
    m_style = style;
    Highlighter::setStyle(style);
    m_textView->applyEditorStyle(style); // colours, fonts, spacing, readable width, spelling; restyles
}

void MarkdownEditor::load() {
    m_noteID = m_value.noteID;
    // Loading makes the view emit textEdited; this flag keeps textDidChange from echoing it back
    // as a user edit, and the rollback restores the old value at scope end.
    QScopedValueRollback<bool> updating(m_isUpdating, true);
    m_textView->loadText(m_value.text);
    m_textView->setReadOnly(!m_value.editable);
    if (m_findBar->isVisible())
        updateFindMatches();
}

// An unset or different note ID means a full load with fresh history. For the same note, texts are
// compared after normalization, so line-ending differences alone do not replace anything.
void MarkdownEditor::update(const Value& value) {
    m_value = value;
    if (!(value.style == m_style)) {
        QScopedValueRollback<bool> updating(m_isUpdating, true);
        applyStyle(value.style);
    }
    if (!m_noteID || m_noteID != value.noteID) {
        load();
    } else if (m_textView->text() != EditorText::normalized(value.text)) {
        // Changed elsewhere (by sync, say): the caret keeps its offset as far as the text allows.
        const qsizetype caret = m_textView->selection().location;
        {
            QScopedValueRollback<bool> updating(m_isUpdating, true);
            m_textView->replaceText(EditorText::normalized(value.text));
            m_textView->restyle();
        }
        // The old caret offset is clamped to the new length: a caret at 120 in a text shortened to
        // 80 ends at 80.
        m_textView->setSelection({std::min(caret, m_textView->text().size()), 0});
        if (m_findBar->isVisible())
            updateFindMatches();
    }
    // The two values are equal exactly when the view's read-only state disagrees with the value.
    if (m_textView->isReadOnly() == value.editable)
        m_textView->setReadOnly(!value.editable);
    if (value.focus) {
        // Deferred until the event loop's next turn. The caret goes to the end of the first line,
        // or the end of the text when there is no line feed: "Title\nbody" gives 5.
        QTimer::singleShot(0, this, [this] {
            m_textView->setFocus(Qt::OtherFocusReason);
            const QString& text = m_textView->text();
            const qsizetype lineFeed = text.indexOf(u'\n');
            m_textView->setSelection({lineFeed < 0 ? text.size() : lineFeed, 0});
            Q_EMIT focused();
        });
    }
}

void MarkdownEditor::textDidChange() {
    if (m_isUpdating)
        return;
    m_textView->restyle();
    // Text is stored and announced only while the view still shows the note the value names.
    if (m_noteID == m_value.noteID) {
        m_value.text = m_textView->text();
        Q_EMIT textEdited(m_value.text);
    }
    if (m_findBar->isVisible())
        updateFindMatches();
}

// --- find ---

void MarkdownEditor::showFind() {
    const QString selected = m_textView->textCursor().selectedText();
    // Qt reports line breaks in selectedText as U+2029, so a selection spanning lines opens the
    // bar with an empty query.
    m_findBar->open(selected.contains(QChar::ParagraphSeparator) ? QString() : selected);
}

void MarkdownEditor::updateFindMatches() {
    m_matches = TextFinder::matches(m_textView->text(), m_findBar->query());
    m_textView->setFindMatches(m_matches);
    // The count shown is the 1-based position of the match equal to the current selection, or 0
    // when the selection is no match.
    const auto current = std::find(m_matches.begin(), m_matches.end(), m_textView->selection());
    m_findBar->setMatchCount(current == m_matches.end() ? 0 : int(current - m_matches.begin()) + 1,
                             int(m_matches.size()));
}

void MarkdownEditor::findNext(bool forward) {
    if (!m_findBar->isVisible()) {
        showFind();
        return;
    }
    goToMatch(m_textView->selection(), forward);
}

void MarkdownEditor::goToMatch(TextSelection from, bool forward) {
    const std::optional<std::size_t> next = TextFinder::next(m_matches, from, forward);
    // No next match, as with an empty result, shows 0 of 0 and leaves the selection alone.
    if (!next) {
        m_findBar->setMatchCount(0, 0);
        return;
    }
    m_textView->setSelection(m_matches[*next]);
    m_textView->ensureCursorVisible();
    m_findBar->setMatchCount(int(*next) + 1, int(m_matches.size()));
}

void MarkdownEditor::closeFind() {
    m_matches.clear();
    m_textView->setFindMatches({});
    m_textView->setFocus(Qt::OtherFocusReason);
}

} // namespace kelp
