/*
 * Tests for when the store writes to disk: the delay after edits, the SaveSchedule rule that caps
 * the wait during steady typing, the retry after a failed write, deletes reaching the file on
 * flush, and what start-up loads, creates or refuses. Store tests watch NoteStore::flushed and
 * read rows back through the fixture's own connection; the SaveSchedule test replays key times in
 * simulated time with no store at all.
 */
#include "storefixture.h"

#include "storage/notedatabase.h"
#include "store/preferencesfile.h"
#include "store/saveschedule.h"
#include "testenvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace kelp;
using namespace kelp::test;

// Ten edits 40 ms apart all fall inside the save delay, so nothing is written until kSaveDelayMs
// after the last one.
TEST(NoteStoreSaving, TenQuickEditsBecomeOneWriteAfterTheLastEdit) {
    StoreFixture f(std::vector<SeedNote>{{"A", "start"}});
    QSignalSpy flushed(f.store.get(), &NoteStore::flushed);
    QElapsedTimer sinceLastEdit;
    for (int i = 1; i <= 10; ++i) {
        f.store->updateText(QStringLiteral("A"), QStringLiteral("edit %1").arg(i));
        // Restarted on every edit, so after the loop it measures the time since the last edit.
        sinceLastEdit.start();
        QTest::qWait(40);
    }
    EXPECT_EQ(flushed.count(), 0);
    ASSERT_TRUE(flushed.wait(5000));
    // 50 ms of slack for timer delivery.
    EXPECT_GE(sinceLastEdit.elapsed(), NoteStore::kSaveDelayMs - 50);
    // flushed carries 1 and then 0 here; when a write fails, as in the test further down, the
    // second value is 1.
    EXPECT_EQ(flushed.first().at(0).toInt(), 1);
    EXPECT_EQ(flushed.first().at(1).toInt(), 0);
    EXPECT_EQ(f.storedText(QStringLiteral("A")), QStringLiteral("edit 10"));
    // Waiting past another full delay shows that no second write follows.
    QTest::qWait(NoteStore::kSaveDelayMs + 200);
    EXPECT_EQ(flushed.count(), 1);
}

namespace {

// Simulated time: keys at the given moments; a write happens when its delay has run out before the
// next key. Returns the moments of the writes.
std::vector<qint64> writesFor(const std::vector<qint64>& keys) {
    SaveSchedule schedule;
    std::vector<qint64> writes;
    std::optional<qint64> due;
    for (const qint64 key : keys) {
        // A write whose due time comes at or before the next key happens first, and taken() tells
        // the schedule so its maximum wait starts anew.
        if (due && *due <= key) {
            writes.push_back(*due);
            schedule.taken();
        }
        // changed(key) gives the delay from this key; for isolated keys {0, 1000, 2000} it is 800
        // each time, giving writes at 800, 1800 and 2800.
        due = key + schedule.changed(key);
    }
    // The write still pending after the final key always happens.
    if (due)
        writes.push_back(*due);
    return writes;
}

} // namespace

TEST(SaveSchedule, SteadyTypingIsWrittenAtLeastEveryFiveSecondsAndABurstOnce) {
    std::vector<qint64> typing; // 30 s at 5 keys a second
    // Keys 200 ms apart never leave the quiet time to run out, so only the maximum wait produces
    // writes.
    for (qint64 t = 0; t < 30000; t += 200)
        typing.push_back(t);
    const std::vector<qint64> writes = writesFor(typing);
    ASSERT_GE(writes.size(), 6U);
    // The first write comes kMaxWaitMs after the first key, at 0.
    EXPECT_EQ(writes.front(), SaveSchedule::kMaxWaitMs);
    for (std::size_t i = 1; i < writes.size(); ++i)
        EXPECT_LE(writes[i] - writes[i - 1], SaveSchedule::kMaxWaitMs) << "write " << i;
    // The last keys are written within the quiet time after them.
    EXPECT_GE(writes.back(), typing.back());
    EXPECT_LE(writes.back(), typing.back() + SaveSchedule::kQuietMs);

    // Ten keys 50 ms apart give one write, a quiet time after the last key at 450.
    const std::vector<qint64> burst{0, 50, 100, 150, 200, 250, 300, 350, 400, 450};
    EXPECT_EQ(writesFor(burst), std::vector<qint64>{450 + SaveSchedule::kQuietMs});
    // Typing with pauses longer than the quiet time is written after each pause, never later.
    EXPECT_EQ(writesFor({0, 1000, 2000}), (std::vector<qint64>{800, 1800, 2800}));
}

