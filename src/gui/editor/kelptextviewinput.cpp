// KelpTextView's keyboard, mouse and context-menu handling.
#include "kelptextview.h"

#include "editor/safelink.h"
#include "editor/spellchecker.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include <memory>

namespace kelp {
namespace {

// The Format menu's shortcuts (the application menu may bind the same keys; it then calls the same
// slots). Ctrl stands for the Command key.
struct FormatShortcut {
    // Matches only when the event's key equals `key` and its Control, Shift, Alt and Meta state
    // equals `modifiers` exactly, so Ctrl+Shift+K and Ctrl+K reach different commands.
    int key;
    Qt::KeyboardModifiers modifiers;
    FormatCommand command;
};

constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
const Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

// Built once on the first call and shared after that. Each key and modifier pair appears once, so
// at most one entry can match an event.
const std::vector<FormatShortcut>& formatShortcuts() {
    static const std::vector<FormatShortcut> shortcuts{
        {Qt::Key_1, kCtrl, FormatCommand::heading1},       {Qt::Key_2, kCtrl, FormatCommand::heading2},
        {Qt::Key_3, kCtrl, FormatCommand::heading3},       {Qt::Key_B, kCtrl, FormatCommand::bold},
        {Qt::Key_I, kCtrl, FormatCommand::italic},         {Qt::Key_U, kCtrlShift, FormatCommand::strike},
        {Qt::Key_H, kCtrlShift, FormatCommand::highlight}, {Qt::Key_K, kCtrlShift, FormatCommand::code},
        {Qt::Key_K, kCtrl, FormatCommand::link},           {Qt::Key_T, kCtrl, FormatCommand::todo},
        {Qt::Key_L, kCtrlShift, FormatCommand::bullet},
    };
    return shortcuts;
}

// True for keys that put printable characters or a tab into the text without Control or Meta held.
// Alt is not excluded, so characters typed with Alt count as typing. Empty text, as from arrow or
// function keys, gives false. The tab is allowed so that Tab typed outside a list is recorded as
// typing.
bool isTypedText(const QKeyEvent* event) {
    const QString text = event->text();
    if (text.isEmpty() || (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint() || c == u'\t'; });
}

} // namespace

// Other modifiers such as Keypad are masked off before comparing, so Ctrl+1 on the number pad
// still matches heading1. The scan is linear and returns the only match, or nullopt.
std::optional<FormatCommand> KelpTextView::formatCommandFor(const QKeyEvent* event) const {
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    for (const FormatShortcut& shortcut : formatShortcuts()) {
        if (shortcut.key == event->key() && shortcut.modifiers == modifiers)
            return shortcut.command;
    }
    return std::nullopt;
}

// Each branch that returns keeps the key from QTextEdit. Undo and redo run against this view's own
// history, and the find keys become signals. Format shortcuts, Tab and Return are handled before
// the base handler. Only the keys left over reach QTextEdit, with m_pendingKind set for the
// duration of that call and reset to other afterwards.
void KelpTextView::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Undo)) {
        undo();
        return;
    }
    if (event->matches(QKeySequence::Redo)) {
        redo();
        return;
    }
    if (event->matches(QKeySequence::Find)) {
        Q_EMIT findRequested();
        return;
    }
    if (event->matches(QKeySequence::FindNext) || event->matches(QKeySequence::FindPrevious)) {
        Q_EMIT findNextRequested(event->matches(QKeySequence::FindNext));
        return;
    }
    if (const std::optional<FormatCommand> command = formatCommandFor(event)) {
        runFormatCommand(*command);
        return;
    }
    if (handleTabKey(event))
        return;
    // Keypad Enter carries KeypadModifier; removing it lets Enter act like an unmodified Return.
    // Other modifiers, and any Return while read-only, fall through to QTextEdit.
    const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (isReturn && !isReadOnly()) {
        const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
        if (modifiers == Qt::NoModifier) {
            // continueList gives nullopt when the caret's line is no list item; the key then
            // inserts a plain line break below.
            if (const std::optional<TextEdit> edit = EditorCommands::continueList(m_text, selection())) {
                applyEdit(*edit, EditHistory::Kind::typing);
                ensureCursorVisible();
                return;
            }
        }
        if (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier) {
            // A plain line break; Qt would put a line separator (U+2028) into the note for Shift+Return.
            const TextSelection s = selection();
            // The selection is replaced by one line feed with the caret after it. A selection {5,
            // 3} loses characters 5 to 7, and the caret lands at 6.
            applyEdit(TextEdit{s.location, s.length, QStringLiteral("\n"), TextSelection{s.location + 1, 0}},
                      EditHistory::Kind::typing);
            ensureCursorVisible();
            return;
        }
    }
    // Word deletion with Ctrl or Alt is excluded, so it is recorded as a separate step rather than
    // merged with typing.
    const bool isDeletion = (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) &&
                            !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    m_pendingKind = isTypedText(event) || isDeletion ? EditHistory::Kind::typing : EditHistory::Kind::other;
    // Any other key, such as an arrow between two typed runs, splits those runs into two undo
    // steps.
    if (m_pendingKind == EditHistory::Kind::other)
        m_history.breakMerging(); // the caret moves, or something other than typing happens
    QTextEdit::keyPressEvent(event);
    m_pendingKind = EditHistory::Kind::other;
}

