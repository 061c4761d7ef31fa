#include "notechanges.h"

#include "store/notestore.h"

namespace kelp {

NoteChanges::NoteChanges(NoteStore& store, QObject* parent) : QObject(parent) {
    // The store announces each note updated in place, then the change of the list as a whole.
    connect(&store, &NoteStore::noteUpdated, this, [this](const QString& id) {
        m_updated = id;
        ++m_updates;
    });
    connect(&store, &NoteStore::notesChanged, this, [this] {
        const std::optional<QString> single = m_updates == 1 ? m_updated : std::nullopt;
        m_updated.reset();
        m_updates = 0;
        Q_EMIT changed(single);
    });
}

} // namespace kelp
