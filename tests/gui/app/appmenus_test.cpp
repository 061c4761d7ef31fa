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
    QStringList items;
    for (const QAction* item : menu->actions())
        items.append(item->isSeparator()
                         ? QStringLiteral("-")
                         : item->text() + u'\t' + item->shortcut().toString(QKeySequence::PortableText));
    return items;
}

struct MenusFixture {
    explicit MenusFixture(bool syncEnabled = false) : store(syncEnabled) {
        hooks.focusedEditor = [this] { return editor.textView()->hasFocus() ? &editor : nullptr; };
        hooks.showInNotesService = [this](const QString& id) { shown.append(id); };
        hooks.openSettings = [this] { ++settingsOpened; };
        hooks.syncNow = [this] { store.sync->syncNow(true); };
        menus = new AppMenus(*store.store, hooks, window.menuBar());
        editor.setParent(&window);
        window.setCentralWidget(&editor);
    }
    ~MenusFixture() { editor.setParent(nullptr); }

    void trigger(const char* title) {
        QAction* item = menus->action(QString::fromUtf8(title));
        ASSERT_NE(item, nullptr) << title;
        item->trigger();
    }
    // Shows `text` in the editor with the selection `[start, start + length)` and focuses it.
    void edit(const QString& text, qsizetype start, qsizetype length) {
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

    test::SettingsViewFixture store;
    QMainWindow window;
    MarkdownEditor editor;
    AppMenus::Hooks hooks;
    AppMenus* menus = nullptr;
    QStringList shown;
    int settingsOpened = 0;
};

TEST(AppMenus, MenusItemsAndShortcutsAsTheDesktopNamesThem) {
    MenusFixture f;
    const QList<QMenu*>& menus = f.menus->menus();
    ASSERT_EQ(menus.size(), 4);
    QStringList titles;
    for (const QMenu* menu : menus)
        titles.append(menu->title().remove(u'&'));
    EXPECT_EQ(titles, (QStringList{QStringLiteral("File"), QStringLiteral("Edit"), QStringLiteral("Note"),
                                   QStringLiteral("Format")}));
    EXPECT_EQ(describe(menus[0]).first(), QStringLiteral("New Note\tCtrl+N"));
    EXPECT_TRUE(describe(menus[0]).contains(QStringLiteral("Settings…\tCtrl+,")));
    EXPECT_EQ(describe(menus[2]),
              (QStringList{QStringLiteral("Pin / Unpin\tCtrl+Shift+P"),
                           QStringLiteral("Archive / Unarchive\tCtrl+Alt+A"),
                           QStringLiteral("Move to Trash\tCtrl+Shift+Backspace"), QStringLiteral("-"),
                           QStringLiteral("Open in Apple Notes\tCtrl+Shift+O"),
                           QStringLiteral("Copy Markdown\tCtrl+Shift+C"),
                           QStringLiteral("Export as Markdown…\tCtrl+Shift+E"), QStringLiteral("-"),
                           QStringLiteral("Sync with Apple Notes\tCtrl+R")}));
    EXPECT_EQ(
        describe(menus[3]),
        (QStringList{QStringLiteral("Heading 1\tCtrl+1"), QStringLiteral("Heading 2\tCtrl+2"),
                     QStringLiteral("Heading 3\tCtrl+3"), QStringLiteral("-"), QStringLiteral("Bold\tCtrl+B"),
                     QStringLiteral("Italic\tCtrl+I"), QStringLiteral("Strikethrough\tCtrl+Shift+U"),
                     QStringLiteral("Highlight\tCtrl+Shift+H"), QStringLiteral("Inline Code\tCtrl+Shift+K"),
                     QStringLiteral("Link\tCtrl+K"), QStringLiteral("-"), QStringLiteral("Todo\tCtrl+T"),
                     QStringLiteral("Bulleted List\tCtrl+Shift+L")}));
    for (const QMenu* menu : menus) {
        for (const QAction* item : menu->actions())
            EXPECT_TRUE(item->isEnabled()) << item->text().toStdString();
    }
}

TEST(AppMenus, NoteItemsActOnTheSelectedNote) {
    MenusFixture f;
    const QString id = f.store.addNote(QStringLiteral("# Errands"));
    ASSERT_EQ(f.store.store->selectedNoteID(), id);
    f.trigger("Pin / Unpin");
    EXPECT_TRUE(f.store.store->note(id)->pinned);
    f.trigger("Archive / Unarchive");
    EXPECT_TRUE(f.store.store->note(id)->archived);
    f.store.store->setSelectedNoteID(id);
    f.trigger("Move to Trash");
    EXPECT_TRUE(f.store.store->note(id)->trashed);

    f.store.store->setSelectedNoteID(id);
    f.trigger("Copy Markdown");
    EXPECT_EQ(f.store.platform.clipboard, QStringLiteral("# Errands"));
    f.trigger("Export as Markdown…");
    EXPECT_EQ(f.store.platform.saveDialogNames, QStringList{QStringLiteral("Errands.md")});
    f.trigger("Open in Apple Notes"); // never synced: nothing to show
    EXPECT_TRUE(f.shown.isEmpty());
    f.store.store->notesForSync()[std::size_t(*f.store.store->index(id))].appleID =
        QStringLiteral("x-note-7");
    f.trigger("Open in Apple Notes");
    EXPECT_EQ(f.shown, QStringList{QStringLiteral("x-note-7")});

    f.trigger("Sync with Apple Notes"); // runs although sync is off
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.store.batches > 0; }, 5000));
    f.trigger("Settings…");
    EXPECT_EQ(f.settingsOpened, 1);
}

TEST(AppMenus, NoteShortcutsWorkWhileTypingInTheEditor) {
    MenusFixture f;
    const QString id = f.store.addNote(QStringLiteral("# Errands"));
    f.edit(QStringLiteral("# Errands"), 2, 0);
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
    f.store.store->flush();
    f.store.store->setSelectedNoteID(std::nullopt);
    const std::vector<Note> before = f.store.store->notes();
    for (const char* title : {"Pin / Unpin", "Archive / Unarchive", "Move to Trash", "Open in Apple Notes"})
        f.trigger(title);
    EXPECT_EQ(f.store.store->notes(), before);
    EXPECT_TRUE(f.store.store->dirtyIDs().isEmpty());
    EXPECT_TRUE(f.shown.isEmpty());
}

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
    const TextSelection selection{6, 5};
    f.edit(text, selection.location, selection.length);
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
                         ::testing::Values(FormatCase{"Heading 1", FormatCommand::heading1},
                                           FormatCase{"Heading 2", FormatCommand::heading2},
                                           FormatCase{"Heading 3", FormatCommand::heading3},
                                           FormatCase{"Bold", FormatCommand::bold},
                                           FormatCase{"Italic", FormatCommand::italic},
                                           FormatCase{"Strikethrough", FormatCommand::strike},
                                           FormatCase{"Highlight", FormatCommand::highlight},
                                           FormatCase{"Inline Code", FormatCommand::code},
                                           FormatCase{"Link", FormatCommand::link},
                                           FormatCase{"Todo", FormatCommand::todo},
                                           FormatCase{"Bulleted List", FormatCommand::bullet}),
                         [](const auto& param) {
                             std::string name = param.param.title;
                             std::erase(name, ' ');
                             return name;
                         });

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
