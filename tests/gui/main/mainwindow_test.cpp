// The main window driven through its widgets: the sidebar's lists and tags, the note list with its
// search, empty states, Delete key and context menu, steady rows while typing, and the theme.
#include "appearance/themecolors.h"
#include "editor/kelptextview.h"
#include "editor/markdowneditor.h"
#include "main/editorpane.h"
#include "main/emptytrashdialog.h"
#include "main/notelistmodel.h"
#include "main/notelistview.h"
#include "main/placeholderview.h"
#include "main/sidebarmodel.h"
#include "main/sidebartree.h"
#include "main/sidebarview.h"
#include "main/syncbar.h"
#include "main/viewfonts.h"
#include "main/windowtheme.h"
#include "samplenotes.h"
#include "testenvironment.h"
#include "windowfixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace kelp;
using namespace kelp::test;

namespace {

SidebarTree& tree(WindowFixture& f) {
    return *f.window->sidebar()->tree();
}

// Scrolls the row into view and clicks its centre, so the choice goes through the tree's mouse
// handling. A failed ASSERT here returns only from this helper, not from the calling test.
void clickSidebarRow(WindowFixture& f, const QModelIndex& index) {
    ASSERT_TRUE(index.isValid());
    tree(f).scrollTo(index);
    QTest::mouseClick(tree(f).viewport(), Qt::LeftButton, {}, tree(f).visualRect(index).center());
    WindowFixture::settle();
}

// Maps a sidebar item to its index in the sidebar model, for clicking or comparing.
QModelIndex sidebarIndex(WindowFixture& f, const SidebarItem& item) {
    return f.window->sidebar()->model()->indexOf(item);
}

// Reads CountRole from the first SmartList::kCount rows, the smart lists, in row order. An empty
// string means no number is shown.
QStringList countTexts(WindowFixture& f) {
    QStringList texts;
    const SidebarModel& model = *f.window->sidebar()->model();
    for (int row = 0; row < SmartList::kCount; ++row)
        texts << model.index(row, 0).data(SidebarModel::CountRole).toString();
    return texts;
}

// Same as clickSidebarRow, but for a row of the note list.
void clickListRow(WindowFixture& f, int row) {
    QListView& list = *f.window->noteList()->list();
    const QModelIndex index = list.model()->index(row, 0);
    list.scrollTo(index);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(index).center());
    WindowFixture::settle();
}

// Flattens a menu into its action texts, with "---" for each separator.
QStringList menuTexts(const QMenu& menu) {
    QStringList texts;
    for (const QAction* action : menu.actions())
        texts << (action->isSeparator() ? QStringLiteral("---") : action->text());
    return texts;
}

} // namespace

TEST(MainWindow, FrameTheShellRelieson) {
    WindowFixture f(sampleNotes());
    MainWindow& window = *f.window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Kelp"));
    EXPECT_EQ(window.minimumSize(), QSize(900, 560));
    // The window opens at firstSize of its screen's work area.
    EXPECT_EQ(window.size(), MainWindow::firstSize(window.screen()->availableGeometry().size()));
    // The design size where it fits; a small screen's work area, never below the minimum.
    EXPECT_EQ(MainWindow::firstSize(QSize(1920, 1050)), QSize(1280, 800));
    EXPECT_EQ(MainWindow::firstSize(QSize(1280, 770)), QSize(1240, 710));
    EXPECT_EQ(MainWindow::firstSize(QSize(800, 600)), QSize(900, 560));

    // With focus in the note list, neither focusedEditor nor focusedTextView reports anything.
    window.noteList()->list()->setFocus();
    WindowFixture::settle();
    EXPECT_EQ(window.focusedEditor(), nullptr);
    EXPECT_EQ(window.focusedTextView(), nullptr);

    window.editorPane()->editor()->textView()->setFocus();
    WindowFixture::settle();
    EXPECT_EQ(window.focusedEditor(), window.editorPane()->editor());
    EXPECT_EQ(window.focusedTextView(), window.editorPane()->editor()->textView());

    // focusSearch moves focus to the field and selects its existing text, so typing replaces
    // "milk". Focus leaves the editor.
    window.noteList()->searchField()->setText(QStringLiteral("milk"));
    window.focusSearch();
    WindowFixture::settle();
    EXPECT_TRUE(window.noteList()->searchField()->hasFocus());
    EXPECT_EQ(window.noteList()->searchField()->selectedText(), QStringLiteral("milk"));
    EXPECT_EQ(window.focusedEditor(), nullptr);
}

