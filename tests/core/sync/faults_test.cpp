// What sync must survive besides the service's own faults: a crash right after a run, notes deleted
// while a batch is out, a quit while deletions are queued, lost preferences, a damaged database, and
// a database that cannot start its transaction.
#include "hostfault.h"
#include "hostservice.h"
#include "htmlrender.h"
#include "noteshtml/noteshtml.h"
#include "storage/notedatabase.h"
#include "sync/syncplanner.h"
#include "syncfixture.h"
#include "testenvironment.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace kelp::test {
namespace {

class SyncFaultsTest : public ::testing::Test {
protected:
    std::unique_ptr<SyncStore> open() {
        auto made = std::make_unique<SyncStore>(service.transport(), false);
        while (!made->store->notes().empty()) // the welcome note
            made->store->deletePermanently(made->store->notes().front().id);
        EXPECT_EQ(made->sync(), QString()); // the baseline
        return made;
    }
    QString hostAdd(const QString& text) {
        return service.host().transaction(
            [&] { return service.host().add(host::HtmlRender::fromPlainText(text)); });
    }
    // Notes outside "Recently Deleted".
    qsizetype liveInService() { return service.host().listing().size(); }
    // Starts a run whose work batch waits in the service until released.
    void startRunAndHoldWork(SyncStore& s) {
        service.setHolding(true);
        s.controller->syncNow(true);
        ASSERT_EQ(service.waiting(), 1);
        service.release(); // the listing goes through
        ASSERT_EQ(service.waiting(), 1) << "a work batch is out";
    }
    void finishRun(SyncStore& s) {
        service.setHolding(false);
        service.release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !s.controller->isSyncing(); }, 20000));
    }

    HostTransport service{makeTempFolder(QStringLiteral("host"))};
};

// The links, known identifiers and queues of a run are on disk before it counts as done: a kill right
// after it neither creates nor imports anything a second time.
TEST_F(SyncFaultsTest, AKillRightAfterARunRepeatsNothing) {
    auto s = open();
    const QString mine = s->add(QStringLiteral("# Mine\nwritten here"));
    const QString theirs = hostAdd(QStringLiteral("Theirs"));
    ASSERT_EQ(s->sync(), QString());
    s->crashAndRelaunch();
    ASSERT_TRUE(s->syncUntilQuiet());
    EXPECT_EQ(liveInService(), 2);
    ASSERT_EQ(s->store->notes().size(), 2u);
    ASSERT_TRUE(s->store->note(mine) && s->store->note(mine)->appleID);
    EXPECT_TRUE(s->linkedTo(theirs));
}

TEST_F(SyncFaultsTest, ANoteDeletedWhileItsCreateWasOutIsDeletedInTheServiceToo) {
    auto s = open();
    const QString id = s->add(QStringLiteral("# Short-lived"));
    startRunAndHoldWork(*s);
    s->store->deletePermanently(id);
    finishRun(*s);
    ASSERT_TRUE(s->syncUntilQuiet());
    EXPECT_TRUE(s->store->notes().empty()) << "the service's copy is never imported";
    EXPECT_EQ(liveInService(), 0);
}

TEST_F(SyncFaultsTest, ANoteDeletedWhileItsFetchWasOutStaysDeleted) {
    auto s = open();
    const QString id = s->add(QStringLiteral("# Shared"));
    ASSERT_EQ(s->sync(), QString());
    const QString remote = *s->store->note(id)->appleID;
    service.host().transaction(
        [&] { service.host().setBody(remote, host::HtmlRender::fromPlainText(u"Edited there"_qs)); });
    s->store->trash(id);
    startRunAndHoldWork(*s);
    s->store->deletePermanently(id);
    finishRun(*s);
    ASSERT_TRUE(s->syncUntilQuiet());
    EXPECT_TRUE(s->store->notes().empty());
    EXPECT_EQ(liveInService(), 0);
}

// A deletion leaves the queue only once the service confirms it, whatever happens in between.
TEST_F(SyncFaultsTest, QueuedDeletionsSurviveAQuitInTheMiddleOfARun) {
    auto s = open();
    const QString id = s->add(QStringLiteral("# Doomed"));
    ASSERT_EQ(s->sync(), QString());
    const QString remote = *s->store->note(id)->appleID;
    s->store->trash(id);
    s->store->deletePermanently(id);
    s->store->flush();
    service.setHolding(true);
    s->controller->syncNow(true); // the listing batch, carrying the deletion, stays out
    s->crashAndRelaunch();
    service.setHolding(false);
    service.clearWaiting(); // it never reached the service
    EXPECT_EQ(s->store->syncState().deleteQueue, QStringList{remote});
    ASSERT_EQ(s->sync(), QString());
    EXPECT_TRUE(s->store->syncState().deleteQueue.isEmpty());
    EXPECT_TRUE(service.host().note(remote)->inRecentlyDeleted());
}

