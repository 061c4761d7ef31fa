#pragma once

#include "model/note.h"

#include <QString>

#include <vector>

namespace kelp {

// The sync hash of each note's text, kept beside the very text it was computed from, so a run over
// thousands of unchanged notes does not hash every text again. Entries are kept by position in the
// note list; an entry holds a shallow copy of its text, so that buffer cannot be freed or changed
// while the entry lives: the same buffer means the same text, whichever note now stands there.
class SyncHashCache {
public:
    // Makes room for a note list of this size, dropping entries past its end.
    void resize(std::size_t count) { m_entries.resize(count); }
    // The sync hash of `text`, the text of the note at `position`.
    QString hashOf(const QString& text, std::size_t position);

private:
    struct Entry {
        QString text;
        QString hash;
    };
    std::vector<Entry> m_entries;
};

} // namespace kelp