TEST(Sidebar, ChoosingAListOrATagChangesTheNotesAndTheTitle) {
    WindowFixture f(sampleNotes());
    // S7 is made read-only before the lists are walked, and it is still expected under Untagged
    // and Notes.
    f.setReadOnly(QStringLiteral("S7"));
    struct Case {
        SidebarItem item;
        const char* title;
        QStringList ids;
    };
    // Each case gives a sidebar item, the list's title, and the identifiers expected in list
    // order. In Notes, S7 comes between S4 and S5, and the archived S8 and trashed S9 are absent.
    const std::vector<Case> cases = {
        {SidebarItem::trash(), "Trash", {QStringLiteral("S9")}},
        {SidebarItem::pinned(), "Pinned", {QStringLiteral("S1")}},
        {SidebarItem::archive(), "Archive", {QStringLiteral("S8")}},
        {SidebarItem::untagged(), "Untagged", {QStringLiteral("S7")}},
        {SidebarItem::todo(), "Todo", {QStringLiteral("S1")}},
        {SidebarItem::today(), "Today", {QStringLiteral("S1"), QStringLiteral("S2")}},
        {SidebarItem::tag(QStringLiteral("work")), "#work", {QStringLiteral("S1"), QStringLiteral("S6")}},
        {SidebarItem::tag(QStringLiteral("reading list")), "#reading list", {QStringLiteral("S3")}},
        {SidebarItem::all(),
         "Notes",
         {QStringLiteral("S1"), QStringLiteral("S2"), QStringLiteral("S3"), QStringLiteral("S4"),
          QStringLiteral("S7"), QStringLiteral("S5"), QStringLiteral("S6")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        clickSidebarRow(f, sidebarIndex(f, c.item));
        EXPECT_EQ(f.store().sidebarSelection(), c.item);
        EXPECT_EQ(f.window->noteList()->title(), QString::fromUtf8(c.title));
        EXPECT_EQ(f.listedIDs(), c.ids);
        // The subtitle is the count wording for the number of notes listed.
        EXPECT_EQ(f.window->noteList()->subtitle(), noteCountText(c.ids.size()));
        // The selected note is one of those shown, and the list shows it selected.
        ASSERT_TRUE(f.store().selectedNoteID());
        EXPECT_TRUE(c.ids.contains(*f.store().selectedNoteID()));
        EXPECT_EQ(f.window->noteList()->list()->currentIndex().row(),
                  c.ids.indexOf(*f.store().selectedNoteID()));
    }

    // A nested tag: open "work" by its arrow, then choose "projects".
    const QModelIndex work = sidebarIndex(f, SidebarItem::tag(QStringLiteral("work")));
    // The click lands on the expand arrow, not the label, so it only opens "work" and reveals its
    // child "projects".
    QTest::mouseClick(tree(f).viewport(), Qt::LeftButton, {}, tree(f).arrowRect(work).center());
    WindowFixture::settle();
    EXPECT_TRUE(tree(f).isExpanded(work));
    clickSidebarRow(f, sidebarIndex(f, SidebarItem::tag(QStringLiteral("work/projects"))));
    EXPECT_EQ(f.store().sidebarSelection(), SidebarItem::tag(QStringLiteral("work/projects")));
    EXPECT_EQ(f.window->noteList()->title(), QStringLiteral("#work/projects"));
    EXPECT_EQ(f.listedIDs(), QStringList({QStringLiteral("S1")}));
    EXPECT_EQ(f.window->noteList()->subtitle(), QStringLiteral("1 note"));

    // The header row cannot be chosen.
    const QModelIndex header = f.window->sidebar()->model()->index(SmartList::kCount, 0);
    EXPECT_EQ(header.data().toString(), QStringLiteral("Tags"));
    clickSidebarRow(f, header);
    EXPECT_EQ(f.store().sidebarSelection(), SidebarItem::tag(QStringLiteral("work/projects")));
}

TEST(Sidebar, CountsFollowTheStoreAndTheSetting) {
    WindowFixture f(sampleNotes());
    // Notes, Untagged, Todo, Today, Pinned, Archive, Trash.
    EXPECT_EQ(countTexts(f),
              QStringList({QStringLiteral("7"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("2"),
                           QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")}));
    // Unpinning S1 leaves no pinned note, and the Pinned count shows empty rather than "0".
    // Trashing S2 takes Notes from 7 to 6 and Today from 2 to 1, and raises Trash from 1 to 2.
    f.store().togglePin(QStringLiteral("S1")); // the only pinned note: Pinned shows no number
    f.store().trash(QStringLiteral("S2"));
    EXPECT_EQ(countTexts(f),
              QStringList({QStringLiteral("6"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"),
                           QString(), QStringLiteral("1"), QStringLiteral("2")}));
    // Turning counts off blanks every smart list. Turning them back on restores the number.
    f.store().setShowCounts(false);
    EXPECT_EQ(countTexts(f), QStringList(SmartList::kCount, QString()));
    f.store().setShowCounts(true);
    EXPECT_EQ(countTexts(f)[0], QStringLiteral("6"));
}

TEST(Sidebar, TagsSectionFollowsTheTagsAndKeepsOpenTags) {
    WindowFixture f({{"A", "# Plain", 10}, {"B", "# Other", 20}});
    SidebarModel& model = *f.window->sidebar()->model();
    // With no tags, the model holds only the smart lists, with no Tags header.
    EXPECT_EQ(model.rowCount(), SmartList::kCount); // no tags, no header
    f.store().updateText(QStringLiteral("A"), QStringLiteral("# Plain\n#work/projects"));
    // One tag path adds two top-level rows, the header and "work". "projects" is a child of
    // "work", so it is not counted at the top level.
    ASSERT_EQ(model.rowCount(), SmartList::kCount + 2);
    EXPECT_EQ(model.index(SmartList::kCount, 0).data().toString(), QStringLiteral("Tags"));
    const QModelIndex work = model.indexOf(SidebarItem::tag(QStringLiteral("work")));
    tree(f).setExpanded(work, true);
    clickSidebarRow(f, model.indexOf(SidebarItem::tag(QStringLiteral("work/projects"))));

    // Typing that leaves the tags alone keeps the rows; a new tag rebuilds them, keeping what was open.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    // An edit that keeps the same tags must not reset the model. A new tag, #home, resets it once,
    // and "work" stays open with "work/projects" still current.
    f.store().updateText(QStringLiteral("A"), QStringLiteral("# Plain, edited\n#work/projects"));
    EXPECT_EQ(resets.count(), 0);
    f.store().updateText(QStringLiteral("B"), QStringLiteral("# Other\n#home"));
    EXPECT_EQ(resets.count(), 1);
    EXPECT_TRUE(tree(f).isExpanded(model.indexOf(SidebarItem::tag(QStringLiteral("work")))));
    EXPECT_EQ(tree(f).currentIndex(), model.indexOf(SidebarItem::tag(QStringLiteral("work/projects"))));

    // Once no note has a tag, the header goes too.
    f.store().updateText(QStringLiteral("A"), QStringLiteral("# Plain"));
    f.store().updateText(QStringLiteral("B"), QStringLiteral("# Other"));
    EXPECT_EQ(model.rowCount(), SmartList::kCount);
}

TEST(Sidebar, EmptyTrashAsksFirst) {
    WindowFixture f({{"A", "# Keep", 10},
                     {"T1", "# Gone", 20, false, false, true},
                     {"T2", "# Gone too", 30, false, true, true}});
    SidebarView& sidebar = *f.window->sidebar();
    // Only the Trash row has a context menu. Notes and Archive return null.
    EXPECT_EQ(sidebar.contextMenuFor(sidebarIndex(f, SidebarItem::all())), nullptr);
    EXPECT_EQ(sidebar.contextMenuFor(sidebarIndex(f, SidebarItem::archive())), nullptr);
    const std::unique_ptr<QMenu> menu = sidebar.contextMenuFor(sidebarIndex(f, SidebarItem::trash()));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menuTexts(*menu), QStringList({QStringLiteral("Empty Trash…")}));

    // The same menu is used twice, first cancelled and then confirmed, so the first pass shows
    // that cancelling leaves all three notes.
    for (const bool confirm : {false, true}) {
        menu->actions().front()->trigger();
        WindowFixture::settle();
        EmptyTrashDialog* dialog = nullptr;
        // Dialogs from earlier passes may remain as children, so only the visible one is taken.
        for (EmptyTrashDialog* open : f.window->findChildren<EmptyTrashDialog*>())
            dialog = open->isVisible() ? open : dialog;
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Empty Trash"));
        EXPECT_EQ(dialog->question(), QStringLiteral("Empty Trash?"));
        EXPECT_EQ(dialog->explanation(), QStringLiteral("Notes in Kelp's trash will be deleted for good."));
        EXPECT_EQ(dialog->emptyButton()->text(), QStringLiteral("Empty Trash"));
        EXPECT_TRUE(dialog->cancelButton()->isDefault()); // Return does not destroy
        // Nothing is cut: the dialog is as wide as its texts need.
        EXPECT_GE(dialog->width(), dialog->fontMetrics().horizontalAdvance(dialog->windowTitle()));
        EXPECT_EQ(f.store().notes().size(), 3u); // nothing happens before the answer
        QTest::mouseClick(confirm ? dialog->emptyButton() : dialog->cancelButton(), Qt::LeftButton);
        WindowFixture::settle();
        for (const EmptyTrashDialog* answered : f.window->findChildren<EmptyTrashDialog*>())
            EXPECT_FALSE(answered->isVisible());
        // Confirming leaves only A, the one note not in the trash.
        EXPECT_EQ(f.store().notes().size(), confirm ? 1u : 3u);
    }
    // Index 6 is Trash, which now shows no number.
    EXPECT_EQ(countTexts(f)[6], QString());
}

TEST(NoteList, SearchFiltersAndSaysWhenNothingMatches) {
    WindowFixture f(sampleNotes());
    NoteListView& list = *f.window->noteList();
    list.searchField()->setFocus();
    // The upper-case query matches S4 alone. S4 becomes selected, and the list shows one note
    // without a placeholder.
    QTest::keyClicks(list.searchField(), QStringLiteral("CAFE"));
    WindowFixture::settle();
    EXPECT_EQ(f.store().searchText(), QStringLiteral("CAFE"));
    EXPECT_EQ(f.listedIDs(), QStringList({QStringLiteral("S4")}));
    EXPECT_EQ(f.store().selectedNoteID(), QStringLiteral("S4"));
    EXPECT_EQ(list.subtitle(), QStringLiteral("1 note"));
    EXPECT_FALSE(list.isShowingPlaceholder());

    // Adding " zebra" matches nothing. The list shows "No Results", the selection is cleared, and
    // the editor pane falls back to its own placeholder.
    QTest::keyClicks(list.searchField(), QStringLiteral(" zebra"));
    WindowFixture::settle();
    EXPECT_TRUE(f.listedIDs().isEmpty());
    EXPECT_TRUE(list.isShowingPlaceholder());
    EXPECT_EQ(list.placeholder()->title(), QStringLiteral("No Results"));
    EXPECT_EQ(list.placeholder()->description(), QStringLiteral("Try a different search."));
    EXPECT_EQ(list.subtitle(), QStringLiteral("0 notes"));
    EXPECT_EQ(f.store().selectedNoteID(), std::nullopt);
    EXPECT_TRUE(f.window->editorPane()->isShowingPlaceholder());

    // Clearing the field brings back all seven listed notes.
    list.searchField()->clear();
    WindowFixture::settle();
    EXPECT_EQ(f.listedIDs().size(), 7);
    EXPECT_FALSE(list.isShowingPlaceholder());

    // An empty list without a search.
    clickSidebarRow(f, sidebarIndex(f, SidebarItem::pinned()));
    // Unpinning the only pinned note empties Pinned without any search, which gives the "No Notes"
    // wording instead of "No Results".
    f.store().togglePin(QStringLiteral("S1"));
    EXPECT_TRUE(list.isShowingPlaceholder());
    EXPECT_EQ(list.placeholder()->title(), QStringLiteral("No Notes"));
    EXPECT_EQ(list.placeholder()->description(), QStringLiteral("Press Ctrl+N to write something."));
}

TEST(NoteList, DeleteMovesToTheTrashThenDeletesForGood) {
    WindowFixture f(sampleNotes());
    QListView& list = *f.window->noteList()->list();
    clickListRow(f, f.listedIDs().indexOf(QStringLiteral("S4")));
    ASSERT_EQ(f.store().selectedNoteID(), QStringLiteral("S4"));
    // The note after S4 is captured before the delete. value() gives an empty string if S4 were
    // last, which the ASSERT rules out.
    const QString nextAfterS4 = f.listedIDs().value(f.listedIDs().indexOf(QStringLiteral("S4")) + 1);
    ASSERT_FALSE(nextAfterS4.isEmpty());
    QTest::keyClick(&list, Qt::Key_Backspace); // not the Delete key: nothing happens
    EXPECT_FALSE(f.store().note(QStringLiteral("S4"))->trashed);
    // The Delete key only moves the note to the trash, so it still exists, and the selection moves
    // to the next row.
    QTest::keyClick(&list, Qt::Key_Delete);
    WindowFixture::settle();
    ASSERT_NE(f.store().note(QStringLiteral("S4")), nullptr);
    EXPECT_TRUE(f.store().note(QStringLiteral("S4"))->trashed);
    EXPECT_FALSE(f.listedIDs().contains(QStringLiteral("S4")));
    EXPECT_EQ(f.store().selectedNoteID(), nextAfterS4);

    // In the Trash, the same key deletes the note for good, leaving only S9 there.
    clickSidebarRow(f, sidebarIndex(f, SidebarItem::trash()));
    clickListRow(f, f.listedIDs().indexOf(QStringLiteral("S4")));
    list.setFocus();
    QTest::keyClick(&list, Qt::Key_Delete);
    WindowFixture::settle();
    EXPECT_EQ(f.store().note(QStringLiteral("S4")), nullptr);
    EXPECT_EQ(f.listedIDs(), QStringList({QStringLiteral("S9")}));
}

// Archiving, trashing or restoring the selected note moves the selection to the next row of the list,
// or to the row before when it was the last; the list shows it as current.
TEST(NoteList, SelectionMovesToTheNextRowWhenTheNoteLeaves) {
    WindowFixture f({{"A", "# A", 10},
                     {"B", "# B", 20},
                     {"C", "# C", 30},
                     {"D", "# D", 40},
                     {"T1", "# T1", 50, false, false, true},
                     {"T2", "# T2", 60, false, false, true}});
    // The four untrashed notes are listed in this order. T1 and T2 are not listed.
    ASSERT_EQ(f.listedIDs(), QStringLiteral("A B C D").split(u' '));
    QListView& list = *f.window->noteList()->list();
    const auto expectSelected = [&](const char* id) {
        EXPECT_EQ(f.store().selectedNoteID(), QString::fromLatin1(id));
        EXPECT_EQ(list.currentIndex().row(), f.listedIDs().indexOf(QString::fromLatin1(id)));
    };
    // Trace: B is selected at row 1 and archived, so C takes its row. Trashing C selects D. The
    // list is then A, D, where D is the last row, so trashing it falls back to A.
    clickListRow(f, 1);
    f.store().toggleArchive(QStringLiteral("B"));
    WindowFixture::settle();
    expectSelected("C");
    f.store().trash(QStringLiteral("C"));
    WindowFixture::settle();
    expectSelected("D");
    f.store().trash(QStringLiteral("D")); // the last row: the one before it
    WindowFixture::settle();
    expectSelected("A");

    clickSidebarRow(f, sidebarIndex(f, SidebarItem::trash()));
    // The Trash now lists C, D, T1 and T2. D at row 1 is restored, so T1, the row after it, is
    // selected.
    ASSERT_EQ(f.listedIDs(), QStringLiteral("C D T1 T2").split(u' '));
    clickListRow(f, 1);
    f.store().restore(QStringLiteral("D"));
    WindowFixture::settle();
    expectSelected("T1");
}

// A new note left blank goes when another note is selected or Kelp quits; one that had text, or that
// synced, stays.
TEST(NoteList, ANewNoteLeftBlankIsDiscarded) {
    WindowFixture f({{"A", "# A", 10}, {"L", "# L", 20, false, false, false, "apple-1"}});
    QToolButton& newNote = *f.window->noteList()->newNoteButton();
    // The button creates a blank note and selects it. Clicking A discards it from both the store
    // and the list.
    QTest::mouseClick(&newNote, Qt::LeftButton);
    WindowFixture::settle();
    const QString blank = *f.store().selectedNoteID();
    ASSERT_TRUE(f.listedIDs().contains(blank));
    clickListRow(f, f.listedIDs().indexOf(QStringLiteral("A")));
    EXPECT_EQ(f.store().note(blank), nullptr);
    EXPECT_FALSE(f.listedIDs().contains(blank));
    EXPECT_EQ(f.store().selectedNoteID(), QStringLiteral("A"));

    // Typed into, then emptied again: it had text, so it stays.
    QTest::mouseClick(&newNote, Qt::LeftButton);
    WindowFixture::settle();
    const QString typed = *f.store().selectedNoteID();
    // The test waits, up to five seconds, until an editor has focus before typing into it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.window->focusedTextView() != nullptr; }, 5000));
    QTest::keyClicks(f.window->focusedTextView(), QStringLiteral("Plan"));
    // Four backspaces remove "Plan" and leave "# ", the same as a fresh note, yet the note stays
    // because it once had text.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(f.window->focusedTextView(), Qt::Key_Backspace);
    ASSERT_EQ(f.store().note(typed)->text(), QStringLiteral("# "));
    clickListRow(f, f.listedIDs().indexOf(QStringLiteral("A")));
    EXPECT_NE(f.store().note(typed), nullptr);

    // Blank but synced (it has a service identifier): stays.
    QTest::mouseClick(&newNote, Qt::LeftButton);
    WindowFixture::settle();
    const QString synced = *f.store().selectedNoteID();
    // The note is given a service identifier through notesForSync, which marks it as synced while
    // its text stays blank.
    f.store().notesForSync()[std::size_t(*f.store().index(synced))].appleID = QStringLiteral("apple-2");
    clickListRow(f, f.listedIDs().indexOf(QStringLiteral("A")));
    EXPECT_NE(f.store().note(synced), nullptr);

    // Blank at quit: discarded before the last save, so no row of it is left in the database.
    QTest::mouseClick(&newNote, Qt::LeftButton);
    WindowFixture::settle();
    const QString atQuit = *f.store().selectedNoteID();
    // The first flush writes the blank note to storage, so its removal there can be seen.
    // Discarding and flushing again must remove the stored row while keeping the typed note.
    f.store().flush();
    ASSERT_TRUE(f.notes.storedIDs().contains(atQuit));
    f.store().discardBlankNewNote();
    f.store().flush();
    EXPECT_EQ(f.store().note(atQuit), nullptr);
    EXPECT_FALSE(f.notes.storedIDs().contains(atQuit));
    EXPECT_TRUE(f.notes.storedIDs().contains(typed));
}

TEST(NoteList, NewNoteButtonShowsTheNewNoteInTheEditor) {
    WindowFixture f(sampleNotes());
    // Trash is chosen and a search is typed first, so the test can show that a new note resets
    // both.
    clickSidebarRow(f, sidebarIndex(f, SidebarItem::trash()));
    f.window->noteList()->searchField()->setText(QStringLiteral("kettle"));
    QToolButton& button = *f.window->noteList()->newNoteButton();
    EXPECT_EQ(button.toolTip(), QStringLiteral("New Note (Ctrl+N)"));
    QTest::mouseClick(&button, Qt::LeftButton);
    WindowFixture::settle();
    const std::optional<QString> id = f.store().selectedNoteID();
    ASSERT_TRUE(id);
    // A new note starts as "# ", and the view switches to Notes with an empty search so that the
    // note is listed and current.
    EXPECT_EQ(f.store().note(*id)->text(), QStringLiteral("# "));
    EXPECT_EQ(f.store().sidebarSelection(), SidebarItem::all());
    EXPECT_TRUE(f.window->noteList()->searchField()->text().isEmpty());
    EXPECT_EQ(f.window->noteList()->title(), QStringLiteral("Notes"));
    EXPECT_EQ(f.window->noteList()->list()->currentIndex().row(), f.listedIDs().indexOf(*id));
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.window->focusedEditor() != nullptr; }, 5000));
    // Once the editor has focus, the store's request to focus a note is cleared.
    EXPECT_EQ(f.store().focusNoteID(), std::nullopt);
    QTest::keyClicks(f.window->focusedTextView(), QStringLiteral("Fresh"));
    // Typing lands after "# ".
    EXPECT_EQ(f.store().note(*id)->text(), QStringLiteral("# Fresh"));
}

TEST(NoteList, ContextMenuIsTheNoteMenu) {
    WindowFixture f(sampleNotes());
    NoteListView& list = *f.window->noteList();
    // A row past the end gives no menu.
    EXPECT_EQ(list.contextMenuFor(99), nullptr);
    const int row = f.listedIDs().indexOf(QStringLiteral("S2"));
    std::unique_ptr<QMenu> menu = list.contextMenuFor(row);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menuTexts(*menu),
              QStringList({QStringLiteral("Pin"), QStringLiteral("Archive"), QStringLiteral("Duplicate"),
                           QStringLiteral("---"), QStringLiteral("Move to Trash")}));
    // The last action, Move to Trash, carries the "destructive" property.
    EXPECT_TRUE(menu->actions().last()->property("destructive").toBool());
    // Pinning S2 moves it up to second place, right after S1.
    menu->actions()[0]->trigger();
    EXPECT_TRUE(f.store().note(QStringLiteral("S2"))->pinned);
    EXPECT_EQ(f.listedIDs().mid(0, 2), QStringList({QStringLiteral("S1"), QStringLiteral("S2")}));

    clickSidebarRow(f, sidebarIndex(f, SidebarItem::trash()));
    // In the Trash, row 0 is S9. Deleting it permanently empties the list, which then shows its
    // placeholder.
    menu = list.contextMenuFor(0);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menuTexts(*menu),
              QStringList({QStringLiteral("Restore"), QStringLiteral("Delete Permanently")}));
    menu->actions()[1]->trigger();
    EXPECT_EQ(f.store().note(QStringLiteral("S9")), nullptr);
    EXPECT_TRUE(list.isShowingPlaceholder());
}

TEST(NoteList, TypingKeepsTheRowSelectedAndInPlace) {
    QByteArrayList storage;
    // The byte arrays behind the 300 notes are kept in storage, which is declared before the
    // fixture and so outlives it.
    WindowFixture f(generatedNotes(300, storage));
    QListView& list = *f.window->noteList()->list();
    NoteListModel& model = *f.window->noteList()->model();
    // Scroll down and pick a row in the middle of the view.
    list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum() / 2);
    WindowFixture::settle();
    // A point 40 pixels in and halfway down the viewport picks a row in the middle of what is
    // shown.
    const QModelIndex picked = list.indexAt(QPoint(40, list.viewport()->height() / 2));
    ASSERT_TRUE(picked.isValid());
    const QString id = model.idAt(picked.row());
    clickListRow(f, picked.row());
    const int top = list.visualRect(list.currentIndex()).top();
    // A row past 20 shows that the list really scrolled, so holding the row's position is a real
    // test.
    ASSERT_GT(list.currentIndex().row(), 20);

    // The three spies tell a full reset, a reordering and an in-place row change apart.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy moves(&model, &QAbstractItemModel::layoutChanged);
    QSignalSpy rows(&model, &QAbstractItemModel::dataChanged);
    KelpTextView& text = *f.window->editorPane()->editor()->textView();
    text.setFocus();
    QTest::keyClicks(&text, QStringLiteral("ab"));
    WindowFixture::settle();

    // The first keystroke made it the newest note (a move); the second changed its row in place.
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(moves.count(), 1);
    EXPECT_GE(rows.count(), 1);
    // After typing, the same note is current and selected, and its row has the same top on screen
    // as before.
    EXPECT_EQ(model.idAt(list.currentIndex().row()), id);
    EXPECT_EQ(f.store().selectedNoteID(), id);
    EXPECT_EQ(list.visualRect(list.currentIndex()).top(), top);
    EXPECT_TRUE(list.selectionModel()->isSelected(list.currentIndex()));
    EXPECT_TRUE(f.store().note(id)->text().startsWith(QStringLiteral("ab"))); // the caret starts at the top
}

