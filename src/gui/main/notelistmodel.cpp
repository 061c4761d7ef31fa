/*
 * Serves the store's visible notes as list rows through two parallel vectors: their positions in
 * the store and their ids. data() looks each note up through its position every time, so it reads
 * the store's current fields. refresh() compares the old and new ids to choose how to announce a
 * change to the views. rowOf() searches the ids linearly.
 */
#include "notelistmodel.h"

#include "presentation/noterowcontent.h"
#include "store/clock.h"
#include "store/notestore.h"

#include <QHash>

namespace kelp {

NoteListModel::NoteListModel(NoteStore& store, QObject* parent) : QAbstractListModel(parent), m_store(store) {
    refresh();
}

int NoteListModel::rowCount(const QModelIndex& parent) const {
    // A flat list: only the invisible root has children.
    return parent.isValid() ? 0 : int(m_ids.size());
}

QVariant NoteListModel::data(const QModelIndex& index, int role) const {
    const Note* note = index.isValid() ? noteAt(index.row()) : nullptr;
    if (!note)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return note->displayTitle();
    case Qt::AccessibleTextRole: {
        // A screen reader reads the row as it is seen: title, preview, date.
        const NoteRowContent row = NoteRowContent::of(*note, false, m_store.clock().now());
        QStringList parts{row.title};
        if (!row.preview.isEmpty())
            parts.append(row.preview);
        parts.append(row.date);
        return parts.join(QStringLiteral(", "));
    }
    case NoteIDRole:
        return note->id;
    default:
        return {};
    }
}

const Note* NoteListModel::noteAt(int row) const {
    // A row out of range, or a position past the store's current notes, gives nullptr rather than
    // a dangling reference.
    if (row < 0 || std::size_t(row) >= m_positions.size())
        return nullptr;
    const std::vector<Note>& notes = m_store.notes();
    const qsizetype position = m_positions[std::size_t(row)];
    return position < qsizetype(notes.size()) ? &notes[std::size_t(position)] : nullptr;
}

QString NoteListModel::idAt(int row) const {
    return row >= 0 && std::size_t(row) < m_ids.size() ? m_ids[std::size_t(row)] : QString();
}

std::optional<int> NoteListModel::rowOf(const QString& id) const {
    // A linear search over the rows; nullopt when the note is not shown.
    for (std::size_t row = 0; row < m_ids.size(); ++row) {
        if (m_ids[row] == id)
            return int(row);
    }
    return std::nullopt;
}

void NoteListModel::repaintAll() {
    if (!m_ids.empty())
        Q_EMIT dataChanged(index(0), index(int(m_ids.size()) - 1));
}

NoteListModel::Change NoteListModel::refresh(const std::optional<QString>& changedID) {
    std::vector<qsizetype> positions = m_store.visibleIndexes();
    const std::vector<Note>& notes = m_store.notes();
    std::vector<QString> ids;
    ids.reserve(positions.size());
    for (const qsizetype position : positions)
        ids.push_back(notes[std::size_t(position)].id);

    if (ids == m_ids) {
        // Same notes in the same order, so only the positions are taken over. They may have
        // shifted if notes outside the list were added or removed.
        m_positions = std::move(positions);
        if (changedID) {
            // A changed note that is not in the list sends no signal but still returns rows.
            if (const std::optional<int> row = rowOf(*changedID))
                Q_EMIT dataChanged(index(*row), index(*row));
            return Change::rows;
        }
        repaintAll();
        // An empty list has nothing to repaint and reports none.
        return m_ids.empty() ? Change::none : Change::rows;
    }

    if (ids.size() == m_ids.size()) {
        QHash<QString, int> newRows;
        newRows.reserve(qsizetype(ids.size()));
        for (std::size_t row = 0; row < ids.size(); ++row)
            newRows.insert(ids[row], int(row));
        // Duplicate new ids make the hash smaller than the list, which rules out a pure reorder.
        bool sameNotes = newRows.size() == qsizetype(ids.size());
        for (std::size_t row = 0; sameNotes && row < m_ids.size(); ++row)
            sameNotes = newRows.contains(m_ids[row]);
        if (sameNotes) {
            // Only the order changed: a layout change carries selections and persistent indexes along.
            Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
            const QModelIndexList before = persistentIndexList();
            QModelIndexList after;
            after.reserve(before.size());
            // Each persistent index moves to its note's new row. With old ids [a, b, c] and new
            // ones [c, a, b], an index on a goes from row 0 to row 1.
            for (const QModelIndex& old : before)
                after.append(index(newRows.value(m_ids[std::size_t(old.row())], 0)));
            m_positions = std::move(positions);
            m_ids = std::move(ids);
            changePersistentIndexList(before, after);
            Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
            return Change::order;
        }
    }

    // Any other change (notes added, removed or swapped for others) resets the model, which drops
    // selections and persistent indexes.
    beginResetModel();
    m_positions = std::move(positions);
    m_ids = std::move(ids);
    endResetModel();
    return Change::reset;
}

} // namespace kelp
