/*
 * Keeps per-tag counts of live notes so the tag tree can follow single note edits. reset()
 * rebuilds everything from all notes, and update() moves one note from its recorded tags to its
 * current ones through add() and remove(). m_changed records whether any tag appeared or vanished
 * along the way.
 */
#include "tagindex.h"

#include <QSet>

namespace kelp {

namespace {
bool isLive(const Note& note) {
    return !note.archived && !note.trashed;
}
} // namespace

void TagIndex::reset(const std::vector<Note>& notes) {
    m_tagsByNote.clear();
    m_counts.clear();
    for (const Note& note : notes) {
        if (isLive(note) && !note.tags().isEmpty()) {
            m_tagsByNote.insert(note.id, note.tags());
            add(note.tags());
        }
    }
}

void TagIndex::add(const QStringList& tags) {
    for (const QString& tag : tags) {
        // operator[] inserts a missing tag at 0, so the step from 0 to 1 marks a new distinct tag.
        int& count = m_counts[tag];
        if (count++ == 0)
            m_changed = true;
    }
}

void TagIndex::remove(const QStringList& tags) {
    for (const QString& tag : tags) {
        // A tag that is not counted is skipped rather than inserted at a negative count.
        auto found = m_counts.find(tag);
        if (found == m_counts.end())
            continue;
        if (--found.value() == 0) {
            m_counts.erase(found);
            m_changed = true;
        }
    }
}

bool TagIndex::update(const QString& id, const Note* note) {
    const QStringList now = note && isLive(*note) ? note->tags() : QStringList();
    const auto found = m_tagsByNote.constFind(id);
    const QStringList before = found == m_tagsByNote.constEnd() ? QStringList() : found.value();
    // Example: before [a, b], now [b, c]. Adding makes b 2 and c new, which sets the flag.
    // Removing drops a to 0 and erases it, and leaves b at 1, so update returns true.
    if (before == now)
        return false;
    // Cleared here because add() in reset() and earlier updates can leave it raised.
    m_changed = false;
    // Add first, so a tag the note keeps never drops to zero on the way.
    add(now);
    remove(before);
    if (now.isEmpty())
        m_tagsByNote.remove(id);
    else
        m_tagsByNote.insert(id, now);
    return m_changed;
}

QList<TagNode> TagIndex::tree() const {
    QSet<QString> tags;
    tags.reserve(m_counts.size());
    for (auto it = m_counts.constBegin(); it != m_counts.constEnd(); ++it)
        tags.insert(it.key());
    return TagNode::tree(tags);
}

} // namespace kelp