TEST(NoteStoreSaving, ANoteEditedWithoutPauseIsWrittenWhenTheMaximumWaitIsUp) {
    StoreFixture f(std::vector<SeedNote>{{"A", "start"}});
    QSignalSpy flushed(f.store.get(), &NoteStore::flushed);
    // A key every 0.2 s on the store's clock for 4.8 s, with no event processed between them: the
    // quiet time alone would never run out.
    for (int i = 1; i <= 25; ++i) {
        // Only the fake clock moves; no event loop runs between keys, so no timer can fire.
        if (i > 1)
            f.clock->advance(0.2);
        f.store->updateText(QStringLiteral("A"), QStringLiteral("typing %1").arg(i));
        // The delay never exceeds the usual save delay, and it shrinks as the maximum wait runs
        // out.
        EXPECT_LE(f.store->pendingSaveDelayMs(), NoteStore::kSaveDelayMs);
    }
    // After 25 keys the clock is 4.8 s past the first one, so at most 200 ms of the 5 s maximum
    // wait remains.
    EXPECT_LE(f.store->pendingSaveDelayMs(), 200);
    EXPECT_EQ(flushed.count(), 0);
    f.clock->advance(0.2);
    f.store->updateText(QStringLiteral("A"), QStringLiteral("typing 26")); // 5 s after the first key
    // The 26th key lands exactly at 5.0 s, so the write is due at once.
    EXPECT_EQ(f.store->pendingSaveDelayMs(), 0);
    ASSERT_TRUE(flushed.wait(1000));
    EXPECT_EQ(f.storedText(QStringLiteral("A")), QStringLiteral("typing 26"));

    // The next key starts a new maximum wait and the usual quiet time.
    f.clock->advance(0.2);
    f.store->updateText(QStringLiteral("A"), QStringLiteral("typing 27"));
    // After the write the next key gets the full quiet time again, give or take the 100 ms
    // allowed.
    EXPECT_GT(f.store->pendingSaveDelayMs(), NoteStore::kSaveDelayMs - 100);
}

TEST(NoteStoreSaving, DeletingThenFlushingAtOnceRemovesTheRow) {
    StoreFixture f(std::vector<SeedNote>{{"A", "keep"}, {"B", "remove"}});
    f.store->deletePermanently(QStringLiteral("B"));
    f.store->flush(); // what quitting does
    // The row for B is gone from the file even though no timer ran.
    EXPECT_EQ(f.storedIDs(), QStringList{QStringLiteral("A")});
}

