#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace kelp {

class NoteStore;

// The last save before Kelp ends: one more try to write every dirty note, and for the notes that
// still cannot be written, their texts in a recovery file beside the database (else in the fallback
// folders, else on standard error), so no words are lost without a trace. Running it again writes a
// new file only when there is something the earlier file does not hold.
class FinalSave {
public:
    struct Outcome {
        bool saved = true;    // nothing is left unsaved
        QString recoveryPath; // the file holding the unsaved texts; empty when saved or when none took it
    };

    // `fallbackFolders` are tried after the data folder; empty means the home and temporary folders.
    explicit FinalSave(NoteStore& store, QStringList fallbackFolders = {});

    Outcome run();

private:
    NoteStore& m_store;
    QStringList m_folders;
    QHash<QString, QString> m_recovered; // note id → the text already in a recovery file
    QString m_lastPath;
};

} // namespace kelp