TEST(NoteList, RemovedRowsKeepTheOthersInPlace) {
    QByteArrayList storage;
    WindowFixture f(generatedNotes(200, storage));
    QListView& list = *f.window->noteList()->list();
    list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum() / 2);
    WindowFixture::settle();
    // A point 2 pixels from the top of the viewport picks the topmost visible row.
    const QModelIndex topIndex = list.indexAt(QPoint(40, 2));
    const QString topID = f.window->noteList()->model()->idAt(topIndex.row());
    const int top = list.visualRect(topIndex).top();
    // A note far below goes to the trash (as a sync might): the rows on screen stay where they are.
    f.store().trash(f.listedIDs().last());
    WindowFixture::settle();
    // The row may have a new number, so it is looked up again by identifier, and its top on screen
    // must not have moved.
    const std::optional<int> row = f.window->noteList()->model()->rowOf(topID);
    ASSERT_TRUE(row);
    EXPECT_EQ(list.visualRect(f.window->noteList()->model()->index(*row)).top(), top);
}

TEST(MainWindow, ThemeTintsTheWindow) {
    WindowFixture f(sampleNotes());
    struct Case {
        const char* id;
        std::optional<bool> dark; // absent: the desktop's palette
        QColor accent;
    };
    const QPalette desktop = QGuiApplication::palette();
    // For the system theme, the expected accent depends on whether the desktop palette counts as
    // dark.
    const QColor systemRed =
        ThemeColors::isDark(desktop) ? QColor(0xF2, 0x67, 0x5E) : QColor(0xD7, 0x43, 0x3B);
    const std::vector<Case> cases = {
        {"vazir-dark", true, QColor(0xF2, 0x67, 0x5E)},
        {"contrast", false, QColor(0x00, 0x57, 0xD9)},
        {"cobalt", true, QColor(0xFF, 0xC6, 0x00)},
        {"system", std::nullopt, systemRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        f.store().setThemeID(QString::fromUtf8(c.id));
        WindowFixture::settle();
        const QPalette palette = f.window->noteList()->list()->palette();
        EXPECT_EQ(palette.color(QPalette::Highlight), c.accent);
        // Themes with a fixed shade check darkness. The system theme must keep the desktop's
        // window colour.
        if (c.dark) {
            EXPECT_EQ(ThemeColors::isDark(palette), *c.dark);
        } else {
            EXPECT_EQ(palette.color(QPalette::Window), desktop.color(QPalette::Window));
        }
    }
}

TEST(ViewFonts, WindowTextFollowsTheDesktopFontSize) {
    const QFont before = QApplication::font();
    // Worked: at a desktop size of 13 points the caption is 10, and at 9 points it is 9 × 10 / 13,
    // about 6.92. The body always matches the desktop, and the application font is restored
    // afterwards.
    for (const double desktop : {9.0, 13.0}) {
        QFont font = before;
        font.setPointSizeF(desktop);
        QApplication::setFont(font);
        EXPECT_DOUBLE_EQ(ViewFonts::body().pointSizeF(), desktop);
        EXPECT_DOUBLE_EQ(ViewFonts::caption().pointSizeF(), desktop * 10 / 13);
        EXPECT_EQ(ViewFonts::body().family(), font.family());
    }
    QApplication::setFont(before);
}

TEST(MainWindow, TheEditorFollowsTheDesktopSwitchingBetweenLightAndDark) {
    WindowFixture f(sampleNotes());
    f.store().setThemeID(QStringLiteral("system"));
    WindowFixture::settle();
    const KelpTextView& text = *f.window->editorPane()->editor()->textView();
    const QPalette before = QApplication::palette();
    QPalette dark = before;
    // The dark colours are set for both the active and the inactive groups, so the check does not
    // depend on whether the window has focus.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        dark.setColor(group, QPalette::Window, QColor(0x2A, 0x2A, 0x2A));
        dark.setColor(group, QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
        dark.setColor(group, QPalette::Base, QColor(0x1B, 0x1B, 0x1B));
        dark.setColor(group, QPalette::Text, QColor(0xDD, 0xDD, 0xDD));
    }
    QApplication::setPalette(dark);
    WindowFixture::settle();
    // With the system theme, the editor and the note list take the desktop's new base and text
    // colours, and they return to the old ones when the palette is restored.
    EXPECT_EQ(text.palette().color(QPalette::Base), QColor(0x1B, 0x1B, 0x1B));
    EXPECT_EQ(text.palette().color(QPalette::Text), QColor(0xDD, 0xDD, 0xDD));
    EXPECT_EQ(f.window->noteList()->list()->palette().color(QPalette::Base), QColor(0x1B, 0x1B, 0x1B));

    QApplication::setPalette(before);
    WindowFixture::settle();
    EXPECT_EQ(text.palette().color(QPalette::Base), before.color(QPalette::Base));
    EXPECT_EQ(text.palette().color(QPalette::Text), before.color(QPalette::Text));
}

TEST(MainWindow, ALightThemeOfItsOwnReachesTheSidebarAndTheList) {
    WindowFixture f(sampleNotes());
    f.store().setThemeID(QStringLiteral("solar-light"));
    WindowFixture::settle();
    // The theme's own background reaches both the note list and the sidebar tree. The sidebar's
    // window colour differs from the desktop's.
    const QColor background(0xFD, 0xF6, 0xE3);
    EXPECT_EQ(f.window->noteList()->list()->palette().color(QPalette::Base), background);
    EXPECT_EQ(f.window->sidebar()->tree()->palette().color(QPalette::Base), background);
    EXPECT_NE(f.window->sidebar()->palette().color(QPalette::Window),
              QGuiApplication::palette().color(QPalette::Window));
}

TEST(MainWindow, ColumnsAndRowsAreNamedForScreenReaders) {
    WindowFixture f(sampleNotes());
    MainWindow& window = *f.window;
    for (const QWidget* widget : {static_cast<const QWidget*>(window.sidebar()->tree()),
                                  static_cast<const QWidget*>(window.noteList()->list()),
                                  static_cast<const QWidget*>(window.noteList()->searchField()),
                                  static_cast<const QWidget*>(window.editorPane()->editor()->textView()),
                                  static_cast<const QWidget*>(window.sidebar()->syncBar()->syncButton())}) {
        // Each main widget needs an accessible name and the Tab bit in its focus policy.
        EXPECT_FALSE(widget->accessibleName().isEmpty()) << widget->metaObject()->className();
        EXPECT_NE(widget->focusPolicy() & Qt::TabFocus, 0) << widget->metaObject()->className();
    }
    // Every button of the window is named and reachable with Tab.
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        // The search field's own clear button is Qt's; Escape does the same from the keyboard.
        if (!button->isVisibleTo(&window) || qobject_cast<const QLineEdit*>(button->parentWidget()))
            continue;
        // A button without an accessible name falls back to its visible text.
        const QString name = button->accessibleName().isEmpty() ? button->text() : button->accessibleName();
        EXPECT_FALSE(name.isEmpty()) << button->metaObject()->className() << " "
                                     << button->toolTip().toStdString();
        EXPECT_NE(button->focusPolicy() & Qt::TabFocus, 0) << name.toStdString();
    }
    // A note row reads as its title, its preview and its date.
    const QModelIndex first = window.noteList()->list()->model()->index(0, 0);
    // The first row's accessible text starts with the first visible note's title and contains its
    // preview when it has one. It must be more than two characters longer than the title.
    const QString row = first.data(Qt::AccessibleTextRole).toString();
    const Note note = f.store().visibleNotes().front();
    EXPECT_TRUE(row.startsWith(note.displayTitle())) << row.toStdString();
    if (!note.preview().isEmpty()) {
        EXPECT_TRUE(row.contains(note.preview())) << row.toStdString();
    }
    EXPECT_GT(row.size(), note.displayTitle().size() + 2);
}