// Tab counts only with no modifier. Shift+Tab counts as either Key_Backtab or Tab with Shift
// alone. While read-only, or for any other key, false hands the key back to keyPressEvent.
// shiftListItems gives nullopt when the selection is not on list items.
bool KelpTextView::handleTabKey(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool backtab =
        event->key() == Qt::Key_Backtab || (event->key() == Qt::Key_Tab && modifiers == Qt::ShiftModifier);
    const bool tab = event->key() == Qt::Key_Tab && modifiers == Qt::NoModifier;
    if (isReadOnly() || (!tab && !backtab))
        return false;
    if (const std::optional<TextEdit> edit = EditorCommands::shiftListItems(m_text, selection(), backtab)) {
        applyEdit(*edit, EditHistory::Kind::other);
        ensureCursorVisible();
        return true;
    }
    // Outside a list Tab types a tab; Shift+Tab does nothing, and above all keeps the focus here (the
    // text control would pass it on, and the window would move the focus away from the typing).
    return backtab;
}

// Every press ends undo merging. A plain left click on a checklist box flips it and is swallowed,
// so the caret does not move. A left click with Ctrl, and without Shift or Alt, tries the link at
// that index. Everything else, including other buttons, goes to QTextEdit.
void KelpTextView::mousePressEvent(QMouseEvent* event) {
    m_history.breakMerging(); // typing after a click is a new step
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (event->button() == Qt::LeftButton) {
        const qsizetype index = cursorForPosition(event->position().toPoint()).position();
        const bool plain = !(modifiers & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier));
        if (plain && !isReadOnly() && toggleCheckbox(index)) {
            event->accept();
            return;
        }
        if ((modifiers & Qt::ControlModifier) && !(modifiers & (Qt::ShiftModifier | Qt::AltModifier)) &&
            openLinkAt(index)) {
            event->accept();
            return;
        }
    }
    QTextEdit::mousePressEvent(event);
}

// The base handler runs first so that drag selection keeps working; afterwards only the pointer
// shape and tool tip are set.
void KelpTextView::mouseMoveEvent(QMouseEvent* event) {
    QTextEdit::mouseMoveEvent(event);
    const QTextCursor at = cursorForPosition(event->position().toPoint());
    const TextAttributes* attributes = attributesAt(at.position());
    // The index for insertion lies after the character under the pointer's right half; look at both.
    if (!attributes && at.position() > 0)
        attributes = attributesAt(at.position() - 1);
    const bool hand = attributes && (attributes->pointingHand || !attributes->link.isEmpty());
    viewport()->setCursor(hand ? Qt::PointingHandCursor : Qt::IBeamCursor);
    // Attributes without a link give an empty target, and linkToolTip then returns an empty
    // string, which clears the tip.
    viewport()->setToolTip(attributes ? linkToolTip(attributes->link) : QString());
}

