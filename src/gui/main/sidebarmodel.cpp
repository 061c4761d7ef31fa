/*
 * Tree model for the sidebar: smart lists at the top, then a "Tags" header and the tag tree when
 * any tag exists. Every row lives in the flat m_entries. An index's internal id is a position
 * there, m_top and each entry's children list positions per level, and parent and row point back
 * up. Tags come from m_index, built from the store's notes. refresh recounts and emits dataChanged
 * for changed counts, and it resets the model only when the tag tree differs.
 */
#include "sidebarmodel.h"

#include "store/notestore.h"

#include <QSize>

namespace kelp {

namespace {
// QList's own comparison cannot see through the recursive children of a node.
bool sameTree(const QList<TagNode>& a, const QList<TagNode>& b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const TagNode& x = a[i];
        const TagNode& y = b[i];
        if (x.path != y.path || x.name != y.name || x.children.has_value() != y.children.has_value())
            return false;
        // y.children is present here because has_value matched above.
        if (x.children && !sameTree(*x.children, *y.children))
            return false;
    }
    return true;
}
} // namespace

SidebarModel::SidebarModel(NoteStore& store, QObject* parent) : QAbstractItemModel(parent), m_store(store) {
    // State is filled before rebuild without a reset, as no view is attached yet.
    m_index.reset(store.notes());
    m_tags = m_index.tree();
    m_counts = SmartList::counts(store.notes(), localDayContaining(store.clock().now()));
    m_showCounts = store.showCounts();
    rebuild();
}

void SidebarModel::rebuild() {
    m_entries.clear();
    m_top.clear();
    for (int i = 0; i < SmartList::kCount; ++i) {
        // Smart list i gets smartIndex i, no parent and row i.
        m_entries.push_back({RowKind::smartList, i, {}, SmartList::all()[i].title, -1, i, {}});
        m_top.push_back(i);
    }
    if (m_tags.isEmpty())
        return;
    // The header takes the row after the smart lists; its position in m_entries is what m_top
    // stores.
    m_entries.push_back({RowKind::header, -1, {}, tr("Tags"), -1, int(m_top.size()), {}});
    m_top.push_back(int(m_entries.size()) - 1);
    for (const TagNode& node : m_tags)
        m_top.push_back(addTag(node, -1, int(m_top.size())));
}

// Depth-first. self is taken before the children are pushed, so they can name it as parent.
// push_back can reallocate m_entries, so the children list is stored through m_entries[self] after
// the loop and no reference is held.
int SidebarModel::addTag(const TagNode& node, int parent, int row) {
    const int self = int(m_entries.size());
    m_entries.push_back({RowKind::tag, -1, node.path, node.name, parent, row, {}});
    if (node.children) {
        std::vector<int> children;
        for (const TagNode& child : *node.children)
            children.push_back(addTag(child, self, int(children.size())));
        m_entries[std::size_t(self)].children = std::move(children);
    }
    return self;
}

bool SidebarModel::refresh(const std::optional<QString>& changedNote) {
    // Counts are refreshed even when the tree ends up unchanged.
    refreshCounts();
    if (changedNote) {
        // A false result from update ends the refresh with false, without rebuilding the tag tree.
        if (!m_index.update(*changedNote, m_store.note(*changedNote)))
            return false;
    } else {
        m_index.reset(m_store.notes());
    }
    QList<TagNode> tags = m_index.tree();
    // An unchanged tree avoids a reset, which would drop views' selection and expansion.
    if (sameTree(tags, m_tags))
        return false;
    // The reset wraps rebuild because every internal id may change.
    beginResetModel();
    m_tags = std::move(tags);
    rebuild();
    endResetModel();
    return true;
}

void SidebarModel::refreshCounts() {
    // The displayed text is compared rather than the raw counts, so turning showCounts on or off
    // emits for each row whose text changes.
    std::array<QString, SmartList::kCount> before;
    for (int i = 0; i < SmartList::kCount; ++i)
        before[std::size_t(i)] = SmartList::countText(m_counts[std::size_t(i)], m_showCounts);
    m_counts = SmartList::counts(m_store.notes(), localDayContaining(m_store.clock().now()));
    m_showCounts = m_store.showCounts();
    for (int i = 0; i < SmartList::kCount; ++i) {
        if (SmartList::countText(m_counts[std::size_t(i)], m_showCounts) != before[std::size_t(i)]) {
            const QModelIndex changed = index(i, 0);
            Q_EMIT dataChanged(changed, changed, {CountRole});
        }
    }
}

