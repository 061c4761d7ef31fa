/*
 * Builds the six menus of the main window's menu bar and wires each item to one of three targets:
 * the note store, the owner's optional callbacks in Hooks, or the widget that has keyboard focus,
 * reached by slot name. Every item goes through addMenu and addItem, which record the menus so
 * that action() can later find any item by its object name.
 */
#include "appmenus.h"

#include "editor/kelptextview.h"
#include "editor/markdowneditor.h"
#include "store/notestore.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace kelp {
namespace {

// The Command key of the shortcuts is Ctrl here. Chords that the input methods of GNOME and KDE take
// for themselves are avoided: Ctrl+Shift+U (Unicode input) and Ctrl+Shift+E (emoji) in IBus, and
// Ctrl+Alt+A, which KWin gives to the window demanding attention.
QKeySequence ctrl(Qt::Key key) {
    return QKeySequence(Qt::CTRL | key);
}

QKeySequence ctrlShift(Qt::Key key) {
    return QKeySequence(Qt::CTRL | Qt::SHIFT | key);
}

QKeySequence alt(Qt::Key key) {
    return QKeySequence(Qt::ALT | key);
}

} // namespace

// The build order is the order of the menus on the bar. With the bar as QObject parent, deleting
// the bar deletes AppMenus and, with it, the connections of every item.
AppMenus::AppMenus(NoteStore& store, Hooks hooks, QMenuBar* bar)
    : QObject(bar), m_store(store), m_hooks(std::move(hooks)) {
    buildFile(bar);
    buildEdit(bar);
    buildView(bar);
    buildNote(bar);
    buildFormat(bar);
    buildHelp(bar);
}

// Every menu must be made here, or action() cannot see its items.
QMenu* AppMenus::addMenu(QMenuBar* bar, const QString& name, const QString& title) {
    QMenu* menu = bar->addMenu(title);
    menu->setObjectName(name);
    // Menus are windows of their own: they take the main window's theme only when asked to.
    menu->setAttribute(Qt::WA_WindowPropagation);
    m_menus.append(menu);
    return menu;
}

// The callback is taken by value, so a hook is copied when its item is built: assigning to m_hooks
// afterwards changes no item. An empty hook gives an item that shows and does nothing, which the
// check in the lambda allows. The connection ends when AppMenus is destroyed.
QAction* AppMenus::addItem(QMenu* menu, const char* name, const QString& title, const QKeySequence& shortcut,
                           std::function<void()> act) {
    QAction* item = menu->addAction(title);
    item->setObjectName(QLatin1String(name));
    item->setShortcut(shortcut);
    connect(item, &QAction::triggered, this, [act = std::move(act)] {
        if (act)
            act();
    });
    return item;
}

// Searches the menus linearly in build order, looking only at their direct actions. Returns
// nullptr for a name never added, such as actionOpenInNotesService when that hook was missing.
QAction* AppMenus::action(const QString& objectName) const {
    for (const QMenu* menu : m_menus) {
        for (QAction* item : menu->actions()) {
            if (item->objectName() == objectName)
                return item;
        }
    }
    return nullptr;
}

void AppMenus::buildFile(QMenuBar* bar) {
    QMenu* file = addMenu(bar, QStringLiteral("menuFile"), tr("&File"));
    addItem(file, "actionNewNote", tr("New Note"), ctrl(Qt::Key_N), [this] { m_store.newNote(); });
    file->addSeparator();
    addItem(file, "actionSettings", tr("Settings…"), ctrl(Qt::Key_Comma), m_hooks.openSettings);
    file->addSeparator();
    addItem(file, "actionCloseWindow", tr("Close Window"), QKeySequence(QKeySequence::Close),
            m_hooks.closeWindow);
    QAction* quit = addItem(file, "actionQuit", tr("Quit"), ctrl(Qt::Key_Q), m_hooks.quit);
    // QuitRole lets Qt move the item into the application menu on macOS.
    quit->setMenuRole(QAction::QuitRole);
}

