#pragma once

#include "model/note.h"
#include "sqlitedb.h"
#include "syncstate.h"

#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace kelp {

// The note database file: schema, loading every note, and writing dirty notes in one transaction.
class NoteDatabase {
public:
    static QString fileName() { return QStringLiteral("notes.sqlite"); }
    static const QString& schemaScript();

    // Opens (or creates) notes.sqlite in the folder and runs the schema script. A file that is not a
    // usable database, or that can only be read, is reported through `error` and left untouched.
    static std::unique_ptr<NoteDatabase> open(const QString& dataFolder, QString* error);

    explicit NoteDatabase(std::unique_ptr<SQLiteDB> db) : m_db(std::move(db)) {}

    // Runs the schema script unless it has already succeeded once. A first start on a full disk
    // cannot create the tables; trying again before each write lets saving recover once there is
    // room. False (with the reason in `error`) while the tables may still be missing.
    bool ensureSchema(SQLiteError* error = nullptr);

    // Every note row in SQLite's order, derived in parallel; rows without a string id are skipped and
    // missing timestamps become `now`. A read that fails part way (a damaged page) gives an empty list
    // and says why through `error`: the notes read so far are not all there are.
    std::vector<Note> loadNotes(Timestamp now, QString* error = nullptr);
    // The sync state kept beside the notes. Throws SQLiteError.
    SyncState loadSyncState();

    // Writes (or deletes, when `find` has no note for the id) every id in one transaction and returns
    // the ids whose change is now on disk. `alsoWrite`, when given, writes more in the same transaction
    // (the sync state that belongs with these rows) and throws SQLiteError when it cannot; `alsoWritten`
    // then tells whether that part is on disk. When something could not be written, `failure` (if
    // given) receives the first reason.
    using NoteLookup = std::function<const Note*(const QString& id)>;
    using ExtraWrite = std::function<void(SQLiteDB& db)>;
    QSet<QString> write(const QSet<QString>& ids, const NoteLookup& find, const ExtraWrite& alsoWrite = {},
                        bool* alsoWritten = nullptr, std::optional<SQLiteError>* failure = nullptr);

    SQLiteDB& db() { return *m_db; }

    // Turns one row into a note, or nothing for a row without a string id. The note's search key goes
    // into `keys` when given, else into the note itself.
    static std::optional<Note> noteFromRow(const Row& row, Timestamp now,
                                           const std::shared_ptr<SearchKeyArena>& keys = nullptr);

private:
    std::unique_ptr<SQLiteDB> m_db;
    bool m_schemaReady = false;
};

} // namespace kelp
