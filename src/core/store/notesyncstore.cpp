// NoteStore's side of sync: the sync state it keeps in the database and the way a run's changes are
// saved with it.
#include "notestore.h"

#include "preferencesfile.h"
#include "storage/notedatabase.h"

namespace kelp {

bool NoteStore::loadFromDatabase() {
    QString error;
    m_notes = m_database->loadNotes(m_clock->now(), &error);
    if (error.isEmpty()) {
        try {
            m_syncState = m_database->loadSyncState();
        } catch (const SQLiteError& e) {
            error = e.message;
        }
    }
    if (!error.isEmpty()) {
        m_storageError = QStringLiteral("Kelp cannot read its notes database at “%1”: %2 Kelp has not changed "
                                        "the file; restore it from a backup or move it aside to start afresh.")
                             .arg(m_dataFolder + u'/' + NoteDatabase::fileName(), error.trimmed() + u'.');
        return false;
    }
    rebuildIndex();
    // Older releases kept the baseline flag in the preferences only.
    const QString legacyKey = Preferences::Key::appleNotesBaselineDone.toString();
    if (!m_syncState.baselineDone && m_preferences->boolValue(legacyKey).value_or(false)) {
        SyncStateChange change;
        change.baselineDone = true;
        recordSyncChange(change);
    }
    return true;
}

Timestamp NoteStore::now() const {
    return m_clock->now();
}

bool NoteStore::isLockedInService(const Note& note) const {
    return note.appleID && m_syncState.locked.contains(*note.appleID);
}

void NoteStore::recordSyncChange(const SyncStateChange& change) {
    if (change.isEmpty())
        return;
    change.applyTo(m_syncState);
    // Changes waiting behind a failed write are not merged piecemeal: the whole state goes out again.
    if (m_rewriteSyncState || !m_unsavedSyncChange.isEmpty())
        m_rewriteSyncState = true;
    else
        m_unsavedSyncChange = change;
}

void NoteStore::writeSyncState(SQLiteDB& db) {
    if (m_rewriteSyncState)
        SyncStateTables::rewrite(db, m_syncState);
    else
        SyncStateTables::write(db, m_unsavedSyncChange);
}

bool NoteStore::commitSync(const QStringList& changed, std::vector<Note> added, const SyncStateChange& change) {
    recordSyncChange(change);
    QSet<QString> announced;
    for (const QString& id : changed) {
        if (announced.contains(id) || !index(id))
            continue;
        announced.insert(id);
        m_dirty.insert(id);
        Q_EMIT noteUpdated(id);
    }
    const bool grew = !added.empty();
    for (Note& note : added) {
        const QString id = note.id;
        appendNote(std::move(note));
        m_dirty.insert(id);
    }
    if (!announced.isEmpty() || grew)
        Q_EMIT notesChanged();
    // Links, known identifiers and the queues are on disk before the run counts as done: a crash right
    // after it must not create or import the same notes again.
    flush();
    return !hasUnsavedSyncState() && !std::any_of(announced.cbegin(), announced.cend(), [this](const QString& id) {
        return m_dirty.contains(id);
    });
}

void NoteStore::selectFirstIfNone() {
    if (!m_selectedNoteID)
        setSelectedNoteID(firstID(visibleIndexes()));
}

} // namespace kelp