// Static, so it can be used without a view. SafeLink::openable alone decides which of the two
// texts is shown.
QString KelpTextView::linkToolTip(const QString& target) {
    if (target.isEmpty())
        return QString();
    if (SafeLink::openable(target))
        return tr("Ctrl+click to open");
    return tr("This link does not open from Kelp: only web (http, https) and mail (mailto) links do, so "
              "that a link in a note cannot start a program or open a file.");
}

void KelpTextView::contextMenuEvent(QContextMenuEvent* event) {
    // exec blocks until the menu closes; the unique_ptr then deletes the menu, even though it also
    // has this view as parent.
    std::unique_ptr<QMenu> menu(createEditorContextMenu(event->pos()));
    menu->exec(event->globalPos());
}

// The misspelling test includes the word's end, so for a word {4, 5} any index from 4 to 9,
// including the caret just after it, picks that word. The first match wins. Suggestions are cut to
// the first six. They are disabled when read-only, but Add to Dictionary stays enabled.
QMenu* KelpTextView::createEditorContextMenu(QPoint viewportPosition) {
    auto* menu = new QMenu(this);
    const qsizetype at = cursorForPosition(viewportPosition).position();
    const auto misspelled =
        std::find_if(m_misspellings.begin(), m_misspellings.end(),
                     [at](const TextSelection& w) { return at >= w.location && at <= w.end(); });
    if (misspelled != m_misspellings.end() && m_spellChecker) {
        const TextSelection word = *misspelled;
        const QString spelled = m_text.mid(word.location, word.length);
        const QStringList suggestions = m_spellChecker->suggestions(spelled).mid(0, 6);
        for (const QString& suggestion : suggestions) {
            QAction* action = menu->addAction(suggestion);
            action->setEnabled(!isReadOnly());
            // The word and its spelling are captured by value. A replacement uses the default undo
            // kind and puts the caret after the new word: "teh" at 4 replaced by "the" leaves the
            // caret at 7.
            connect(action, &QAction::triggered, this, [this, word, spelled, suggestion] {
                // Only while the word is still there: the text may have changed since the menu opened.
                if (m_text.mid(word.location, word.length) == spelled)
                    applyEdit(TextEdit{word.location, word.length, suggestion,
                                       TextSelection{word.location + suggestion.size(), 0}});
            });
        }
        if (suggestions.isEmpty())
            menu->addAction(tr("No Guesses Found"))->setEnabled(false);
        QAction* learn = menu->addAction(tr("Add to Dictionary"));
        learn->setObjectName(QStringLiteral("actionAddToDictionary"));
        connect(learn, &QAction::triggered, this, [this, spelled] {
            m_spellChecker->addToDictionary(spelled);
            // Checks again at once, so the word's underline goes without waiting for the spelling
            // timer.
            checkSpellingNow();
        });
        menu->addSeparator();
    }
    // Undo and redo consult this view's own history. Cut and Paste also need an editable view,
    // Copy needs only a selection, and Select All is always enabled.
    const bool editable = !isReadOnly();
    const bool selected = textCursor().hasSelection();
    menu->addAction(tr("Undo"), this, &KelpTextView::undo)->setEnabled(editable && canUndo());
    menu->addAction(tr("Redo"), this, &KelpTextView::redo)->setEnabled(editable && canRedo());
    menu->addSeparator();
    menu->addAction(tr("Cut"), this, &QTextEdit::cut)->setEnabled(editable && selected);
    menu->addAction(tr("Copy"), this, &QTextEdit::copy)->setEnabled(selected);
    menu->addAction(tr("Paste"), this, &QTextEdit::paste)->setEnabled(editable && canPaste());
    menu->addSeparator();
    menu->addAction(tr("Select All"), this, &QTextEdit::selectAll);
    return menu;
}

} // namespace kelp
