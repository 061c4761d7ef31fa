// Whole runs against the notes service served in-process: baseline, creation, deletion in both
// directions and its queue, failures in either phase, imports in batches of fifty, markup-only changes.
#include "hoststore.h"
#include "htmlrender.h"
#include "noteshtml/noteshtml.h"
#include "storage/sqlitedb.h"
#include "store/preferencesfile.h"
#include "sync/synccontroller.h"
#include "syncfixture.h"
#include "testenvironment.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

namespace kelp::test {
namespace {

// The service runs in-process over its own host folder and records every batch it receives, which
// summary() reads. open() removes any notes a fresh store starts with, as EndToEndTest does.
class EngineTest : public ::testing::Test {
protected:
    // A fresh store; with sync off it starts with the welcome note, which these tests do without.
    std::unique_ptr<SyncStore> open(bool syncEnabled = false, QString folder = {}) {
        auto made = std::make_unique<SyncStore>(service.transport(), syncEnabled, nullptr, nullptr,
                                                std::move(folder));
        while (!made->store->notes().empty())
            made->store->deletePermanently(made->store->notes().front().id);
        return made;
    }
    QString hostAdd(const QString& text) {
        // Adding inside a transaction is how the tests change the service's store directly, as a
        // person using the service would.
        return service.host().transaction(
            [&] { return service.host().add(host::HtmlRender::fromPlainText(text)); });
    }
    QString hostText(const QString& id) { return NotesHTML::toMarkdown(service.host().note(id)->body); }
    // The operations of one batch as "op id" lines.
    QStringList summary(qsizetype batch) const {
        QStringList lines;
        // QList::value gives an empty array for a batch index out of range, so summary() of a
        // missing batch is empty. An op without an id, such as a listing, reads "list " with a
        // trailing space.
        for (const QJsonValue& value : service.batches().value(batch)) {
            const QJsonObject op = value.toObject();
            lines.append(op.value(QStringLiteral("op")).toString() + u' ' +
                         op.value(QStringLiteral("id")).toString());
        }
        return lines;
    }

