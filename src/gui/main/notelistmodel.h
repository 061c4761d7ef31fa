#pragma once

#include <QAbstractListModel>
#include <QString>

#include <optional>
#include <vector>

namespace kelp {

class Note;
class NoteStore;

// The note list as a Qt model: one row per visible note of the store, in its order. It holds only
// positions into the store's notes and their ids, read again on every refresh. A refresh announces
// the least it can: changed rows in place when the list kept its notes and order, a move of rows when
// only the order changed (so selections and persistent indexes follow), a reset otherwise.
class NoteListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { NoteIDRole = Qt::UserRole + 1 };
    enum class Change { none, rows, order, reset };

    explicit NoteListModel(NoteStore& store, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Re-reads the visible notes; `changedID`, when given, is the only note whose fields changed.
    Change refresh(const std::optional<QString>& changedID = std::nullopt);
    // Repaints every row (for settings that change how rows look).
    void repaintAll();

    const Note* noteAt(int row) const;
    QString idAt(int row) const;
    std::optional<int> rowOf(const QString& id) const;

private:
    NoteStore& m_store;
    std::vector<qsizetype> m_positions;
    std::vector<QString> m_ids;
};

} // namespace kelp
