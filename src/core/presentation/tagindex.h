#pragma once

#include "model/note.h"
#include "model/tagnode.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace kelp {

// The tags of the notes the sidebar's tree is built from (those neither archived nor trashed), kept
// so that one note's change is taken in without reading every note again. Typing in a note asks for
// the tree on every keystroke; with thousands of notes, rebuilding it from scratch would cost more
// than the keystroke may. Gives the same tree as building it from all live notes' tags.
class TagIndex {
public:
    // Reads every note.
    void reset(const std::vector<Note>& notes);
    // Takes in one note's current state; `note` is null when the note with `id` is gone. Returns true
    // when the set of distinct tags changed (and so the tree).
    bool update(const QString& id, const Note* note);

    QList<TagNode> tree() const;
    qsizetype distinctTags() const { return m_counts.size(); }

private:
    void add(const QStringList& tags);
    void remove(const QStringList& tags);

    QHash<QString, QStringList> m_tagsByNote; // live notes with tags only
    QHash<QString, int> m_counts;             // tag → how many live notes carry it
    bool m_changed = false;
};

} // namespace kelp