const SidebarModel::Entry* SidebarModel::entry(const QModelIndex& index) const {
    // An internal id past the vector, as from an index older than a shrinking rebuild, gives null.
    if (!index.isValid() || index.internalId() >= m_entries.size())
        return nullptr;
    return &m_entries[index.internalId()];
}

QModelIndex SidebarModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0)
        return {};
    // Top-level rows come from m_top and nested rows from the parent's children; either way the
    // internal id is an m_entries position.
    const std::vector<int>* rows = &m_top;
    if (parent.isValid()) {
        const Entry* p = entry(parent);
        if (!p)
            return {};
        rows = &p->children;
    }
    if (std::size_t(row) >= rows->size())
        return {};
    return createIndex(row, 0, quintptr((*rows)[std::size_t(row)]));
}

QModelIndex SidebarModel::parent(const QModelIndex& child) const {
    const Entry* e = entry(child);
    if (!e || e->parent < 0)
        return {};
    const Entry& p = m_entries[std::size_t(e->parent)];
    // The parent index uses the parent's own row and its position.
    return createIndex(p.row, 0, quintptr(e->parent));
}

int SidebarModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid())
        return int(m_top.size());
    const Entry* e = entry(parent);
    return e ? int(e->children.size()) : 0;
}

int SidebarModel::columnCount(const QModelIndex&) const {
    return 1;
}

QVariant SidebarModel::data(const QModelIndex& index, int role) const {
    const Entry* e = entry(index);
    if (!e)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return e->name;
    case Qt::AccessibleTextRole: {
        // The name and, when shown, the count; a tag says it is one.
        if (e->kind == RowKind::tag)
            return tr("Tag %1").arg(e->name);
        // The count is read back through CountRole, so it is empty for the header and when counts
        // are hidden.
        const QString count = data(index, CountRole).toString();
        return count.isEmpty() ? e->name : tr("%1, %2 notes").arg(e->name, count);
    }
    case KindRole:
        return int(e->kind);
    case SymbolRole:
        if (e->kind == RowKind::smartList)
            return SmartList::all()[e->smartIndex].symbol;
        return e->kind == RowKind::tag ? QStringLiteral("tag") : QString();
    case CountRole:
        return e->kind == RowKind::smartList
                   ? SmartList::countText(m_counts[std::size_t(e->smartIndex)], m_showCounts)
                   : QString();
    case PathRole:
        return e->path;
    case Qt::SizeHintRole:
        // The section header stands a little taller, for the gap above it.
        return QSize(0, e->kind == RowKind::header ? 32 : 28);
    default:
        return {};
    }
}

Qt::ItemFlags SidebarModel::flags(const QModelIndex& index) const {
    const Entry* e = entry(index);
    // Headers are neither enabled nor selectable.
    if (!e || e->kind == RowKind::header)
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

SidebarModel::RowKind SidebarModel::kind(const QModelIndex& index) const {
    const Entry* e = entry(index);
    // An invalid index reads as a header.
    return e ? e->kind : RowKind::header;
}

std::optional<SidebarItem> SidebarModel::item(const QModelIndex& index) const {
    const Entry* e = entry(index);
    if (!e || e->kind == RowKind::header)
        return std::nullopt;
    if (e->kind == RowKind::tag)
        return SidebarItem::tag(e->path);
    return SmartList::all()[e->smartIndex].item;
}

QModelIndex SidebarModel::indexOf(const SidebarItem& item) const {
    // Smart-list items match by comparing with each definition. A tag is found by a linear scan of
    // all entries for its path, and the first match wins.
    if (!item.isTag()) {
        for (int i = 0; i < SmartList::kCount; ++i) {
            if (SmartList::all()[i].item == item)
                return index(i, 0);
        }
        return {};
    }
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const Entry& e = m_entries[i];
        if (e.kind == RowKind::tag && e.path == item.path)
            return createIndex(e.row, 0, quintptr(i));
    }
    return {};
}

} // namespace kelp
