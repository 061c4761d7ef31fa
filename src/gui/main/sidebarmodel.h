#pragma once

#include "model/tagnode.h"
#include "presentation/smartlists.h"
#include "presentation/tagindex.h"
#include "store/sidebaritem.h"

#include <QAbstractItemModel>

#include <array>
#include <optional>
#include <vector>

namespace kelp {

class NoteStore;

// The sidebar's rows: the seven smart lists with their counts, then, when there are tags, a "Tags"
// header and the tag tree. Counts and tags are read from the store when it changes (refresh); a tag
// tree that did not change keeps its rows, so expansion and selection stay put while typing.
class SidebarModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum class RowKind { smartList, header, tag };
    enum Role {
        KindRole = Qt::UserRole + 1, // RowKind as int
        SymbolRole,                  // bundled symbol name
        CountRole,                   // the count as shown ("" for none)
        PathRole,                    // tag path
    };

    explicit SidebarModel(NoteStore& store, QObject* parent = nullptr);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Re-reads the counts (announcing only rows whose count text changed) and the tags (rebuilding the
    // rows only when the tree changed); `changedNote` names the one note that changed, when known, so
    // only its tags are read again. Returns true when the rows were rebuilt.
    bool refresh(const std::optional<QString>& changedNote = std::nullopt);
    void refreshCounts();

    RowKind kind(const QModelIndex& index) const;
    std::optional<SidebarItem> item(const QModelIndex& index) const;
    QModelIndex indexOf(const SidebarItem& item) const;
    bool hasTags() const { return !m_tags.isEmpty(); }
    const std::array<int, SmartList::kCount>& counts() const { return m_counts; }

private:
    struct Entry {
        RowKind kind = RowKind::smartList;
        int smartIndex = -1;
        QString path;
        QString name;
        int parent = -1; // entry index; -1 at the top
        int row = 0;     // row under its parent
        std::vector<int> children;
    };

    void rebuild();
    int addTag(const TagNode& node, int parent, int row);
    const Entry* entry(const QModelIndex& index) const;

    NoteStore& m_store;
    TagIndex m_index;
    QList<TagNode> m_tags;
    std::array<int, SmartList::kCount> m_counts{};
    bool m_showCounts = true;
    std::vector<Entry> m_entries;
    std::vector<int> m_top;
};

} // namespace kelp