void AppMenus::buildEdit(QMenuBar* bar) {
    QMenu* edit = addMenu(bar, QStringLiteral("menuEdit"), tr("&Edit"));
    // Edit commands hold no state: sendToFocus forwards each one by slot name to whichever widget
    // has focus when triggered, so the same items serve plain text fields and the editor.
    addItem(edit, "actionUndo", tr("Undo"), QKeySequence(QKeySequence::Undo), [] { sendToFocus("undo"); });
    addItem(edit, "actionRedo", tr("Redo"), QKeySequence(QKeySequence::Redo), [] { sendToFocus("redo"); });
    edit->addSeparator();
    addItem(edit, "actionCut", tr("Cut"), QKeySequence(QKeySequence::Cut), [] { sendToFocus("cut"); });
    addItem(edit, "actionCopy", tr("Copy"), QKeySequence(QKeySequence::Copy), [] { sendToFocus("copy"); });
    addItem(edit, "actionPaste", tr("Paste"), QKeySequence(QKeySequence::Paste),
            [] { sendToFocus("paste"); });
    addItem(edit, "actionSelectAll", tr("Select All"), QKeySequence(QKeySequence::SelectAll),
            [] { sendToFocus("selectAll"); });
    edit->addSeparator();
    // In a note, its find bar; elsewhere, the search of all notes.
    addItem(edit, "actionFind", tr("Find…"), QKeySequence(QKeySequence::Find), [this] {
        // With no focusedEditor hook, or no editor focused, Find falls back to the notes search.
        // With neither hook, it does nothing.
        if (MarkdownEditor* editor = m_hooks.focusedEditor ? m_hooks.focusedEditor() : nullptr)
            editor->showFind();
        else if (m_hooks.focusSearch)
            m_hooks.focusSearch();
    });
}

void AppMenus::buildView(QMenuBar* bar) {
    QMenu* view = addMenu(bar, QStringLiteral("menuView"), tr("&View"));
    addItem(view, "actionFocusSidebar", tr("Go to Sidebar"), alt(Qt::Key_1), m_hooks.focusSidebar);
    addItem(view, "actionFocusList", tr("Go to Note List"), alt(Qt::Key_2), m_hooks.focusList);
    addItem(view, "actionFocusEditor", tr("Go to Editor"), alt(Qt::Key_3), m_hooks.focusEditor);
    // Unlike Find, this always goes to the notes search, even from inside a note.
    addItem(view, "actionSearch", tr("Search Notes"), ctrlShift(Qt::Key_F), m_hooks.focusSearch);
    view->addSeparator();
    addItem(view, "actionToggleSidebar", tr("Hide or Show Sidebar"), QKeySequence(Qt::Key_F9),
            m_hooks.toggleSidebar);
}

void AppMenus::buildNote(QMenuBar* bar) {
    QMenu* note = addMenu(bar, QStringLiteral("menuNote"), tr("&Note"));
    // Each note command applies only to the store's selected note and does nothing when none is
    // selected.
    addItem(note, "actionTogglePin", tr("Pin / Unpin"), ctrlShift(Qt::Key_P),
            [this] { withSelection([this](const QString& id) { m_store.togglePin(id); }); });
    addItem(note, "actionToggleArchive", tr("Archive / Unarchive"), ctrlShift(Qt::Key_A),
            [this] { withSelection([this](const QString& id) { m_store.toggleArchive(id); }); });
    addItem(note, "actionMoveToTrash", tr("Move to Trash"), ctrlShift(Qt::Key_Backspace),
            [this] { withSelection([this](const QString& id) { m_store.trash(id); }); });
    note->addSeparator();
    // The item exists only when this hook was set at construction. It does nothing for a selected
    // note without an appleID.
    if (m_hooks.showInNotesService) {
        addItem(note, "actionOpenInNotesService", tr("Open in Apple Notes"), ctrlShift(Qt::Key_O), [this] {
            const std::optional<Note> selected = m_store.selectedNote();
            if (selected && selected->appleID)
                m_hooks.showInNotesService(*selected->appleID);
        });
    }
    addItem(note, "actionCopyMarkdown", tr("Copy Markdown"), ctrlShift(Qt::Key_C),
            [this] { m_store.copyMarkdown(); });
    addItem(note, "actionExportMarkdown", tr("Export as Markdown…"), ctrlShift(Qt::Key_S),
            [this] { m_store.exportSelected(); });
    note->addSeparator();
    addItem(note, "actionSyncNow", tr("Sync with Apple Notes"), ctrl(Qt::Key_R), [this] {
        if (m_hooks.syncNow)
            m_hooks.syncNow();
    });
}