    HostTransport service{makeTempFolder(QStringLiteral("host"))};
};

TEST_F(EngineTest, TheFirstRunTakesTheBaselineAndCreatesEveryLocalNote) {
    // These exist before Kelp's first run, so they make the baseline: known but never imported.
    const QStringList existing{hostAdd(QStringLiteral("Old one")), hostAdd(QStringLiteral("Old two")),
                               hostAdd(QStringLiteral("Old three"))};
    auto s = open();
    const QString kept = s->add(QStringLiteral("# Mine\nwords"));
    const QString binned = s->add(QStringLiteral("# Binned"));
    s->store->trash(binned);
    // Blank: not created until it has content. Made last, as selecting another note would discard it.
    s->store->newNote();
    const QString blank = s->store->notes().back().id;

    // The store holds three notes, but only the one with content that is not trashed is created;
    // the blank and the binned one stay unlinked, leaving four notes in the service.
    ASSERT_EQ(s->sync(), QString());
    EXPECT_TRUE(s->store->syncState().baselineDone);
    for (const QString& id : existing)
        EXPECT_TRUE(s->store->syncState().known.contains(id));
    ASSERT_EQ(s->store->notes().size(), 3u) << "nothing was imported";
    const Note* mine = s->store->note(kept);
    ASSERT_TRUE(mine->appleID);
    EXPECT_EQ(hostText(*mine->appleID), QStringLiteral("# Mine\nwords"));
    // The stored hash and service time are those of the text just pushed, so the next run sees no
    // change on either side.
    EXPECT_EQ(mine->syncHash, Note::syncHashOf(mine->text()));
    EXPECT_EQ(mine->appleModified, service.host().note(*mine->appleID)->modified);
    EXPECT_TRUE(s->store->syncState().known.contains(*mine->appleID));
    EXPECT_FALSE(s->store->note(blank)->appleID);
    EXPECT_FALSE(s->store->note(binned)->appleID);
    EXPECT_EQ(service.host().listing().size(), 4);

    // Once the blank note has words, the next run creates it.
    s->store->updateText(blank, QStringLiteral("# Now with words"));
    ASSERT_EQ(s->sync(), QString());
    EXPECT_TRUE(s->store->note(blank)->appleID);

    s->relaunch(); // the known set and the link survive a restart: nothing is imported
    ASSERT_EQ(s->sync(), QString());
    EXPECT_EQ(s->store->notes().size(), 3u);
}

TEST_F(EngineTest, NotesNewToTheServiceAreImportedFiftyAtATime) {
    auto s = open(true);
    // A long interval keeps timed runs out of the run count checked below.
    s->store->setSyncInterval(3600);
    // The first run is the baseline of an empty service.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return s->controller->lastSync().has_value(); }, 20000)); // baseline: empty
    // All 120 notes appear in one transaction, so they are all new to Kelp at once.
    service.host().transaction([&] {
        for (int i = 0; i < 120; ++i)
            service.host().add(host::HtmlRender::fromPlainText(QStringLiteral("Imported %1").arg(i)));
    });
    // Only batches sent after this point are inspected.
    const qsizetype first = service.batches().size();
    // Clearing the selection lets the test check that importing selects a note.
    s->store->setSelectedNoteID(std::nullopt);
    s->controller->syncNow(false);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return s->store->notes().size() == 120 && !s->controller->isSyncing(); }, 30000));
    // An extra pause lets any late follow-up run be sent and counted before the checks.
    QTest::qWait(600);
    QList<int> fetched;
    for (qsizetype b = first; b < service.batches().size(); ++b) {
        // Batches without a listing are the fetch batches. Their get counts show the 120 notes
        // fetched as 50, 50 and 20.
        if (!summary(b).contains(QStringLiteral("list ")))
            fetched.append(int(summary(b).filter(QStringLiteral("get ")).size()));
    }
    EXPECT_EQ(fetched, (QList<int>{50, 50, 20}));
    EXPECT_EQ(service.runs(), 4) << "two follow-ups, then quiet";
    EXPECT_TRUE(s->store->selectedNoteID().has_value()) << "importing selects a note when none was selected";
    QSet<QString> linked;
    for (const Note& note : s->store->notes()) {
        ASSERT_TRUE(note.appleID);
        linked.insert(*note.appleID);
        EXPECT_TRUE(note.text().startsWith(QStringLiteral("# Imported ")));
    }
    EXPECT_EQ(linked.size(), 120);
}

TEST_F(EngineTest, DeletionsTravelBothWays) {
    auto s = open();
    ASSERT_EQ(s->sync(), QString()); // baseline
    const QString a = s->add(QStringLiteral("# Trash me"));
    const QString b = s->add(QStringLiteral("# Delete me"));
    const QString c = s->add(QStringLiteral("# Deleted over there"));
    ASSERT_EQ(s->sync(), QString());
    const QString aRemote = *s->store->note(a)->appleID;
    const QString bRemote = *s->store->note(b)->appleID;
    const QString cRemote = *s->store->note(c)->appleID;

    // Note a is only trashed, b is trashed and then deleted permanently, and c is removed in the
    // service, all before one run.
    s->store->trash(a);
    s->store->trash(b);
    s->store->deletePermanently(b);
    service.host().transaction([&] { service.host().remove(cRemote); });
    ASSERT_EQ(s->sync(), QString());
    // The second-to-last batch holds b's deletion followed by the listing. Note a still reaches
    // Recently Deleted in the service, and its local copy keeps its text but loses its link.
    EXPECT_EQ(summary(service.batches().size() - 2),
              (QStringList{QStringLiteral("delete ") + bRemote, QStringLiteral("list ")}));
    EXPECT_TRUE(service.host().note(aRemote)->inRecentlyDeleted());
    EXPECT_TRUE(service.host().note(bRemote)->inRecentlyDeleted());
    const Note* trashed = s->store->note(a);
    EXPECT_TRUE(trashed->trashed);
    EXPECT_FALSE(trashed->appleID);
    EXPECT_EQ(trashed->text(), QStringLiteral("# Trash me"));
    // Removal in the service trashes the local note with a trash date and drops its link.
    const Note* gone = s->store->note(c);
    EXPECT_TRUE(gone->trashed);
    EXPECT_TRUE(gone->trashedDate.has_value());
    EXPECT_FALSE(gone->appleID);

    s->store->restore(a); // a restored note is a new note for the service
    ASSERT_EQ(s->sync(), QString());
    ASSERT_TRUE(s->store->note(a)->appleID);
    // Restoring gives a new remote note, not the one in Recently Deleted.
    EXPECT_NE(*s->store->note(a)->appleID, aRemote);
    EXPECT_FALSE(service.host().note(*s->store->note(a)->appleID)->inRecentlyDeleted());
}

