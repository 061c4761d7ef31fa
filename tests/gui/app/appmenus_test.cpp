/*
 * GUI tests of AppMenus over a settings test store. MenusFixture fills the hooks with recorders
 * (shown ids, settings count, a forwarding sync) and puts a MarkdownEditor in a main window. The
 * tests check menu names, titles and shortcuts, and shortcut clashes with the desktop. They check
 * that note items act on the selected note and do nothing with no selection. They check that
 * format items change only a focused editor and that editor shortcut keys format exactly once.
 */
#include "appmenus.h"
#include "editor/editorcommands.h"
#include "editor/kelptextview.h"
#include "editor/markdowneditor.h"
#include "settingsfixture.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

namespace kelp {
namespace {

// A menu as text: each item as "Title\tShortcut", separators as "-".
QStringList describe(const QMenu* menu) {
    // PortableText gives the same shortcut text on every platform. An item without a shortcut ends
    // in a bare tab, as in "About Kelp\t".
    QStringList items;
    for (const QAction* item : menu->actions())
        items.append(item->isSeparator()
                         ? QStringLiteral("-")
                         : item->text() + u'\t' + item->shortcut().toString(QKeySequence::PortableText));
    return items;
}

struct MenusFixture {
    // `notesApplication`: the notes service has an application to show a note in.
    explicit MenusFixture(bool syncEnabled = false, bool notesApplication = true) : store(syncEnabled) {
        // Format items depend on this: without focus in the text view they get no editor.
        hooks.focusedEditor = [this] { return editor.textView()->hasFocus() ? &editor : nullptr; };
        if (notesApplication)
            hooks.showInNotesService = [this](const QString& id) { shown.append(id); };
        hooks.openSettings = [this] { ++settingsOpened; };
        hooks.syncNow = [this] { store.sync->syncNow(true); };
        // The hooks are filled before AppMenus is built from them.
        menus = new AppMenus(*store.store, hooks, window.menuBar());
        // The editor is a member, not heap-allocated, so the destructor unparents it before the
        // window's teardown can reach it.
        editor.setParent(&window);
        window.setCentralWidget(&editor);
    }
    ~MenusFixture() { editor.setParent(nullptr); }

    void trigger(const char* name) {
        // Items are found by object name; a missing one fails the test and skips the trigger.
        QAction* item = menus->action(QString::fromUtf8(name));
        ASSERT_NE(item, nullptr) << name;
        item->trigger();
    }
    // Shows `text` in the editor with the selection `[start, start + length)` and focuses it.
    void edit(const QString& text, qsizetype start, qsizetype length) {
        // Shortcuts and the focusedEditor hook both need real focus, so this waits up to 5 seconds
        // for the window to be active and the text view focused.
        window.show();
        MarkdownEditor::Value value;
        value.text = text;
        value.noteID = QStringLiteral("N");
        editor.update(value);
        editor.textView()->setSelection(TextSelection{start, length});
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        editor.textView()->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor.textView()->hasFocus(); }, 5000));
    }

    // The store is declared before the menus that are built over it.
    test::SettingsViewFixture store;
    QMainWindow window;
    MarkdownEditor editor;
    AppMenus::Hooks hooks;
    AppMenus* menus = nullptr;
    QStringList shown;
    int settingsOpened = 0;
};

TEST(AppMenus, MenusItemsAndShortcutsAsTheDesktopNamesThem) {
    MenusFixture f(false, false);
    const QList<QMenu*>& menus = f.menus->menus();
    QStringList names;
    for (const QMenu* menu : menus)
        names.append(menu->objectName());
    // The menus come in a fixed order, so menus[3] is Note and menus[4] is Format in the checks
    // below.
    EXPECT_EQ(names, (QStringList{QStringLiteral("menuFile"), QStringLiteral("menuEdit"),
                                  QStringLiteral("menuView"), QStringLiteral("menuNote"),
                                  QStringLiteral("menuFormat"), QStringLiteral("menuHelp")}));
    EXPECT_EQ(describe(menus[0]).first(), QStringLiteral("New Note\tCtrl+N"));
    EXPECT_TRUE(describe(menus[0]).contains(QStringLiteral("Settings…\tCtrl+,")));
    EXPECT_EQ(
        describe(menus[2]),
        (QStringList{QStringLiteral("Go to Sidebar\tAlt+1"), QStringLiteral("Go to Note List\tAlt+2"),
                     QStringLiteral("Go to Editor\tAlt+3"), QStringLiteral("Search Notes\tCtrl+Shift+F"),
                     QStringLiteral("-"), QStringLiteral("Hide or Show Sidebar\tF9")}));
    // The notes service has no application to open here: the menu does not offer one.
    EXPECT_EQ(describe(menus[3]),
              (QStringList{QStringLiteral("Pin / Unpin\tCtrl+Shift+P"),
                           QStringLiteral("Archive / Unarchive\tCtrl+Shift+A"),
                           QStringLiteral("Move to Trash\tCtrl+Shift+Backspace"), QStringLiteral("-"),
                           QStringLiteral("Copy Markdown\tCtrl+Shift+C"),
                           QStringLiteral("Export as Markdown…\tCtrl+Shift+S"), QStringLiteral("-"),
                           QStringLiteral("Sync with Apple Notes\tCtrl+R")}));
    EXPECT_EQ(
        describe(menus[4]),
        (QStringList{QStringLiteral("Heading 1\tCtrl+1"), QStringLiteral("Heading 2\tCtrl+2"),
                     QStringLiteral("Heading 3\tCtrl+3"), QStringLiteral("-"), QStringLiteral("Bold\tCtrl+B"),
                     QStringLiteral("Italic\tCtrl+I"), QStringLiteral("Strikethrough\tCtrl+Shift+X"),
                     QStringLiteral("Highlight\tCtrl+Shift+H"), QStringLiteral("Inline Code\tCtrl+Shift+K"),
                     QStringLiteral("Link\tCtrl+K"), QStringLiteral("-"), QStringLiteral("Todo\tCtrl+T"),
                     QStringLiteral("Bulleted List\tCtrl+Shift+L")}));
    EXPECT_EQ(describe(menus[5]),
              (QStringList{QStringLiteral("Keyboard Shortcuts\tCtrl+?"), QStringLiteral("About Kelp\t")}));
    // Every item is enabled even though no note is selected.
    for (const QMenu* menu : menus) {
        for (const QAction* item : menu->actions())
            EXPECT_TRUE(item->isEnabled()) << item->text().toStdString();
    }
    // Where the notes service has an application, the Note menu offers to open the note in it.
    MenusFixture withApplication;
    const QAction* open = withApplication.menus->action(QStringLiteral("actionOpenInNotesService"));
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+O")));
}