void AppMenus::buildFormat(QMenuBar* bar) {
    QMenu* menu = addMenu(bar, QStringLiteral("menuFormat"), tr("F&ormat"));
    struct Item {
        const char* name;
        const char* title;
        QKeySequence keys;
        FormatCommand command;
    };
    // Titles are only marked here; tr() translates them as each item is built, so they are looked
    // up in AppMenus' context. Each inner list becomes a block of items between separators.
    const std::initializer_list<std::initializer_list<Item>> groups{
        {{"actionHeading1", QT_TR_NOOP("Heading 1"), ctrl(Qt::Key_1), FormatCommand::heading1},
         {"actionHeading2", QT_TR_NOOP("Heading 2"), ctrl(Qt::Key_2), FormatCommand::heading2},
         {"actionHeading3", QT_TR_NOOP("Heading 3"), ctrl(Qt::Key_3), FormatCommand::heading3}},
        {{"actionBold", QT_TR_NOOP("Bold"), ctrl(Qt::Key_B), FormatCommand::bold},
         {"actionItalic", QT_TR_NOOP("Italic"), ctrl(Qt::Key_I), FormatCommand::italic},
         {"actionStrikethrough", QT_TR_NOOP("Strikethrough"), ctrlShift(Qt::Key_X), FormatCommand::strike},
         {"actionHighlight", QT_TR_NOOP("Highlight"), ctrlShift(Qt::Key_H), FormatCommand::highlight},
         {"actionInlineCode", QT_TR_NOOP("Inline Code"), ctrlShift(Qt::Key_K), FormatCommand::code},
         {"actionLink", QT_TR_NOOP("Link"), ctrl(Qt::Key_K), FormatCommand::link}},
        {{"actionTodo", QT_TR_NOOP("Todo"), ctrl(Qt::Key_T), FormatCommand::todo},
         {"actionBulletedList", QT_TR_NOOP("Bulleted List"), ctrlShift(Qt::Key_L), FormatCommand::bullet}},
    };
    // first puts separators between groups, never before the first one.
    bool first = true;
    for (const auto& group : groups) {
        if (!first)
            menu->addSeparator();
        first = false;
        for (const Item& item : group)
            addItem(menu, item.name, tr(item.title), item.keys,
                    [this, command = item.command] { format(command); });
    }
}

void AppMenus::buildHelp(QMenuBar* bar) {
    QMenu* help = addMenu(bar, QStringLiteral("menuHelp"), tr("&Help"));
    addItem(help, "actionKeyboardShortcuts", tr("Keyboard Shortcuts"),
            QKeySequence(Qt::CTRL | Qt::Key_Question), m_hooks.showShortcuts);
    // An empty QKeySequence leaves About without a shortcut. AboutRole lets Qt place it in the
    // macOS application menu.
    QAction* about = addItem(help, "actionAbout", tr("About Kelp"), QKeySequence(), m_hooks.showAbout);
    about->setMenuRole(QAction::AboutRole);
}

void AppMenus::withSelection(const std::function<void(const QString& id)>& act) const {
    if (const std::optional<QString> id = m_store.selectedNoteID())
        act(*id);
}

// Format commands reach only a focused MarkdownEditor's text view. With the focus elsewhere, or no
// hook, the item does nothing.
void AppMenus::format(FormatCommand command) const {
    if (MarkdownEditor* editor = m_hooks.focusedEditor ? m_hooks.focusedEditor() : nullptr)
        editor->textView()->runFormatCommand(command);
}

void AppMenus::sendToFocus(const char* name) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return;
    // The slot is looked up by its signature with no arguments; for example, "selectAll" gives
    // "selectAll()". A focused widget without such a slot is skipped, so the command is simply
    // ignored there.
    const QByteArray signature = QByteArray(name) + "()";
    if (focus->metaObject()->indexOfSlot(signature.constData()) >= 0)
        QMetaObject::invokeMethod(focus, name);
}

} // namespace kelp