TEST_F(EngineTest, QueuedDeletionsSurviveQuittingAndFailedRuns) {
    auto s = open();
    ASSERT_EQ(s->sync(), QString());
    const QString a = s->add(QStringLiteral("# One"));
    const QString b = s->add(QStringLiteral("# Two"));
    ASSERT_EQ(s->sync(), QString());
    const QString aRemote = *s->store->note(a)->appleID;
    const QString bRemote = *s->store->note(b)->appleID;
    s->store->deletePermanently(a);
    s->relaunch();
    // The deletion is queued by remote ID and the queue survives the relaunch.
    EXPECT_EQ(s->store->syncState().deleteQueue, QStringList{aRemote});

    // The run fails at the script, so nothing in the queue is confirmed and both deletions stay
    // queued, in order.
    service.failNext(ScriptError{QStringLiteral("Apple Notes: busy")});
    EXPECT_EQ(s->sync(), QStringLiteral("Apple Notes: busy"));
    s->store->deletePermanently(b);
    EXPECT_EQ(s->store->syncState().deleteQueue, (QStringList{aRemote, bRemote}))
        << "a deletion leaves the queue only once the service confirms it";
    s->relaunch();
    EXPECT_EQ(s->store->syncState().deleteQueue, (QStringList{aRemote, bRemote}));

    // One successful run confirms both, and the empty queue is also what a relaunch reads back.
    ASSERT_EQ(s->sync(), QString());
    EXPECT_TRUE(s->store->syncState().deleteQueue.isEmpty());
    EXPECT_TRUE(service.host().note(aRemote)->inRecentlyDeleted());
    EXPECT_TRUE(service.host().note(bRemote)->inRecentlyDeleted());
    s->relaunch();
    EXPECT_TRUE(s->store->syncState().deleteQueue.isEmpty());
}

TEST_F(EngineTest, ADeletionTheScriptNeverAnsweredIsSentAgain) {
    auto s = open();
    ASSERT_EQ(s->sync(), QString());
    const QString id = s->add(QStringLiteral("# Short-lived"));
    ASSERT_EQ(s->sync(), QString());
    const QString remote = *s->store->note(id)->appleID;
    s->store->deletePermanently(id);
    // A reply with the listing but without the deletion's result: the script stopped before it.
    service.failNext(AppleNotes::Results{QJsonObject{{QStringLiteral("op"), QStringLiteral("list")},
                                                     {QStringLiteral("ok"), true},
                                                     {QStringLiteral("list"), QJsonArray()}}});
    ASSERT_EQ(s->sync(), QString());
    // Without a result the deletion stays queued, and the following run sends it again.
    EXPECT_EQ(s->store->syncState().deleteQueue, QStringList{remote});
    ASSERT_EQ(s->sync(), QString());
    EXPECT_TRUE(s->store->syncState().deleteQueue.isEmpty());
    EXPECT_TRUE(service.host().note(remote)->inRecentlyDeleted());
}

