/*
 * Hashes a note's text only when the entry at its list position holds a different buffer or
 * length, else returns the stored hash.
 */
#include "synchashcache.h"

namespace kelp {

QString SyncHashCache::hashOf(const QString& text, std::size_t position) {
    if (position >= m_entries.size())
        m_entries.resize(position + 1);
    Entry& entry = m_entries[position];
    // Comparing buffer pointers instead of contents keeps the check cheap; a slot just added by
    // resizing has an empty hash, so it is always filled.
    if (entry.hash.isEmpty() || entry.text.constData() != text.constData() ||
        entry.text.size() != text.size()) {
        entry.text = text;
        entry.hash = Note::syncHashOf(text);
    }
    return entry.hash;
}

} // namespace kelp