// Besides avoiding taken keys, each shortcut must be unique, and its item must have an "action…"
// object name so trigger() can find it.
TEST(AppMenus, NoShortcutIsOneTheDesktopOrTheInputMethodTakes) {
    MenusFixture f;
    // IBus: Unicode input, emoji (two versions); KWin: the window demanding attention; GNOME and KDE:
    // the input source switch, the terminal and the session.
    const QStringList taken{
        QStringLiteral("Ctrl+Shift+U"), QStringLiteral("Ctrl+Shift+E"), QStringLiteral("Ctrl+."),
        QStringLiteral("Ctrl+;"),       QStringLiteral("Ctrl+Alt+A"),   QStringLiteral("Ctrl+Space"),
        QStringLiteral("Ctrl+Alt+T"),   QStringLiteral("Ctrl+Alt+Del"), QStringLiteral("Ctrl+Alt+L")};
    QStringList seen;
    for (const QMenu* menu : f.menus->menus()) {
        for (const QAction* item : menu->actions()) {
            // Compared as PortableText strings, such as "Ctrl+Shift+U".
            const QString keys = item->shortcut().toString(QKeySequence::PortableText);
            if (keys.isEmpty())
                continue;
            EXPECT_FALSE(taken.contains(keys))
                << item->objectName().toStdString() << " " << keys.toStdString();
            EXPECT_FALSE(seen.contains(keys)) << "twice: " << keys.toStdString();
            seen.append(keys);
            EXPECT_TRUE(item->objectName().startsWith(QStringLiteral("action"))) << keys.toStdString();
        }
    }
}

TEST(AppMenus, NoteItemsActOnTheSelectedNote) {
    MenusFixture f;
    const QString id = f.store.addNote(QStringLiteral("# Errands"));
    // addNote leaves the new note selected, which the first items rely on.
    ASSERT_EQ(f.store.store->selectedNoteID(), id);
    f.trigger("actionTogglePin");
    EXPECT_TRUE(f.store.store->note(id)->pinned);
    f.trigger("actionToggleArchive");
    EXPECT_TRUE(f.store.store->note(id)->archived);
    // The note is selected again explicitly, so each item acts on the same note whatever the
    // previous one did to the selection.
    f.store.store->setSelectedNoteID(id);
    f.trigger("actionMoveToTrash");
    EXPECT_TRUE(f.store.store->note(id)->trashed);

    f.store.store->setSelectedNoteID(id);
    f.trigger("actionCopyMarkdown");
    // The fake platform records the clipboard and the names offered by the save dialog; the export
    // name is the title plus ".md".
    EXPECT_EQ(f.store.platform.clipboard, QStringLiteral("# Errands"));
    f.trigger("actionExportMarkdown");
    EXPECT_EQ(f.store.platform.saveDialogNames, QStringList{QStringLiteral("Errands.md")});
    f.trigger("actionOpenInNotesService"); // never synced: nothing to show
    EXPECT_TRUE(f.shown.isEmpty());
    // The appleID is set directly on the sync copy at the note's index, standing in for a finished
    // sync.
    f.store.store->notesForSync()[std::size_t(*f.store.store->index(id))].appleID =
        QStringLiteral("x-note-7");
    f.trigger("actionOpenInNotesService");
    EXPECT_EQ(f.shown, QStringList{QStringLiteral("x-note-7")});

    f.trigger("actionSyncNow"); // runs although sync is off
    // The store fixture counts batches sent; waits up to 5 seconds for one.
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.store.batches > 0; }, 5000));
    f.trigger("actionSettings");
    EXPECT_EQ(f.settingsOpened, 1);
}

