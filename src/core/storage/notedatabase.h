#pragma once

#include "model/note.h"
#include "sqlitedb.h"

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
    // missing timestamps become `now`. Errors give an empty list.
    std::vector<Note> loadNotes(Timestamp now);
    QSet<QString> loadKnownAppleIDs();

    // Writes (or deletes, when `find` has no note for the id) every id in one transaction and returns
    // the ids whose change is now on disk. When some could not be written, `failure` (if given)
    // receives the first reason.
    using NoteLookup = std::function<const Note*(const QString& id)>;
    QSet<QString> write(const QSet<QString>& ids, const NoteLookup& find,
                        std::optional<SQLiteError>* failure = nullptr);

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