// A deletion the service keeps refusing stays queued (and the link stays) until it has failed several
// times; then Kelp gives up and says so, and the service's copy is never imported again.
TEST_F(SyncFaultsTest, ADeletionRefusedTooOftenIsGivenUpAndSaidSo) {
    auto s = open();
    const QString trashed = s->add(QStringLiteral("# Trashed here"));
    const QString deleted = s->add(QStringLiteral("# Deleted here"));
    ASSERT_EQ(s->sync(), QString());
    const QString trashedRemote = *s->store->note(trashed)->appleID;
    const QString deletedRemote = *s->store->note(deleted)->appleID;
    s->store->trash(deleted);
    s->store->deletePermanently(deleted); // queued: goes out with the listing
    for (int run = 1; run < SyncPlanner::kMaxDeleteFailures; ++run) {
        host::HostFault::arm(service.host(), {QStringLiteral("delete-error")});
        ASSERT_EQ(s->sync(), QString()) << run;
        EXPECT_EQ(s->store->syncState().deleteQueue, QStringList{deletedRemote}) << run;
        s->relaunch();
    }
    host::HostFault::arm(service.host(), {QStringLiteral("delete-error")});
    EXPECT_EQ(s->sync(), SyncController::gaveUpMessage(1));
    EXPECT_TRUE(s->store->syncState().deleteQueue.isEmpty());

    s->store->trash(trashed); // deleted in the work batch; the link stays until that is confirmed
    for (int run = 1; run < SyncPlanner::kMaxDeleteFailures; ++run) {
        host::HostFault::arm(service.host(), {QStringLiteral("delete-error")});
        ASSERT_EQ(s->sync(), QString()) << run;
        EXPECT_EQ(s->store->note(trashed)->appleID, trashedRemote) << run;
    }
    host::HostFault::arm(service.host(), {QStringLiteral("delete-error")});
    EXPECT_EQ(s->sync(), SyncController::gaveUpMessage(1));
    EXPECT_FALSE(s->store->note(trashed)->appleID);

    EXPECT_EQ(liveInService(), 2) << "both copies are still there, as the message says";
    ASSERT_TRUE(s->syncUntilQuiet());
    EXPECT_EQ(s->store->notes().size(), 1u) << "a copy Kelp gave up on is not imported";
}

// With the preferences file lost, what sync knows is still in the database: the baseline is not taken
// again, so notes created in the service meanwhile are imported.
TEST_F(SyncFaultsTest, LostPreferencesDoNotRetakeTheBaseline) {
    auto s = open();
    s->add(QStringLiteral("# Here"));
    ASSERT_EQ(s->sync(), QString());
    QFile::remove(s->preferencesPath);
    s->relaunch();
    const QString later = hostAdd(QStringLiteral("Written there meanwhile"));
    ASSERT_TRUE(s->syncUntilQuiet());
    EXPECT_TRUE(s->linkedTo(later));
    EXPECT_EQ(s->store->notes().size(), 2u);
}

QByteArray fileHash(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly)
               ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
               : QByteArray();
}

// A file that opens but fails while its notes are read is reported like one that does not open, with
// sync on or off, and nothing is written into it.
TEST_F(SyncFaultsTest, ADatabaseDamagedPartWayIsReportedAndLeftAlone) {
    for (const bool syncEnabled : {false, true}) {
        auto s = std::make_unique<SyncStore>(service.transport(), syncEnabled);
        for (int i = 0; i < 2000; ++i)
            s->add(QStringLiteral("# Note %1\n").arg(i) + QString(200, u'x'));
        s->store->flush();
        const QString path = s->folder + QStringLiteral("/notes.sqlite");
        s->controller.reset();
        s->store.reset(); // closes the database and folds the journal into the file
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_GT(file.size(), 4096 * 64);
            file.seek(4096 * 40); // one page in the middle of the notes
            file.write(QByteArray(4096, '\x5a'));
        }
        const QByteArray before = fileHash(path);
        s->relaunch();
        EXPECT_FALSE(s->store->hasStorage()) << syncEnabled;
        EXPECT_TRUE(s->store->storageError().contains(path)) << s->store->storageError().toStdString();
        EXPECT_TRUE(s->store->notes().empty());
        if (syncEnabled) {
            EXPECT_EQ(s->sync(), s->store->storageError());
        }
        s->store->newNote();
        s->store->flush();
        s->controller.reset();
        s->store.reset();
        EXPECT_EQ(fileHash(path), before) << "nothing may be written into a damaged file";
    }
}

// Each row and each piece of sync state is still written when the transaction cannot begin.
TEST(SyncStateTables, EveryChangeIsTriedWhenNoTransactionCanBegin) {
    const QString folder = makeTempFolder(QStringLiteral("db"));
    QString error;
    std::unique_ptr<NoteDatabase> database = NoteDatabase::open(folder, &error);
    ASSERT_TRUE(database) << error.toStdString();
    const Note note(QStringLiteral("N"), QStringLiteral("# Text"), 1, 2);
    SyncStateChange change;
    change.known = {QStringLiteral("k1"), QStringLiteral("k2")};
    change.queued = {QStringLiteral("q1")};
    change.createsSent.insert(QStringLiteral("N"), {QStringLiteral("h"), QStringLiteral("k")});
    change.baselineDone = true;
    database->db().exec(QStringLiteral("BEGIN")); // a transaction already open: BEGIN now fails
    bool written = false;
    const QSet<QString> rows = database->write(
        {note.id}, [&](const QString&) { return &note; },
        [&](SQLiteDB& db) { SyncStateTables::write(db, change); }, &written);
    database->db().exec(QStringLiteral("COMMIT"));
    EXPECT_EQ(rows, QSet<QString>{note.id});
    EXPECT_TRUE(written);
    const SyncState state = database->loadSyncState();
    EXPECT_EQ(state.known, (QSet<QString>{QStringLiteral("k1"), QStringLiteral("k2")}));
    EXPECT_EQ(state.deleteQueue, QStringList{QStringLiteral("q1")});
    EXPECT_TRUE(state.pendingCreates.contains(QStringLiteral("N")));
    EXPECT_TRUE(state.baselineDone);
}

} // namespace
} // namespace kelp::test
