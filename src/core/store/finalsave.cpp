/*
 * Makes the last attempt to keep unsaved texts when the program ends: flush the store, then put
 * the text of every still-dirty note into a recovery file, tried in the data folder first and then
 * the fallbacks, or on standard error when no file can be written. The texts last recovered are
 * remembered, so a repeat run with nothing new writes nothing.
 */
#include "finalsave.h"

#include "notestore.h"
#include "storage/recoveryfile.h"

#include <QDir>
#include <QList>

#include <cstdio>

namespace kelp {

FinalSave::FinalSave(NoteStore& store, QStringList fallbackFolders) : m_store(store) {
    if (fallbackFolders.isEmpty())
        fallbackFolders = {QDir::homePath(), QDir::tempPath()};
    // The data folder always comes first, ahead of the given or default fallbacks.
    m_folders = QStringList{store.dataFolder()} + fallbackFolders;
}

FinalSave::Outcome FinalSave::run() {
    m_store.flush();
    if (m_store.dirtyIDs().isEmpty())
        return {};

    // A deletion that could not be written only brings the note back; texts are what must survive.
    QList<RecoveryFile::Entry> entries;
    QHash<QString, QString> unsaved;
    for (const Note& note : m_store.notes()) {
        if (!m_store.dirtyIDs().contains(note.id))
            continue;
        entries.append({note.displayTitle(), note.text()});
        unsaved.insert(note.id, note.text());
    }
    // The same notes with the same texts as last time are already in the earlier file, so its path
    // is returned without writing; with only deleted notes dirty, unsaved is empty and matches the
    // empty starting map.
    if (unsaved == m_recovered)
        return {false, m_lastPath};

    const QDateTime now = dateTimeFromTimestamp(m_store.clock().now()).toLocalTime();
    const QString path = RecoveryFile::write(entries, m_store.saveHealth().reason(), m_folders, now);
    if (path.isEmpty()) {
        std::fputs(
            qUtf8Printable(QStringLiteral("kelp: notes could not be saved and no recovery file could be "
                                          "written; their texts follow.\n%1")
                               .arg(RecoveryFile::contents(entries, m_store.saveHealth().reason(), now))),
            stderr);
    } else {
        std::fprintf(stderr, "kelp: the unsaved texts of %d %s were written to %s\n", int(entries.size()),
                     entries.size() == 1 ? "note" : "notes", qUtf8Printable(path));
    }
    // Kept even when no file was written, so a later run with the same texts does not print them
    // to standard error again.
    m_recovered = unsaved;
    m_lastPath = path;
    return {false, path};
}

} // namespace kelp