TEST_F(EngineTest, AFailedWorkBatchKeepsTheLinkAndDeletesWithTheNextRun) {
    auto s = open();
    ASSERT_EQ(s->sync(), QString());
    const QString a = s->add(QStringLiteral("# Going"));
    ASSERT_EQ(s->sync(), QString());
    const QString remote = *s->store->note(a)->appleID;
    s->store->trash(a);
    // Holding makes the service keep each batch until it is released; waiting() counts held
    // batches.
    service.setHolding(true);
    s->controller->syncNow(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.waiting() == 1; }, 20000));
    // The first held batch is the listing.
    service.release(); // the listing goes through; the work batch fails
    // The failure is armed for the work batch, the next one the service handles.
    service.failNext(
        AppleNotes::SystemError{AppleNotes::SystemError::Kind::launch, QStringLiteral("no runner")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.waiting() == 1; }, 20000));
    service.setHolding(false);
    service.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s->controller->isSyncing(); }, 20000));
    // A launch failure's status is just its own text, here "no runner".
    EXPECT_EQ(s->controller->status(), SyncStatus::error(QStringLiteral("no runner")));
    EXPECT_EQ(s->store->note(a)->appleID, remote) << "the link stays until the service confirms the deletion";
    EXPECT_FALSE(service.host().note(remote)->inRecentlyDeleted());

    ASSERT_EQ(s->sync(), QString());
    EXPECT_TRUE(service.host().note(remote)->inRecentlyDeleted());
    EXPECT_FALSE(s->store->note(a)->appleID);
    // The remote note stays known, so deleting it does not bring it back as an import.
    EXPECT_EQ(s->store->notes().size(), 1u) << "the remote note was known, so it is not imported";
}

TEST_F(EngineTest, AMissingListingFailsTheRunWithTheLastError) {
    auto s = open();
    const struct {
        AppleNotes::Reply reply;
        QString message;
    } cases[] = {
        {AppleNotes::Results{}, QStringLiteral("Couldn't read Apple Notes")},
        {AppleNotes::Results{
             QJsonObject{{QStringLiteral("op"), QStringLiteral("list")},
                         {QStringLiteral("ok"), false},
                         {QStringLiteral("error"), QStringLiteral("Error: Notes is asleep")}}},
         QStringLiteral("Apple Notes: Error: Notes is asleep")},
    };
    for (const auto& c : cases) {
        service.failNext(c.reply);
        EXPECT_EQ(s->sync(), c.message);
        EXPECT_EQ(s->controller->status().text(s->controller->lastSync()), c.message);
    }
}

