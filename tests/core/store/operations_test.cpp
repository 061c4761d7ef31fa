/*
 * Tests for the store's note operations: creating a note, flag toggles, text edits, duplicating,
 * deleting, how the selection follows the visible list, and sync scheduling. Each test builds a
 * StoreFixture, acts on f.store, and checks note fields, the dirty set, the spy on
 * syncSoonScheduled and the ids from visibleIDs(). The fake clock stands still unless a test
 * advances it, so exact comparisons with f.clock->now() hold.
 */
#include "storefixture.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace kelp;
using namespace kelp::test;

namespace {

// Ages of 30, 20 and 10 seconds make C the newest, so with nothing pinned the visible order is C,
// B, A.
const std::vector<SeedNote> kThree = {
    {"A", "# Alpha\nfirst", 30},
    {"B", "# Beta\nsecond", 20},
    {"C", "# Gamma\nthird", 10},
};

} // namespace

TEST(NoteStoreNewNote, CarriesTheSelectedTagAndStaysVisible) {
    struct Case {
        std::optional<SidebarItem> sidebar;
        QString expectedText;
        std::optional<SidebarItem> expectedSidebar;
    };
    // A tag with a space gets a closing '#' in the new note's text, as the third case expects; a
    // nested tag like work/projects gets none.
    const QString multi = QStringLiteral("reading list");
    const std::vector<Case> cases = {
        {std::nullopt, QStringLiteral("# "), std::nullopt},
        {SidebarItem::tag(QStringLiteral("work/projects")), QStringLiteral("# \n\n#work/projects"),
         SidebarItem::tag(QStringLiteral("work/projects"))},
        {SidebarItem::tag(multi), QStringLiteral("# \n\n#reading list#"), SidebarItem::tag(multi)},
        {SidebarItem::trash(), QStringLiteral("# "), SidebarItem::all()},
        {SidebarItem::archive(), QStringLiteral("# "), SidebarItem::all()},
        {SidebarItem::pinned(), QStringLiteral("# "), SidebarItem::all()},
        {SidebarItem::todo(), QStringLiteral("# "), SidebarItem::all()},
        {SidebarItem::today(), QStringLiteral("# "), SidebarItem::today()},
        {SidebarItem::untagged(), QStringLiteral("# "), SidebarItem::untagged()},
    };
    for (const Case& c : cases) {
        // A fresh fixture per case keeps notes created by earlier cases out of the checks.
        StoreFixture f(kThree, /*syncEnabled=*/true);
        f.store->setSidebarSelection(c.sidebar);
        // A search that matches nothing: the new note still being in visibleIDs() shows that
        // newNote clears the search.
        f.store->setSearchText(QStringLiteral("nothing matches this"));
        f.store->newNote();
        const std::optional<Note> created = f.store->selectedNote();
        ASSERT_TRUE(created);
        SCOPED_TRACE(created->text().toStdString());
        EXPECT_EQ(created->text(), c.expectedText);
        EXPECT_EQ(created->modified, f.clock->now());
        EXPECT_EQ(f.store->focusNoteID(), created->id);
        EXPECT_EQ(f.store->sidebarSelection(), c.expectedSidebar);
        EXPECT_TRUE(f.store->searchText().isEmpty());
        EXPECT_TRUE(f.visibleIDs().contains(created->id));
        EXPECT_TRUE(f.store->dirtyIDs().contains(created->id));
        // Sync is on here, yet creating a note leaves no sync request pending.
        EXPECT_FALSE(f.store->hasPendingSyncRequest());
    }
    // The tagged note really carries the tag.
    StoreFixture f(kThree);
    f.store->setSidebarSelection(SidebarItem::tag(multi));
    f.store->newNote();
    // tags() reads the text back, so the closing '#' yields "reading list" as one tag.
    EXPECT_EQ(f.store->selectedNote()->tags(), QStringList{multi});
}

