/*
 * Tests NoteDatabase against a real SQLite file in a temp folder. The cases cover a round trip of
 * every stored field through write and loadNotes, deletion through absence from the lookup, and
 * loading rows that hold NULLs or have no text id. They also cover row order across batched
 * loading, a single row failing to write, and refusing to open a corrupt or read-only file. The
 * Fixture opens one database per test and turns a hash of notes into the id-to-pointer lookup that
 * write takes. write returns the ids that actually landed. Several tests reach under the API
 * through db() to insert raw rows, add triggers or inspect storage classes.
 */
#include "storage/notedatabase.h"
#include "testenvironment.h"

#include <QFile>
#include <QHash>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace kelp;

namespace {

// Passed to loadNotes, which uses it for created and modified when a row stores neither, as the
// NULL test shows.
constexpr Timestamp kNow = 800'000'000.0;

Note sampleNote(const QString& id, const QString& text) {
    Note note(id, text, 700'000'000.5, 750'000'000.25);
    return note;
}

struct Fixture {
    QString folder = test::makeTempFolder(QStringLiteral("db"));
    QString error;
    // open returns null on failure and puts the reason in error.
    std::unique_ptr<NoteDatabase> database = NoteDatabase::open(folder, &error);

    QSet<QString> write(const QHash<QString, Note>& notes, const QSet<QString>& ids) {
        // The lookup returns null for any id that is not in the hash, and write treats that as a
        // request to delete the row.
        return database->write(ids, [&](const QString& id) -> const Note* {
            const auto found = notes.find(id);
            return found == notes.end() ? nullptr : &found.value();
        });
    }
};

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(NoteDatabase, WritesAndLoadsEveryStoredField) {
    Fixture f;
    ASSERT_TRUE(f.database) << f.error.toStdString();
    Note full = sampleNote(QStringLiteral("A"), QStringLiteral("# Title\nbody #tag"));
    full.pinned = true;
    full.trashed = true;
    full.trashedDate = 760'000'000.0;
    full.readOnly = true;
    full.appleID = QStringLiteral("x-coredata://1");
    // The sync hash is computed from the note's own text, so the stored value is one the code
    // itself would produce.
    full.syncHash = Note::syncHashOf(full.text());
    full.appleModified = 1.7e12;
    Note plain = sampleNote(QStringLiteral("B"), QStringLiteral("plain"));
    plain.archived = true;
    const QHash<QString, Note> notes{{full.id, full}, {plain.id, plain}};

    EXPECT_EQ(f.write(notes, {full.id, plain.id}), (QSet<QString>{full.id, plain.id}));

    std::vector<Note> loaded = f.database->loadNotes(kNow);
    ASSERT_EQ(loaded.size(), 2U);
    for (const Note& note : loaded) {
        EXPECT_EQ(note, notes.value(note.id));
        EXPECT_EQ(note.trashedDate, notes.value(note.id).trashedDate);
    }
    // Derived fields are recomputed on load, never stored.
    const auto a = std::find_if(loaded.begin(), loaded.end(), [](const Note& n) { return n.id == u"A"; });
    // The title is derived from the heading line "# Title" of the text that was loaded.
    EXPECT_EQ(a->title(), QStringLiteral("Title"));
    // A note without a link stores NULL, not an empty string.
    const QList<Row> rows =
        f.database->db().query(QStringLiteral("SELECT typeof(appleID) AS a, typeof(syncHash) AS s, "
                                              "typeof(trashedDate) AS t FROM notes WHERE id = 'B'"));
    // None of B's optional fields were set, so each of these columns must hold NULL.
    EXPECT_EQ(rows.first().string(u"a"), QStringLiteral("null"));
    EXPECT_EQ(rows.first().string(u"s"), QStringLiteral("null"));
    EXPECT_EQ(rows.first().string(u"t"), QStringLiteral("null"));
}

TEST(NoteDatabase, ANoteMissingFromTheLookupIsDeleted) {
    Fixture f;
    const Note note = sampleNote(QStringLiteral("A"), QStringLiteral("gone soon"));
    f.write({{note.id, note}}, {note.id});
    // A write with an empty lookup removes A's row, and A's id still counts as written.
    EXPECT_EQ(f.write({}, {note.id}), QSet<QString>{note.id});
    EXPECT_TRUE(f.database->loadNotes(kNow).empty());
}

TEST(NoteDatabase, LoadingToleratesNullsAndSkipsRowsWithoutAnID) {
    Fixture f;
    // Raw rows: one with a NULL text, one with a NULL id and one whose id is stored as a blob; two
    // ids also go into apple_known for loadSyncState.
    f.database->db().exec(QStringLiteral("INSERT INTO notes (id, text) VALUES ('bare', NULL);"
                                         "INSERT INTO notes (id, text) VALUES (NULL, 'orphan');"
                                         "INSERT INTO notes (id, text) VALUES (X'41', 'blob id');"
                                         "INSERT INTO apple_known VALUES ('k1'), ('k2');"));
    const std::vector<Note> loaded = f.database->loadNotes(kNow);
    // Only 'bare' loads: both the NULL id and the blob id are skipped.
    ASSERT_EQ(loaded.size(), 1U);
    EXPECT_EQ(loaded[0].id, QStringLiteral("bare"));
    // With no timestamps stored, both created and modified fall back to the kNow passed in.
    EXPECT_EQ(loaded[0].created, kNow);
    EXPECT_EQ(loaded[0].modified, kNow);
    EXPECT_TRUE(loaded[0].text().isEmpty());
    EXPECT_FALSE(loaded[0].pinned);
    EXPECT_FALSE(loaded[0].appleID.has_value());
    EXPECT_EQ(f.database->loadSyncState().known, (QSet<QString>{QStringLiteral("k1"), QStringLiteral("k2")}));
}

// Rows are read on one thread and turned into notes on the others, batch by batch: the notes must
// come out in row order across every batch boundary (a partial last batch included), without the
// rows that have no id, each with its own text, derived fields and search key.
TEST(NoteDatabase, ManyRowsLoadInRowOrderAcrossBatches) {
    Fixture f;
    // Every row with i % 7 == 3 gets a NULL id, which is 333 of the 2333 rows, so 2000 notes
    // should load.
    constexpr int kRows = 2333;
    // A single transaction wraps all the inserts so they commit together instead of one by one.
    f.database->db().exec(QStringLiteral("BEGIN"));
    for (int i = 0; i < kRows; ++i) {
        const SQLiteValue id = i % 7 == 3 ? SQLiteValue() : SQLiteValue(QStringLiteral("n%1").arg(i));
        f.database->db().run(QStringLiteral("INSERT INTO notes (id, text, modified) VALUES (?, ?, ?)"),
                             {id, QStringLiteral("# Tïtle %1\nbody #tag%1").arg(i), double(i)});
    }
    f.database->db().exec(QStringLiteral("COMMIT"));

    const std::vector<Note> loaded = f.database->loadNotes(kNow);
    // Steps through loaded in lockstep with the rows that have ids, so an out-of-order or missing
    // note fails at its own row.
    std::size_t next = 0;
    for (int i = 0; i < kRows; ++i) {
        if (i % 7 == 3)
            continue;
        ASSERT_LT(next, loaded.size());
        const Note& note = loaded[next++];
        ASSERT_EQ(note.id, QStringLiteral("n%1").arg(i));
        EXPECT_EQ(note.modified, double(i));
        EXPECT_EQ(note.title(), QStringLiteral("Tïtle %1").arg(i));
        EXPECT_EQ(note.tags(), QStringList{QStringLiteral("tag%1").arg(i)});
        EXPECT_EQ(note.searchKey().toByteArray(), QStringLiteral("# title %1\nbody #tag%1").arg(i).toUtf8());
    }
    // No notes may be left over beyond the rows that have ids.
    EXPECT_EQ(next, loaded.size());
}

TEST(NoteDatabase, AFailingRowStaysOutOfTheWrittenSetWhileTheOthersLand) {
    Fixture f;
    // The trigger aborts only the insert of id 'bad', so one row of the write fails while the
    // other one lands.
    f.database->db().exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON notes WHEN NEW.id = 'bad' "
                                         "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const Note good = sampleNote(QStringLiteral("good"), QStringLiteral("kept"));
    const Note bad = sampleNote(QStringLiteral("bad"), QStringLiteral("refused"));
    EXPECT_EQ(f.write({{good.id, good}, {bad.id, bad}}, {good.id, bad.id}), QSet<QString>{good.id});
    const std::vector<Note> loaded = f.database->loadNotes(kNow);
    ASSERT_EQ(loaded.size(), 1U);
    EXPECT_EQ(loaded[0].id, good.id);
}

TEST(NoteDatabase, AFileThatIsNotADatabaseIsReportedAndLeftUntouched) {
    const QString folder = test::makeTempFolder(QStringLiteral("corrupt"));
    const QString path = folder + u'/' + NoteDatabase::fileName();
    // 7600 bytes of plain text, with no SQLite header.
    const QByteArray junk = QByteArrayLiteral("these are not the bytes of a database\n").repeated(200);
    writeFile(path, junk);
    QString error;
    EXPECT_FALSE(NoteDatabase::open(folder, &error));
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    // The rejected file must be byte-for-byte unchanged, and open must not have left a -wal beside
    // it.
    EXPECT_EQ(readFile(path), junk);
    EXPECT_FALSE(QFile::exists(path + QStringLiteral("-wal")));
}

TEST(NoteDatabase, AReadOnlyFileIsReportedAndLeftUntouched) {
    // Root is not bound by file permissions, so the read-only file would still open for writing.
    if (::geteuid() == 0)
        GTEST_SKIP() << "file permissions do not bind the superuser";
    const QString folder = test::makeTempFolder(QStringLiteral("readonly"));
    {
        QString ignored;
        auto database = NoteDatabase::open(folder, &ignored);
        // Leaves WAL mode, so the later open finds a database that uses a rollback journal.
        database->db().exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
    }
    const QString path = folder + u'/' + NoteDatabase::fileName();
    // Reading the file after the scope has ended means the database is closed before its
    // permissions change.
    const QByteArray before = readFile(path);
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    QString error;
    EXPECT_FALSE(NoteDatabase::open(folder, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("can only be read"))) << error.toStdString();
    EXPECT_EQ(readFile(path), before);
}