TEST(NoteStoreSaving, AFailedWriteStaysDirtyAndIsTriedAgain) {
    StoreFixture f(std::vector<SeedNote>{{"A", "start"}});
    // A trigger that aborts every insert into notes makes the write fail without touching the
    // disk.
    f.store->database()->db().exec(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE INSERT ON notes BEGIN SELECT RAISE(ABORT, 'disk says no'); END"));
    QSignalSpy flushed(f.store.get(), &NoteStore::flushed);
    f.store->updateText(QStringLiteral("A"), QStringLiteral("precious words"));
    f.store->flush();
    ASSERT_EQ(flushed.count(), 1);
    // The second count is 1 because the write failed.
    EXPECT_EQ(flushed.last().at(1).toInt(), 1);
    EXPECT_TRUE(f.store->dirtyIDs().contains(QStringLiteral("A")));
    EXPECT_EQ(f.storedText(QStringLiteral("A")), QStringLiteral("start"));

    // Once the trouble clears, the retry lands the words without any further edit.
    f.store->database()->db().exec(QStringLiteral("DROP TRIGGER refuse"));
    // No further edit or flush call: the store retries on its own within 15 s.
    ASSERT_TRUE(flushed.wait(15000));
    EXPECT_EQ(flushed.last().at(0).toInt(), 1);
    EXPECT_TRUE(f.store->dirtyIDs().isEmpty());
    EXPECT_EQ(f.storedText(QStringLiteral("A")), QStringLiteral("precious words"));
}

TEST(NoteStoreStartUp, FirstStartWritesTheWelcomeNoteOnlyWhenSyncIsOff) {
    {
        // With sync off, an empty first start creates the welcome note and selects it.
        StoreFixture f({}, /*syncEnabled=*/false);
        ASSERT_EQ(f.store->notes().size(), 1U);
        const Note& welcome = f.store->notes().front();
        EXPECT_EQ(f.store->selectedNoteID(), welcome.id);
        EXPECT_TRUE(welcome.title().startsWith(QStringLiteral("Welcome to Kelp")));
        EXPECT_TRUE(welcome.hasOpenTodo());
        EXPECT_FALSE(welcome.text().contains(QChar(0x2318))) << "macOS key glyphs belong to another platform";
        QSignalSpy flushed(f.store.get(), &NoteStore::flushed);
        // The welcome note is dirty from the start, so it is written without any edit.
        ASSERT_TRUE(flushed.wait(5000));
        EXPECT_EQ(f.storedIDs(), QStringList{welcome.id});
    }
    {
        StoreFixture f({}, /*syncEnabled=*/true);
        // With sync on, the store starts with no notes and nothing selected.
        EXPECT_TRUE(f.store->notes().empty());
        EXPECT_EQ(f.store->selectedNoteID(), std::nullopt);
    }
}

TEST(NoteStoreStartUp, LoadsTheEarlierReleasesNotesFromItsFolder) {
    const QString root = makeTempFolder(QStringLiteral("support"));
    // The earlier release's folder sits next to the new data folder under the same root.
    const QString earlier = root + QStringLiteral("/Vantle");
    QDir().mkpath(earlier);
    {
        SQLiteDB db(earlier + QStringLiteral("/vantle.sqlite"));
        db.exec(NoteDatabase::schemaScript());
        // The second row has a NULL created time.
        db.exec(QStringLiteral("INSERT INTO notes (id, text, created, modified) VALUES "
                               "('old-1', '# From before', 1.0, 2.0), ('old-2', 'Also before', NULL, 3.0)"));
    }
    NoteStore store(testEnvironment(root + QStringLiteral("/Kelp"), root + QStringLiteral("/prefs.json"),
                                    std::make_shared<FakeClock>(referenceNoon())));
    ASSERT_TRUE(store.hasStorage()) << store.storageError().toStdString();
    ASSERT_EQ(store.notes().size(), 2U);
    EXPECT_EQ(store.note(QStringLiteral("old-1"))->title(), QStringLiteral("From before"));
    // A NULL created time falls back to the fake clock's now.
    EXPECT_EQ(store.note(QStringLiteral("old-2"))->created, referenceNoon());
    EXPECT_TRUE(QFile::exists(root + QStringLiteral("/Kelp/notes.sqlite")));
    // The new database file is created and the earlier one stays where it was.
    EXPECT_TRUE(QFile::exists(earlier + QStringLiteral("/vantle.sqlite")));
}

TEST(NoteStoreStartUp, AnUnusableDatabaseIsReportedAndNeverWritten) {
    const QString folder = makeTempFolder(QStringLiteral("broken"));
    const QString path = folder + QStringLiteral("/notes.sqlite");
    // 48 bytes, the embedded NUL included, repeated 100 times: the file opens with the database
    // header text but holds no usable page.
    const QByteArray junk = QByteArray("SQLite format 3\0garbage that is no database page", 48).repeated(100);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(junk);
    }
    NoteStore store(testEnvironment(folder, folder + QStringLiteral("/prefs.json"),
                                    std::make_shared<FakeClock>(referenceNoon())));
    EXPECT_FALSE(store.hasStorage());
    EXPECT_TRUE(store.storageError().contains(path)) << store.storageError().toStdString();
    EXPECT_TRUE(store.notes().empty());
    // newNote and flush run against missing storage and must leave the file alone.
    store.newNote();
    store.flush();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is unchanged byte for byte.
    EXPECT_EQ(file.readAll(), junk);
}