TEST(NoteStoreOperations, ChangeFlagsTimestampsAndScheduleSyncAsEachShould) {
    StoreFixture f(kThree, /*syncEnabled=*/true);
    QSignalSpy scheduled(f.store.get(), &NoteStore::syncSoonScheduled);
    const Timestamp before = f.store->note(QStringLiteral("A"))->modified;
    // Advancing the clock first means any write to `modified` by the flag changes would show as a
    // different value.
    f.clock->advance(60);

    f.store->togglePin(QStringLiteral("A"));
    EXPECT_TRUE(f.store->note(QStringLiteral("A"))->pinned);
    // togglePin schedules no sync at all, unlike the other flag changes below.
    EXPECT_EQ(scheduled.count(), 0);

    f.store->toggleArchive(QStringLiteral("A"));
    EXPECT_TRUE(f.store->note(QStringLiteral("A"))->archived);
    ASSERT_EQ(scheduled.count(), 1);
    // The spy's first argument is the delay in seconds; an archive change asks for 1.0.
    EXPECT_EQ(scheduled.last().first().toDouble(), 1.0);

    f.store->trash(QStringLiteral("B"));
    const Timestamp trashedAt = *f.store->note(QStringLiteral("B"))->trashedDate;
    EXPECT_EQ(trashedAt, f.clock->now());
    f.clock->advance(60);
    f.store->trash(QStringLiteral("B")); // a second trash changes nothing at all
    EXPECT_EQ(f.store->note(QStringLiteral("B"))->trashedDate, trashedAt);
    // The trash before the repeat scheduled the second request; the repeat added none.
    EXPECT_EQ(scheduled.count(), 2);

    f.store->restore(QStringLiteral("B"));
    EXPECT_FALSE(f.store->note(QStringLiteral("B"))->trashed);
    EXPECT_FALSE(f.store->note(QStringLiteral("B"))->trashedDate.has_value());
    // Restoring clears both the flag and the trash date and schedules one more request.
    EXPECT_EQ(scheduled.count(), 3);

    // None of the flag changes touched `modified`.
    EXPECT_EQ(f.store->note(QStringLiteral("A"))->modified, before);

    f.store->updateText(QStringLiteral("C"), QStringLiteral("# Gamma\nthird #todo\n- [ ] milk"));
    const Note* c = f.store->note(QStringLiteral("C"));
    EXPECT_EQ(c->modified, f.clock->now());
    EXPECT_EQ(c->tags(), QStringList{QStringLiteral("todo")});
    EXPECT_TRUE(c->hasOpenTodo());
    // A text edit asks for a sync after 1.5 seconds.
    EXPECT_EQ(scheduled.last().first().toDouble(), 1.5);
    // A and B are dirty even though their changes were flags only, which left `modified` alone.
    EXPECT_EQ(f.store->dirtyIDs(),
              (QSet<QString>{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
}

TEST(NoteStoreOperations, UpdatingWithTheSameTextChangesNothing) {
    StoreFixture f(kThree, /*syncEnabled=*/true);
    QSignalSpy changed(f.store.get(), &NoteStore::notesChanged);
    const Note before = *f.store->note(QStringLiteral("A"));
    f.clock->advance(60);
    f.store->updateText(QStringLiteral("A"), before.text());
    // An id with no note is ignored without any signal.
    f.store->updateText(QStringLiteral("missing"), QStringLiteral("ignored"));
    EXPECT_EQ(f.store->note(QStringLiteral("A"))->modified, before.modified);
    EXPECT_TRUE(f.store->dirtyIDs().isEmpty());
    EXPECT_FALSE(f.store->hasPendingSyncRequest());
    // Unchanged text counts as no change at all: no timestamp, no dirty mark, no sync request, no
    // notesChanged.
    EXPECT_EQ(changed.count(), 0);
}

TEST(NoteStoreOperations, DuplicateCopiesTextAndPinOnly) {
    std::vector<SeedNote> seed = kThree;
    seed[0].pinned = true;
    seed[0].archived = true;
    seed[0].appleID = "x-note://1";
    StoreFixture f(seed);
    // duplicate selects the copy, which gets a new id, the same text and pin, today's created
    // time, and neither the archive flag nor the appleID.
    f.store->duplicate(QStringLiteral("A"));
    const std::optional<Note> copy = f.store->selectedNote();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->id, QStringLiteral("A"));
    EXPECT_EQ(copy->title(), QStringLiteral("Alpha"));
    EXPECT_TRUE(copy->pinned);
    EXPECT_FALSE(copy->archived);
    EXPECT_FALSE(copy->appleID.has_value());
    EXPECT_EQ(copy->created, f.clock->now());
    EXPECT_EQ(f.store->notes().size(), 4U);
}

TEST(NoteStoreOperations, DeletingQueuesTheLinkedIdentifierOnce) {
    std::vector<SeedNote> seed = kThree;
    seed[0].trashed = true;
    seed[0].appleID = "x-note://A";
    seed[1].trashed = true;
    seed[2].trashed = true;
    // All three notes are in the trash, but only A carries an appleID.
    StoreFixture f(seed, /*syncEnabled=*/true);
    QSignalSpy scheduled(f.store.get(), &NoteStore::syncSoonScheduled);

    f.store->emptyTrash();
    EXPECT_TRUE(f.store->notes().empty());
    // Only the linked identifier is queued, once, for the unlinked notes add nothing.
    EXPECT_EQ(f.store->syncState().deleteQueue, QStringList{QStringLiteral("x-note://A")});
    ASSERT_EQ(scheduled.count(), 1);
    // Removing a linked note asks for a sync after 0.5 seconds.
    EXPECT_EQ(scheduled.first().first().toDouble(), 0.5);

    // flush writes the deletions, so the database file holds no rows afterwards.
    f.store->flush();
    EXPECT_TRUE(f.storedIDs().isEmpty());
}

TEST(NoteStoreOperations, DeletingAnUnlinkedNoteSchedulesNoSync) {
    StoreFixture f(kThree, /*syncEnabled=*/true);
    // B carries no appleID, so its removal needs nothing from sync.
    f.store->deletePermanently(QStringLiteral("B"));
    EXPECT_FALSE(f.store->hasPendingSyncRequest());
    EXPECT_TRUE(f.store->syncState().deleteQueue.isEmpty());
    // B leaves the middle of C, B, A.
    EXPECT_EQ(f.visibleIDs(), (QStringList{QStringLiteral("C"), QStringLiteral("A")}));
}

TEST(NoteStoreSelection, FollowsTheVisibleListWhenTheSelectedNoteLeavesIt) {
    StoreFixture f(kThree);
    // Start-up selects the first visible note: the newest.
    EXPECT_EQ(f.store->selectedNoteID(), QStringLiteral("C"));

    // Archiving under All moves to the next row (C, B, A: from B to A), or, from the last row, to the
    // row before it.
    f.store->setSelectedNoteID(QStringLiteral("B"));
    // Under All the list is C, B, A; B leaves it, and the row after it, A, takes the selection.
    f.store->toggleArchive(QStringLiteral("B"));
    EXPECT_EQ(f.store->selectedNoteID(), QStringLiteral("A"));
    // A is now the last row, so the selection moves back to C.
    f.store->toggleArchive(QStringLiteral("A"));
    EXPECT_EQ(f.store->selectedNoteID(), QStringLiteral("C"));
    // This unarchives A; C stays selected since it is still visible.
    f.store->toggleArchive(QStringLiteral("A"));

    // Unarchiving the selected note while Archive is shown: the next archived note, then none.
    f.store->toggleArchive(QStringLiteral("A"));
    f.store->setSidebarSelection(SidebarItem::archive());
    // C is not in the Archive list, so the first archived row is selected: B, which is newer than
    // A (20 s old against 30 s).
    f.store->ensureSelectionVisible();
    EXPECT_EQ(f.store->selectedNoteID(), QStringLiteral("B"));
    f.store->toggleArchive(QStringLiteral("B"));
    EXPECT_EQ(f.store->selectedNoteID(), QStringLiteral("A"));
    // A was the last archived note; with the list empty the selection becomes nullopt.
    f.store->toggleArchive(QStringLiteral("A"));
    EXPECT_EQ(f.store->selectedNoteID(), std::nullopt);

    // Pinned with nothing pinned leaves nothing selected; back to All selects the first note.
    f.store->setSidebarSelection(SidebarItem::pinned());
    f.store->ensureSelectionVisible();
    EXPECT_EQ(f.store->selectedNoteID(), std::nullopt);
    f.store->setSidebarSelection(SidebarItem::all());
    f.store->ensureSelectionVisible();
    // Back under All the newest note, C, is selected again.
    EXPECT_EQ(f.store->selectedNoteID(), QStringLiteral("C"));
}

TEST(NoteStoreSelection, DeletingTheLastVisibleNoteSelectsNothing) {
    StoreFixture f(std::vector<SeedNote>{{"A", "only"}});
    EXPECT_EQ(f.store->selectedNoteID(), QStringLiteral("A"));
    // With no other visible note there is no row before or after to move to.
    f.store->deletePermanently(QStringLiteral("A"));
    EXPECT_EQ(f.store->selectedNoteID(), std::nullopt);
    EXPECT_FALSE(f.store->selectedNote().has_value());
}

TEST(NoteStoreSyncRequests, TheLastRequestWinsAndNothingRunsWhileSyncIsOff) {
    StoreFixture f(kThree, /*syncEnabled=*/true);
    QSignalSpy due(f.store.get(), &NoteStore::syncDue);
    f.store->scheduleSyncSoon(0.05);
    f.store->scheduleSyncSoon(1.0); // replaces the first request
    QTest::qWait(300);
    // 300 ms is past the replaced 0.05 s request, so its time passing fires nothing.
    EXPECT_EQ(due.count(), 0);
    EXPECT_TRUE(due.wait(5000));
    // Only the 1.0 s request fires, and exactly once.
    EXPECT_EQ(due.count(), 1);

    f.store->scheduleSyncSoon(0.05);
    f.store->setSyncEnabled(false); // turning sync off drops the pending request
    EXPECT_FALSE(f.store->hasPendingSyncRequest());
    // While sync is off a new request is not even recorded.
    f.store->scheduleSyncSoon(0.01);
    EXPECT_FALSE(f.store->hasPendingSyncRequest());
    // Waiting well past 0.01 s confirms that no syncDue follows.
    QTest::qWait(100);
    EXPECT_EQ(due.count(), 1);
}