TEST_F(EngineTest, ARunWithoutStorageFailsAndChangesNothing) {
    const QString folder = makeTempFolder(QStringLiteral("broken"));
    // 4096 'x' bytes are not a valid SQLite file, so the store opens without storage.
    QFile garbage(folder + QStringLiteral("/notes.sqlite"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(4096, 'x'));
    garbage.close();
    hostAdd(QStringLiteral("Already there"));
    auto s = open(false, folder);
    ASSERT_FALSE(s->store->hasStorage());
    // The run returns the storage error and sends no batch, so the note already in the service is
    // never seen.
    EXPECT_EQ(s->sync(), s->store->storageError());
    EXPECT_TRUE(service.batches().isEmpty());
    // value_or(false) treats a missing key as not done: no baseline was recorded.
    EXPECT_FALSE(PreferencesFile(s->preferencesPath)
                     .boolValue(QStringLiteral("appleNotesBaselineDone"))
                     .value_or(false));
}

TEST_F(EngineTest, TheServicesRenderingOfAPushedTextIsNoChange) {
    // The host's "render" setting is turned on for this test.
    service.host().setSetting(QStringLiteral("render"), QStringLiteral("on"));
    auto s = open();
    ASSERT_EQ(s->sync(), QString());
    const QString text = QStringLiteral("# Title\n**bold** and *italic* and ==marked==\n- item");
    const QString id = s->add(text);
    ASSERT_EQ(s->sync(), QString());
    const QString remote = *s->store->note(id)->appleID;
    for (int round = 0; round < 2; ++round) {
        // The service touches the note (as its own rendering pass would) without changing the words,
        // late enough for its time to count as a change.
        QTest::qWait(5);
        // Setting the same body changes only the note's modification time.
        service.host().transaction(
            [&] { service.host().setBody(remote, service.host().note(remote)->body); });
        ASSERT_EQ(s->sync(), QString());
        const Note* note = s->store->note(id);
        EXPECT_EQ(note->text(), text) << round;
        // The new service time is recorded, so the touch counts as seen and is neither imported as
        // a change nor kept as a conflict.
        EXPECT_EQ(note->appleModified, service.host().note(remote)->modified) << round;
        EXPECT_EQ(s->store->notes().size(), 1u) << "no conflict copy";
        s->relaunch(); // the second round runs without the remembered keys
    }
}

// Locked in the service, then edited in Kelp before a run saw the lock: the edit is kept as a copy (which
// goes out as a new note), the note turns read-only, and nothing waits to be sent for good.
TEST_F(EngineTest, AnEditOfANoteLockedMeanwhileIsKeptAsACopy) {
    auto s = open();
    ASSERT_EQ(s->sync(), QString());
    const QString id = s->add(QStringLiteral("# Diary\nday one"));
    ASSERT_EQ(s->sync(), QString());
    const QString remote = *s->store->note(id)->appleID;
    // The lock happens in the service before Kelp's edit reaches it.
    service.host().transaction([&] { service.host().setLocked(remote, true); });
    s->store->updateText(id, QStringLiteral("# Diary\nday one\nday two"));
    ASSERT_EQ(s->sync(), QString());
    // Further runs send the copy out as a new note and leave nothing waiting.
    ASSERT_TRUE(s->syncUntilQuiet());
    EXPECT_TRUE(s->store->note(id)->readOnly);
    // The locked note itself counts as synced, so it is not sent again.
    EXPECT_EQ(s->store->note(id)->syncState(), Note::SyncState::synced);
    ASSERT_EQ(s->store->notes().size(), 2u);
    const Note& copy = s->store->notes().back();
    EXPECT_TRUE(
        copy.text().startsWith(QStringLiteral("# Diary\nday one\nday two\n\n> Conflict copy from Kelp")));
    ASSERT_TRUE(copy.appleID) << "the copy reaches the service as a note of its own";
    // The service note stays locked; Kelp's edit reached it only through the copy.
    EXPECT_EQ(service.host().note(remote)->locked, true);
}

TEST_F(EngineTest, ALockedNoteTurnsReadOnlyAndALockedNewNoteIsNeverImported) {
    auto s = open();
    ASSERT_EQ(s->sync(), QString());
    const QString id = s->add(QStringLiteral("# Private"));
    ASSERT_EQ(s->sync(), QString());
    const QString remote = *s->store->note(id)->appleID;
    // A new note locked before any run sees it is added to the known set, so it is never imported
    // even once unlocked.
    const QString lockedNew = hostAdd(QStringLiteral("Secret new"));
    service.host().transaction([&] {
        service.host().setLocked(remote, true);
        service.host().setLocked(lockedNew, true);
    });
    ASSERT_EQ(s->sync(), QString());
    EXPECT_TRUE(s->store->note(id)->readOnly);
    // The linked note turns read-only, with the lock as the reason, and still counts as synced.
    EXPECT_TRUE(s->store->isLockedInService(*s->store->note(id)));
    EXPECT_EQ(s->store->note(id)->syncState(), Note::SyncState::synced);
    EXPECT_EQ(s->store->notes().size(), 1u);
    EXPECT_TRUE(s->store->syncState().known.contains(lockedNew));
    service.host().transaction([&] { service.host().setLocked(lockedNew, false); });
    ASSERT_EQ(s->sync(), QString());
    EXPECT_EQ(s->store->notes().size(), 1u) << "a note once seen locked is never imported";
    // Unlocked in the service: editable again.
    service.host().transaction([&] { service.host().setLocked(remote, false); });
    ASSERT_EQ(s->sync(), QString());
    EXPECT_FALSE(s->store->note(id)->readOnly);
    EXPECT_FALSE(s->store->isLockedInService(*s->store->note(id)));
}

TEST_F(EngineTest, ReadOnlyNotesFollowTheServiceAndStillDeleteIt) {
    auto s = open();
    ASSERT_EQ(s->sync(), QString());
    const QString remote = hostAdd(QStringLiteral("With a picture"));
    // One attachment makes the imported note read-only in Kelp.
    service.host().transaction([&] { service.host().addAttachments(remote, 1); });
    ASSERT_EQ(s->sync(), QString());
    const Note* imported = s->linkedTo(remote);
    ASSERT_TRUE(imported);
    EXPECT_TRUE(imported->readOnly);
    const QString id = imported->id;
    // Read-only notes can still be trashed, and trashing moves the service's note to Recently
    // Deleted.
    s->store->trash(id);
    ASSERT_EQ(s->sync(), QString());
    EXPECT_TRUE(service.host().note(remote)->inRecentlyDeleted());
}

} // namespace
} // namespace kelp::test
