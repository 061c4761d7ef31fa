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

// The Command key of the shortcuts is Ctrl here; Control-Command becomes Ctrl+Alt, a chord the
// common desktops leave to applications.
QKeySequence ctrl(Qt::Key key) {
    return QKeySequence(Qt::CTRL | key);
}

QKeySequence ctrlShift(Qt::Key key) {
    return QKeySequence(Qt::CTRL | Qt::SHIFT | key);
}

} // namespace

AppMenus::AppMenus(NoteStore& store, Hooks hooks, QMenuBar* bar)
    : QObject(bar), m_store(store), m_hooks(std::move(hooks)) {
    buildFile(bar);
    buildEdit(bar);
    buildNote(bar);
    buildFormat(bar);
}

QMenu* AppMenus::addMenu(QMenuBar* bar, const QString& title) {
    QMenu* menu = bar->addMenu(title);
    m_menus.append(menu);
    return menu;
}

QAction* AppMenus::addItem(QMenu* menu, const QString& title, const QKeySequence& shortcut,
                           std::function<void()> act) {
    QAction* item = menu->addAction(title);
    item->setShortcut(shortcut);
    connect(item, &QAction::triggered, this, [act = std::move(act)] {
        if (act)
            act();
    });
    return item;
}

QAction* AppMenus::action(const QString& title) const {
    for (const QMenu* menu : m_menus) {
        for (QAction* item : menu->actions()) {
            if (item->text() == title)
                return item;
        }
    }
    return nullptr;
}

void AppMenus::buildFile(QMenuBar* bar) {
    QMenu* file = addMenu(bar, QStringLiteral("&File"));
    addItem(file, QStringLiteral("New Note"), ctrl(Qt::Key_N), [this] { m_store.newNote(); });
    file->addSeparator();
    addItem(file, QStringLiteral("Settings…"), ctrl(Qt::Key_Comma), m_hooks.openSettings);
    file->addSeparator();
    addItem(file, QStringLiteral("Close Window"), QKeySequence(QKeySequence::Close), m_hooks.closeWindow);
    QAction* quit = addItem(file, QStringLiteral("Quit"), ctrl(Qt::Key_Q), m_hooks.quit);
    quit->setMenuRole(QAction::QuitRole);
}

void AppMenus::buildEdit(QMenuBar* bar) {
    QMenu* edit = addMenu(bar, QStringLiteral("&Edit"));
    addItem(edit, QStringLiteral("Undo"), QKeySequence(QKeySequence::Undo), [] { sendToFocus("undo"); });
    addItem(edit, QStringLiteral("Redo"), QKeySequence(QKeySequence::Redo), [] { sendToFocus("redo"); });
    edit->addSeparator();
    addItem(edit, QStringLiteral("Cut"), QKeySequence(QKeySequence::Cut), [] { sendToFocus("cut"); });
    addItem(edit, QStringLiteral("Copy"), QKeySequence(QKeySequence::Copy), [] { sendToFocus("copy"); });
    addItem(edit, QStringLiteral("Paste"), QKeySequence(QKeySequence::Paste), [] { sendToFocus("paste"); });
    addItem(edit, QStringLiteral("Select All"), QKeySequence(QKeySequence::SelectAll),
            [] { sendToFocus("selectAll"); });
    edit->addSeparator();
    // In a note, its find bar; elsewhere, the search of all notes.
    addItem(edit, QStringLiteral("Find…"), QKeySequence(QKeySequence::Find), [this] {
        if (MarkdownEditor* editor = m_hooks.focusedEditor ? m_hooks.focusedEditor() : nullptr)
            editor->showFind();
        else if (m_hooks.focusSearch)
            m_hooks.focusSearch();
    });
}

void AppMenus::buildNote(QMenuBar* bar) {
    QMenu* note = addMenu(bar, QStringLiteral("&Note"));
    addItem(note, QStringLiteral("Pin / Unpin"), ctrlShift(Qt::Key_P),
            [this] { withSelection([this](const QString& id) { m_store.togglePin(id); }); });
    addItem(note, QStringLiteral("Archive / Unarchive"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_A),
            [this] { withSelection([this](const QString& id) { m_store.toggleArchive(id); }); });
    addItem(note, QStringLiteral("Move to Trash"), ctrlShift(Qt::Key_Backspace),
            [this] { withSelection([this](const QString& id) { m_store.trash(id); }); });
    note->addSeparator();
    addItem(note, QStringLiteral("Open in Apple Notes"), ctrlShift(Qt::Key_O), [this] {
        const std::optional<Note> selected = m_store.selectedNote();
        if (selected && selected->appleID && m_hooks.showInNotesService)
            m_hooks.showInNotesService(*selected->appleID);
    });
    addItem(note, QStringLiteral("Copy Markdown"), ctrlShift(Qt::Key_C), [this] { m_store.copyMarkdown(); });
    addItem(note, QStringLiteral("Export as Markdown…"), ctrlShift(Qt::Key_E),
            [this] { m_store.exportSelected(); });
    note->addSeparator();
    addItem(note, QStringLiteral("Sync with Apple Notes"), ctrl(Qt::Key_R),
            [this] {
                if (m_hooks.syncNow)
                    m_hooks.syncNow();
            });
}

void AppMenus::buildFormat(QMenuBar* bar) {
    QMenu* menu = addMenu(bar, QStringLiteral("F&ormat"));
    struct Item {
        const char16_t* title;
        QKeySequence keys;
        FormatCommand command;
    };
    const std::initializer_list<std::initializer_list<Item>> groups{
        {{u"Heading 1", ctrl(Qt::Key_1), FormatCommand::heading1},
         {u"Heading 2", ctrl(Qt::Key_2), FormatCommand::heading2},
         {u"Heading 3", ctrl(Qt::Key_3), FormatCommand::heading3}},
        {{u"Bold", ctrl(Qt::Key_B), FormatCommand::bold},
         {u"Italic", ctrl(Qt::Key_I), FormatCommand::italic},
         {u"Strikethrough", ctrlShift(Qt::Key_U), FormatCommand::strike},
         {u"Highlight", ctrlShift(Qt::Key_H), FormatCommand::highlight},
         {u"Inline Code", ctrlShift(Qt::Key_K), FormatCommand::code},
         {u"Link", ctrl(Qt::Key_K), FormatCommand::link}},
        {{u"Todo", ctrl(Qt::Key_T), FormatCommand::todo},
         {u"Bulleted List", ctrlShift(Qt::Key_L), FormatCommand::bullet}},
    };
    bool first = true;
    for (const auto& group : groups) {
        if (!first)
            menu->addSeparator();
        first = false;
        for (const Item& item : group)
            addItem(menu, QString::fromUtf16(item.title), item.keys,
                    [this, command = item.command] { format(command); });
    }
}

void AppMenus::withSelection(const std::function<void(const QString& id)>& act) const {
    if (const std::optional<QString> id = m_store.selectedNoteID())
        act(*id);
}

void AppMenus::format(FormatCommand command) const {
    if (MarkdownEditor* editor = m_hooks.focusedEditor ? m_hooks.focusedEditor() : nullptr)
        editor->textView()->runFormatCommand(command);
}

void AppMenus::sendToFocus(const char* name) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return;
    const QByteArray signature = QByteArray(name) + "()";
    if (focus->metaObject()->indexOfSlot(signature.constData()) >= 0)
        QMetaObject::invokeMethod(focus, name);
}

} // namespace kelp
