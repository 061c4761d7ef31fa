/*
 * Fills a note database with generated notes in a single write call, then checkpoints the
 * write-ahead log into the main file.
 */
#include "notelibrary.h"

#include "notegenerator.h"

#include "model/note.h"
#include "storage/notedatabase.h"

#include <QDir>
#include <QHash>
#include <QSet>

namespace kelp::bench {

void writeNoteLibrary(const QString& folder, int count, std::uint64_t seed, Timestamp newest) {
    QDir().mkpath(folder);
    QString error;
    std::unique_ptr<NoteDatabase> database = NoteDatabase::open(folder, &error);
    if (!database)
        qFatal("Cannot make the benchmark library: %s", qPrintable(error));
    NoteGenerator generator{seed};
    QHash<QString, Note> notes;
    notes.reserve(count);
    QSet<QString> ids;
    for (int i = 0; i < count; ++i) {
        // Created times step back 600 s and modified times 60 s per note: note 2 gets newest -
        // 1200 and newest - 120.
        Note note(newNoteID(), generator.note(), newest - i * 600.0, newest - i * 60.0);
        note.pinned = i % 97 == 0;
        note.archived = i % 31 == 0;
        ids.insert(note.id);
        notes.insert(note.id, std::move(note));
    }
    database->write(ids, [&](const QString& id) { return &notes.find(id).value(); });
    database->db().exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}

} // namespace kelp::bench