TEST(AppMenus, NoteShortcutsWorkWhileTypingInTheEditor) {
    MenusFixture f;
    const QString id = f.store.addNote(QStringLiteral("# Errands"));
    f.edit(QStringLiteral("# Errands"), 2, 0);
    // With the text view focused, the note shortcuts still reach the menu actions.
    QTest::keyClick(f.editor.textView(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(f.store.store->note(id)->pinned);
    QTest::keyClick(f.editor.textView(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(f.store.platform.clipboard, QStringLiteral("# Errands"));
    QTest::keyClick(f.editor.textView(), Qt::Key_Backspace, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(f.store.store->note(id)->trashed);
    EXPECT_EQ(f.editor.textView()->text(), QStringLiteral("# Errands")); // the editor itself saw none of it
}

TEST(AppMenus, NoteItemsWithNothingSelectedDoNothing) {
    MenusFixture f;
    f.store.addNote(QStringLiteral("# One"));
    // Flushed first, so any dirty id seen afterwards comes from the items triggered below.
    f.store.store->flush();
    f.store.store->setSelectedNoteID(std::nullopt);
    const std::vector<Note> before = f.store.store->notes();
    for (const char* name :
         {"actionTogglePin", "actionToggleArchive", "actionMoveToTrash", "actionOpenInNotesService"})
        f.trigger(name);
    EXPECT_EQ(f.store.store->notes(), before);
    EXPECT_TRUE(f.store.store->dirtyIDs().isEmpty());
    EXPECT_TRUE(f.shown.isEmpty());
}

// `title` is the item's object name, used both to trigger it and to name the test.
struct FormatCase {
    const char* title;
    FormatCommand command;
};

// Test names and failure messages show the case, not its bytes.
void PrintTo(const FormatCase& c, std::ostream* out) {
    *out << c.title;
}

class FormatItem : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatItem, ActsOnTheFocusedEditorOnly) {
    const FormatCase& c = GetParam();
    MenusFixture f;
    const QString text = QStringLiteral("plain words here");
    // In "plain words here", location 6 and length 5 select "words".
    const TextSelection selection{6, 5};
    f.edit(text, selection.location, selection.length);
    // The expected text comes from EditorCommands::format on the same text and selection, applied
    // as one replacement.
    const TextEdit expected = EditorCommands::format(c.command, text, selection);
    QString formatted = text;
    formatted.replace(expected.start, expected.length, expected.replacement);

    f.trigger(c.title);
    EXPECT_EQ(f.editor.textView()->text(), formatted);

    // Without an editor in focus the item does nothing.
    f.editor.textView()->loadText(text);
    f.editor.textView()->clearFocus();
    f.window.menuBar()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.editor.textView()->hasFocus(); }, 5000));
    f.trigger(c.title);
    EXPECT_EQ(f.editor.textView()->text(), text);
}

INSTANTIATE_TEST_SUITE_P(Format, FormatItem,
                         ::testing::Values(FormatCase{"actionHeading1", FormatCommand::heading1},
                                           FormatCase{"actionHeading2", FormatCommand::heading2},
                                           FormatCase{"actionHeading3", FormatCommand::heading3},
                                           FormatCase{"actionBold", FormatCommand::bold},
                                           FormatCase{"actionItalic", FormatCommand::italic},
                                           FormatCase{"actionStrikethrough", FormatCommand::strike},
                                           FormatCase{"actionHighlight", FormatCommand::highlight},
                                           FormatCase{"actionInlineCode", FormatCommand::code},
                                           FormatCase{"actionLink", FormatCommand::link},
                                           FormatCase{"actionTodo", FormatCommand::todo},
                                           FormatCase{"actionBulletedList", FormatCommand::bullet}),
                         [](const auto& param) {
                             // substr(6) drops the six letters of "action", so "actionBold" names
                             // the case "Bold".
                             return std::string(param.param.title).substr(6); // without "action"
                         });

// Each key gets a fresh fixture. If both the editor and the menu handled a key, the text would be
// formatted twice and differ from the single edit. Ctrl+K and Ctrl+Shift+K must reach different
// commands.
TEST(AppMenus, ShortcutKeysInTheEditorFormatOnce) {
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        FormatCommand command;
    };
    const QString text = QStringLiteral("plain words here");
    const TextSelection selection{6, 5};
    for (const Key& k : {Key{Qt::Key_K, Qt::ControlModifier, FormatCommand::link},
                         Key{Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier, FormatCommand::code},
                         Key{Qt::Key_B, Qt::ControlModifier, FormatCommand::bold},
                         Key{Qt::Key_T, Qt::ControlModifier, FormatCommand::todo}}) {
        MenusFixture f;
        f.edit(text, selection.location, selection.length);
        const TextEdit once = EditorCommands::format(k.command, text, selection);
        QTest::keyClick(f.editor.textView(), k.key, k.modifiers);
        EXPECT_EQ(f.editor.textView()->text(),
                  QString(text).replace(once.start, once.length, once.replacement))
            << int(k.command);
    }
}

} // namespace
} // namespace kelp
