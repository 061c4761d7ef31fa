#pragma once

#include "editor/editorcommands.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QKeySequence;
class QMenu;
class QMenuBar;

namespace kelp {

class MarkdownEditor;
class NoteStore;

// The menu bar: File, Edit, View, Note, Format and Help, with their shortcuts as this desktop names
// them (the Command key is Ctrl), none of them taken by the input methods of the common desktops.
// Note items act on the selected note and do nothing without one; Format items act on the editor that
// has the keyboard focus and do nothing when none has; Edit items go to whatever has the focus. No
// item is ever disabled. Each item has an object name ("action" + a name in camel case) by which
// tests and tools find it whatever the language.
class AppMenus : public QObject {
    Q_OBJECT
public:
    // What the menus reach outside the store.
    struct Hooks {
        // The note editor that has the keyboard focus, or nullptr.
        std::function<MarkdownEditor*()> focusedEditor;
        // Puts the focus in the search field.
        std::function<void()> focusSearch;
        std::function<void()> openSettings;
        std::function<void()> closeWindow;
        std::function<void()> quit;
        // A sync run now, asked for by a person.
        std::function<void()> syncNow;
        // Shows a note in the notes service by its identifier there. Without it (the notes service
        // has no application here) the menu has no such item.
        std::function<void(const QString& appleID)> showInNotesService;
        // The View menu: focus one column, hide or show the sidebar.
        std::function<void()> focusSidebar;
        std::function<void()> focusList;
        std::function<void()> focusEditor;
        std::function<void()> toggleSidebar;
        // The Help menu.
        std::function<void()> showShortcuts;
        std::function<void()> showAbout;
    };

    // Builds the menus into `bar`, which owns them (and this object).
    AppMenus(NoteStore& store, Hooks hooks, QMenuBar* bar);

    // The menus in menu bar order.
    const QList<QMenu*>& menus() const { return m_menus; }
    // The item with this object name in any menu; nullptr when there is none.
    QAction* action(const QString& objectName) const;

private:
    QMenu* addMenu(QMenuBar* bar, const QString& name, const QString& title);
    QAction* addItem(QMenu* menu, const char* name, const QString& title, const QKeySequence& keys,
                     std::function<void()> act);
    void buildFile(QMenuBar* bar);
    void buildEdit(QMenuBar* bar);
    void buildView(QMenuBar* bar);
    void buildNote(QMenuBar* bar);
    void buildFormat(QMenuBar* bar);
    void buildHelp(QMenuBar* bar);
    // Runs `act` with the selected note's id, when a note is selected.
    void withSelection(const std::function<void(const QString& id)>& act) const;
    void format(FormatCommand command) const;
    // Calls the slot `name` of the widget with the keyboard focus, when it has one.
    static void sendToFocus(const char* name);

    NoteStore& m_store;
    Hooks m_hooks;
    QList<QMenu*> m_menus;
};

} // namespace kelp
