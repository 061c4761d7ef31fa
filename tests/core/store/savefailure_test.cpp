/*
 * Tests for saving when writes fail. A FullDisk helper refuses writes under the test environment
 * root; the checks follow SaveHealth's state and message, the dirty set, and the rows in the
 * database file read back through a separate connection. One test covers a first start whose
 * schema cannot be written until there is room, and one covers FinalSave, which on quit tries one
 * last save and otherwise leaves the unsaved texts in a recovery file in the data folder.
 */
#include "fulldisk.h"
#include "storefixture.h"

#include "storage/notedatabase.h"
#include "store/finalsave.h"
#include "store/preferencesfile.h"
#include "testenvironment.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace kelp;
using namespace kelp::test;

namespace {

// The exact text SaveHealth::message() must show while the disk is full.
const QString kDiskFullWarning =
    QStringLiteral("Kelp can't save: the disk is full. Your changes are kept while Kelp stays open.");

// Returns an empty string when the file cannot be opened, so a missing file fails every contains
// check.
QString readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Only regular files matching the recovery name pattern, sorted by name.
QStringList recoveryFiles(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("Kelp unsaved notes *.md")}, QDir::Files, QDir::Name);
}

} // namespace

TEST(NoteStoreSaveFailure, AFullDiskRaisesTheWarningUntilTheKeptEditsAreWritten) {
    FullDisk disk(environmentRoot());
    StoreFixture f(std::vector<SeedNote>{{"A", "start"}, {"B", "other"}});
    QSignalSpy healthChanged(&f.store->saveHealth(), &SaveHealth::changed);
    // The disk turns full only after the fixture has seeded its database and started the store.
    disk.setFull(true);

    f.store->updateText(QStringLiteral("A"), QStringLiteral("first words"));
    f.store->flush();
    EXPECT_GT(disk.refusedWrites(), 0);
    EXPECT_TRUE(f.store->saveHealth().failing());
    EXPECT_EQ(f.store->saveHealth().problem(), SaveHealth::Problem::diskFull);
    EXPECT_EQ(f.store->saveHealth().message(), kDiskFullWarning);
    // changed fires once, on the switch from healthy to failing.
    EXPECT_EQ(healthChanged.count(), 1);

    // Still full: more edits are kept, the warning stays as it is.
    f.store->updateText(QStringLiteral("A"), QStringLiteral("first words, then more"));
    f.store->togglePin(QStringLiteral("B"));
    f.store->flush();
    // A failure that repeats while already failing emits no further changed signal.
    EXPECT_EQ(healthChanged.count(), 1);
    // Both the text edit on A and the pin on B stay dirty, and the file still holds A's first
    // text.
    EXPECT_EQ(f.store->dirtyIDs(), (QSet<QString>{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(f.storedText(QStringLiteral("A")), QStringLiteral("start"));

    // Room again: the next save writes everything that was kept and clears the warning.
    disk.setFull(false);
    // One flush writes A's latest text and B's pin together, and changed fires a second time on
    // the way back to healthy.
    f.store->flush();
    EXPECT_FALSE(f.store->saveHealth().failing());
    EXPECT_TRUE(f.store->saveHealth().message().isEmpty());
    EXPECT_EQ(healthChanged.count(), 2);
    EXPECT_TRUE(f.store->dirtyIDs().isEmpty());
    EXPECT_EQ(f.storedText(QStringLiteral("A")), QStringLiteral("first words, then more"));
    // Opened read-only and apart from the store, so it sees only what reached the file.
    SQLiteDB db(f.folder + u'/' + NoteDatabase::fileName(), /*readOnly=*/true);
    EXPECT_TRUE(
        db.query(QStringLiteral("SELECT pinned FROM notes WHERE id = 'B'")).first().boolValue(u"pinned"));
}

TEST(NoteStoreSaveFailure, AFirstStartOnAFullDiskCreatesTheTablesOnceThereIsRoom) {
    FullDisk disk(environmentRoot(), /*full=*/true);
    const QString folder = makeTempFolder(QStringLiteral("first-start"));
    const QString prefs = folder + QStringLiteral("/prefs.json");
    // Sync off in the preferences, so the store creates the welcome note on first start.
    PreferencesFile(prefs).setValue(QStringLiteral("syncEnabled"), false);
    NoteStore store(testEnvironment(folder + QStringLiteral("/Kelp"), prefs,
                                    std::make_shared<FakeClock>(referenceNoon())));
    ASSERT_TRUE(store.hasStorage()) << store.storageError().toStdString();
    ASSERT_EQ(store.notes().size(), 1U); // the welcome note
    store.newNote();
    const QString id = store.notes().back().id;
    store.updateText(id, QStringLiteral("# Written on a full disk"));
    store.flush();
    EXPECT_EQ(store.saveHealth().problem(), SaveHealth::Problem::diskFull);
    store.flush(); // still full: the schema is tried again and fails again
    // The welcome note and the new note both stay dirty across the failed tries.
    EXPECT_EQ(store.dirtyIDs().size(), 2);

    disk.setFull(false);
    store.flush();
    // Once there is room, the schema and both notes are written in the same flush.
    EXPECT_FALSE(store.saveHealth().failing()) << store.saveHealth().message().toStdString();
    SQLiteDB db(folder + QStringLiteral("/Kelp/") + NoteDatabase::fileName(), /*readOnly=*/true);
    const QList<Row> rows = db.query(QStringLiteral("SELECT text FROM notes WHERE id = ?"), {id});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().string(u"text"), QStringLiteral("# Written on a full disk"));
    // Two rows: the welcome note and the note written on the full disk.
    EXPECT_EQ(db.query(QStringLiteral("SELECT id FROM notes")).size(), 2);
    // The apple_known table exists too, so the whole schema was created, not only the notes table.
    EXPECT_NO_THROW(db.query(QStringLiteral("SELECT id FROM apple_known")));
}

TEST(NoteStoreSaveFailure, QuittingWithUnsavedNotesLeavesTheirTextsInARecoveryFile) {
    FullDisk disk(environmentRoot());
    StoreFixture f(std::vector<SeedNote>{{"A", "# Alpha"}, {"B", "# Beta"}, {"C", "# Gamma"}});
    FinalSave finalSave(*f.store);
    EXPECT_TRUE(finalSave.run().saved); // nothing pending: no file
    EXPECT_TRUE(recoveryFiles(f.folder).isEmpty());

    disk.setFull(true);
    f.store->updateText(QStringLiteral("A"), QStringLiteral("# Alpha\nthe last words"));
    f.store->updateText(QStringLiteral("C"), QStringLiteral("# Gamma\nalso unsaved"));
    FinalSave::Outcome outcome = finalSave.run();
    EXPECT_FALSE(outcome.saved);
    ASSERT_EQ(recoveryFiles(f.folder).size(), 1);
    // run reports the path of the one recovery file it wrote.
    EXPECT_EQ(outcome.recoveryPath, f.folder + u'/' + recoveryFiles(f.folder).first());
    const QString recovered = readAll(outcome.recoveryPath);
    // Each unsaved text appears followed by a newline.
    EXPECT_TRUE(recovered.contains(QStringLiteral("# Alpha\nthe last words\n")));
    EXPECT_TRUE(recovered.contains(QStringLiteral("# Gamma\nalso unsaved\n")));
    // The file also states why the notes could not be saved.
    EXPECT_TRUE(recovered.contains(QStringLiteral("the disk is full")));
    EXPECT_FALSE(recovered.contains(QStringLiteral("# Beta"))); // saved notes are not repeated

    // The quit signal and the exit handler both end here: the same texts make no second file.
    EXPECT_EQ(finalSave.run().recoveryPath, outcome.recoveryPath);
    EXPECT_EQ(recoveryFiles(f.folder).size(), 1);
    // A changed text makes a second file next to the first instead of overwriting it.
    f.store->updateText(QStringLiteral("C"), QStringLiteral("# Gamma\nchanged again"));
    outcome = finalSave.run();
    ASSERT_EQ(recoveryFiles(f.folder).size(), 2);
    EXPECT_TRUE(readAll(outcome.recoveryPath).contains(QStringLiteral("changed again")));

    // The one more try succeeds once there is room; nothing more is needed then.
    disk.setFull(false);
    // With room again the final save succeeds and writes C's latest text to the database.
    EXPECT_TRUE(finalSave.run().saved);
    EXPECT_EQ(f.storedText(QStringLiteral("C")), QStringLiteral("# Gamma\nchanged again"));
}
