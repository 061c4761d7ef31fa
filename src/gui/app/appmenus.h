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

// The menu bar: File, Edit, Note and Format, with their shortcuts as this desktop names them (the
// Command key is Ctrl). Note items act on the selected note and do nothing without one; Format items
// act on the editor that has the keyboard focus and do nothing when none has; Edit items go to
// whatever has the focus. No item is ever disabled.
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
        // Shows a note in the notes service by its identifier there.
        std::function<void(const QString& appleID)> showInNotesService;
    };

    // Builds the menus into `bar`, which owns them (and this object).
    AppMenus(NoteStore& store, Hooks hooks, QMenuBar* bar);

    // The menus in menu bar order.
    const QList<QMenu*>& menus() const { return m_menus; }
    // The item with this title in any menu; nullptr when there is none.
    QAction* action(const QString& title) const;

private:
    QMenu* addMenu(QMenuBar* bar, const QString& title);
    QAction* addItem(QMenu* menu, const QString& title, const QKeySequence& keys, std::function<void()> act);
    void buildFile(QMenuBar* bar);
    void buildEdit(QMenuBar* bar);
    void buildNote(QMenuBar* bar);
    void buildFormat(QMenuBar* bar);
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
