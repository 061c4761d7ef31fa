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
    m_folders = QStringList{store.dataFolder()} + fallbackFolders;
}

FinalSave::Outcome FinalSave::run() {
    m_store.flush();
    if (m_store.dirtyIDs().isEmpty())
        return {};

    // A deletion that could not be written only brings the note back; texts are what must survive.
    QList<RecoveryFile::Entry> entries;
    bool anythingNew = false;
    for (const Note& note : m_store.notes()) {
        if (!m_store.dirtyIDs().contains(note.id))
            continue;
        entries.append({note.displayTitle(), note.text()});
        anythingNew = anythingNew || m_recovered.value(note.id) != note.text() || !m_recovered.contains(note.id);
    }
    if (!anythingNew)
        return {false, m_lastPath};

    const QDateTime now = dateTimeFromTimestamp(m_store.clock().now()).toLocalTime();
    const QString path = RecoveryFile::write(entries, m_store.saveHealth().reason(), m_folders, now);
    if (path.isEmpty()) {
        std::fputs(qUtf8Printable(QStringLiteral("kelp: %1 notes could not be saved and no recovery file could be "
                                                 "written; their texts follow.\n%2")
                                      .arg(entries.size())
                                      .arg(RecoveryFile::contents(entries, m_store.saveHealth().reason(), now))),
                   stderr);
    } else {
        std::fprintf(stderr, "kelp: %d unsaved notes were written to %s\n", int(entries.size()), qUtf8Printable(path));
    }
    for (const Note& note : m_store.notes()) {
        if (m_store.dirtyIDs().contains(note.id))
            m_recovered.insert(note.id, note.text());
    }
    m_lastPath = path;
    return {false, path};
}

} // namespace kelp
