#include "notedatabase.h"

#include <QCoreApplication>

#include "util/batchpipeline.h"

#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>

namespace kelp {
namespace {

const QString kInsertNote = QStringLiteral(
    "INSERT OR REPLACE INTO notes (id,text,created,modified,pinned,archived,trashed,trashedDate,readOnly,\n"
    "  appleID,syncHash,appleModified)\nVALUES (?,?,?,?,?,?,?,?,?,?,?,?)");
const QString kDeleteNote = QStringLiteral("DELETE FROM notes WHERE id = ?");

SQLiteValue optionalValue(const std::optional<QString>& value) {
    return value ? SQLiteValue(*value) : SQLiteValue();
}

QString openFailure(const QString& path, const QString& reason) {
    return QCoreApplication::translate("kelp::NoteDatabase",
                                       "Kelp cannot open its notes database at “%1”: %2")
        .arg(path, reason);
}

// The UTF-8 size of a row's text, about the size of its search key.
qsizetype storedTextBytes(const Row& row) {
    const Row::Value* text = row.value(u"text");
    const auto* bytes = text ? std::get_if<QByteArray>(text) : nullptr;
    return bytes ? bytes->size() : 0;
}

} // namespace

const QString& NoteDatabase::schemaScript() {
    static const QString script = QStringLiteral(
        "PRAGMA journal_mode=WAL;\n"
        "CREATE TABLE IF NOT EXISTS notes (\n"
        "  id TEXT PRIMARY KEY, text TEXT, created REAL, modified REAL,\n"
        "  pinned INTEGER, archived INTEGER, trashed INTEGER, trashedDate REAL, readOnly INTEGER,\n"
        "  appleID TEXT, syncHash TEXT, appleModified REAL);\n") + SyncStateTables::schema();
    return script;
}

std::unique_ptr<NoteDatabase> NoteDatabase::open(const QString& dataFolder, QString* error) {
    const QString path = dataFolder + u'/' + fileName();
    std::unique_ptr<SQLiteDB> db;
    try {
        db = std::make_unique<SQLiteDB>(path);
        // SQLite opens lazily: read the schema once so a file that is not a database (or is damaged)
        // is caught now, before anything could write to it.
        db->query(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    } catch (const SQLiteError& e) {
        if (error)
            *error = openFailure(path, e.message);
        return nullptr;
    }
    if (db->isReadOnly()) {
        if (error)
            *error = openFailure(path,
                                 QStringLiteral("the file can only be read, so changes could not be saved."));
        return nullptr;
    }
    auto database = std::make_unique<NoteDatabase>(std::move(db));
    // A failing schema script is not fatal: every write tries it again first.
    database->ensureSchema();
    return database;
}

bool NoteDatabase::ensureSchema(SQLiteError* error) {
    if (m_schemaReady)
        return true;
    try {
        m_db->exec(schemaScript());
        m_schemaReady = true;
    } catch (const SQLiteError& e) {
        if (error)
            *error = e;
    }
    return m_schemaReady;
}

std::optional<Note> NoteDatabase::noteFromRow(const Row& row, Timestamp now,
                                              const std::shared_ptr<SearchKeyArena>& keys) {
    const std::optional<QString> id = row.string(u"id");
    if (!id)
        return std::nullopt;
    Note note(*id, row.string(u"text").value_or(QString()), row.doubleValue(u"created").value_or(now),
              row.doubleValue(u"modified").value_or(now), keys);
    note.pinned = row.boolValue(u"pinned");
    note.archived = row.boolValue(u"archived");
    note.trashed = row.boolValue(u"trashed");
    note.readOnly = row.boolValue(u"readOnly");
    note.trashedDate = row.doubleValue(u"trashedDate");
    note.appleID = row.string(u"appleID");
    note.syncHash = row.string(u"syncHash");
    note.appleModified = row.doubleValue(u"appleModified").value_or(0.0);
    return note;
}

std::vector<Note> NoteDatabase::loadNotes(Timestamp now, QString* error) {
    // Converting the text and deriving dominate start-up: the other cores do it batch by batch while
    // this thread reads rows on, then it joins them. Each batch lays its notes' search keys end to end
    // in an arena of its own; rows without an id are dropped.
    using Batch = std::vector<Note>;
    BatchPipeline<Row, Batch> pipeline(512, [now](std::vector<Row>& rows) {
        qsizetype expectedKeyBytes = 0;
        for (const Row& row : rows)
            expectedKeyBytes += storedTextBytes(row);
        const auto keys = std::make_shared<SearchKeyArena>(expectedKeyBytes);
        Batch notes;
        notes.reserve(rows.size());
        for (const Row& row : rows) {
            if (std::optional<Note> note = noteFromRow(row, now, keys))
                notes.push_back(std::move(*note));
        }
        return notes;
    });
    try {
        // No notes table yet (the schema could not be made, on a full disk) means no notes, not damage.
        if (m_db->query(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'notes'"))
                .isEmpty())
            return {};
        m_db->forEachRow(QStringLiteral("SELECT * FROM notes"),
                         [&pipeline](Row&& row) { pipeline.add(std::move(row)); });
    } catch (const SQLiteError& e) {
        if (error)
            *error = e.message;
        return {};
    }
    std::vector<Batch> batches = pipeline.finish();
    std::size_t total = 0;
    for (const Batch& batch : batches)
        total += batch.size();
    std::vector<Note> notes;
    notes.reserve(total);
    for (Batch& batch : batches)
        std::move(batch.begin(), batch.end(), std::back_inserter(notes));
    return notes;
}

SyncState NoteDatabase::loadSyncState() {
    return SyncStateTables::load(*m_db);
}

QSet<QString> NoteDatabase::write(const QSet<QString>& ids, const NoteLookup& find, const ExtraWrite& alsoWrite,
                                  bool* alsoWritten, std::optional<SQLiteError>* failure) {
    if (alsoWritten)
        *alsoWritten = false;
    const auto noteFailure = [failure](const SQLiteError& e) {
        if (failure && !*failure)
            *failure = e;
    };
    SQLiteError schemaError;
    if (!ensureSchema(&schemaError)) {
        noteFailure(schemaError);
        return {};
    }
    QSet<QString> written;
    bool inTransaction = true;
    try {
        m_db->exec(QStringLiteral("BEGIN"));
    } catch (const SQLiteError&) {
        inTransaction = false; // each statement then commits on its own
    }
    std::unique_ptr<SQLiteDB::Statement> insert;
    std::unique_ptr<SQLiteDB::Statement> remove;
    for (const QString& id : ids) {
        try {
            if (const Note* note = find(id)) {
                if (!insert)
                    insert = std::make_unique<SQLiteDB::Statement>(*m_db, kInsertNote);
                insert->run({note->id, note->text(), note->created, note->modified, note->pinned,
                             note->archived, note->trashed,
                             note->trashedDate ? SQLiteValue(*note->trashedDate) : SQLiteValue(),
                             note->readOnly, optionalValue(note->appleID), optionalValue(note->syncHash),
                             note->appleModified});
            } else {
                if (!remove)
                    remove = std::make_unique<SQLiteDB::Statement>(*m_db, kDeleteNote);
                remove->run({id});
            }
            written.insert(id);
        } catch (const SQLiteError& e) {
            // Left out of `written`: the caller keeps it dirty and tries again later.
            noteFailure(e);
        }
    }
    insert.reset();
    remove.reset();
    bool extraOK = true;
    if (alsoWrite) {
        try {
            alsoWrite(*m_db);
        } catch (const SQLiteError& e) {
            noteFailure(e);
            extraOK = false;
        }
    }
    if (!extraOK && inTransaction) {
        // What belongs with these rows could not be written: none of it may land without the rest.
        try {
            m_db->exec(QStringLiteral("ROLLBACK"));
        } catch (const SQLiteError&) {
        }
        return {};
    }
    if (!inTransaction) {
        if (alsoWritten)
            *alsoWritten = alsoWrite && extraOK;
        return written;
    }
    try {
        m_db->exec(QStringLiteral("COMMIT"));
    } catch (const SQLiteError& e) {
        noteFailure(e);
        try {
            m_db->exec(QStringLiteral("ROLLBACK"));
        } catch (const SQLiteError&) {
        }
        return {};
    }
    if (alsoWritten)
        *alsoWritten = bool(alsoWrite);
    return written;
}

} // namespace kelp
