/*
 * Binds the sidebar tree to the store's sidebar selection in both directions. selectFromStore
 * pushes the store's selection into the tree, and userSelected writes the user's choices back;
 * m_selecting stops the first from echoing into the second. m_expanded records open tag paths from
 * the tree's expanded and collapsed signals, and restoreExpansion applies them again after the
 * model rebuilds its rows. Note changes reach refresh through NoteChanges, and only a rebuild
 * leads to re-expansion and reselection.
 */
#include "sidebarview.h"

#include "emptytrashdialog.h"
#include "notechanges.h"
#include "notemenus.h"
#include "sidebarmodel.h"
#include "sidebartree.h"
#include "store/notestore.h"
#include "syncbar.h"

#include <QMenu>
#include <QVBoxLayout>

namespace kelp {

SidebarView::SidebarView(NoteStore& store, SyncController& sync, QWidget* parent)
    : QWidget(parent), m_store(store), m_model(new SidebarModel(store, this)), m_tree(new SidebarTree(this)),
      m_syncBar(new SyncBar(sync, this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 6, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tree, 1);
    layout->addWidget(m_syncBar);
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);

    m_tree->setModel(m_model);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    // The unique_ptr deletes the menu once exec() returns; for non-Trash rows no menu is shown.
    connect(m_tree, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        if (std::unique_ptr<QMenu> menu = contextMenuFor(m_tree->indexAt(position)))
            menu->exec(m_tree->viewport()->mapToGlobal(position));
    });
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { userSelected(current); });
    // clicked covers a click on the row that is already current, where currentChanged does not
    // fire.
    connect(m_tree, &QTreeView::clicked, this, [this](const QModelIndex& index) { userSelected(index); });
    // Tags are recorded by path rather than by index, so the record survives the model rebuilding
    // its rows.
    connect(m_tree, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        m_expanded.insert(index.data(SidebarModel::PathRole).toString());
    });
    connect(m_tree, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        m_expanded.remove(index.data(SidebarModel::PathRole).toString());
    });

    connect(new NoteChanges(store, this), &NoteChanges::changed, this, &SidebarView::refresh);
    connect(&store, &NoteStore::showCountsChanged, m_model, &SidebarModel::refreshCounts);
    connect(&store, &NoteStore::sidebarSelectionChanged, this, &SidebarView::selectFromStore);
    selectFromStore();
}

SidebarView::~SidebarView() = default;

void SidebarView::refresh(const std::optional<QString>& changedNote) {
    // Only a rebuild creates new indexes, which loses the tree's expansion and selection;
    // refreshes that only change counts keep both.
    if (m_model->refresh(changedNote)) {
        restoreExpansion();
        selectFromStore();
    }
}

QStringList SidebarView::expandedTags() const {
    QStringList paths(m_expanded.begin(), m_expanded.end());
    paths.sort();
    return paths;
}

void SidebarView::setExpandedTags(const QStringList& paths) {
    m_expanded = QSet<QString>(paths.begin(), paths.end());
    restoreExpansion();
}

void SidebarView::restoreExpansion() {
    // Rows were rebuilt: open again the tags that were open (and still exist).
    QSet<QString> still;
    // Walks every row depth-first and skips rows whose PathRole is empty.
    const std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
        for (int row = 0; row < m_model->rowCount(parent); ++row) {
            const QModelIndex index = m_model->index(row, 0, parent);
            const QString path = index.data(SidebarModel::PathRole).toString();
            if (!path.isEmpty() && m_expanded.contains(path)) {
                still.insert(path);
                m_tree->setExpanded(index, true);
            }
            walk(index);
        }
    };
    // The blocker keeps setExpanded from emitting expanded, so m_expanded is not changed while
    // walk reads it; afterwards m_expanded keeps only the paths found, dropping tags that have
    // gone.
    const QSignalBlocker blocker(m_tree);
    walk({});
    m_expanded = still;
}

void SidebarView::selectFromStore() {
    // No selection reads as Notes.
    const SidebarItem item = m_store.sidebarSelection().value_or(SidebarItem::all());
    const QModelIndex index = m_model->indexOf(item);
    // Setting the current index below emits currentChanged; the flag makes userSelected ignore it,
    // so the store is not written back to.
    m_selecting = true;
    // Opening the ancestors first makes a nested tag visible before it is selected and scrolled
    // to.
    for (QModelIndex p = index.parent(); p.isValid(); p = p.parent())
        m_tree->setExpanded(p, true);
    if (index.isValid()) {
        m_tree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        m_tree->scrollTo(index);
    } else {
        // No matching row, for example a tag that has gone, leaves nothing selected.
        m_tree->selectionModel()->clearSelection();
    }
    m_selecting = false;
}

void SidebarView::userSelected(const QModelIndex& index) {
    if (m_selecting)
        return;
    if (const std::optional<SidebarItem> item = m_model->item(index))
        m_store.setSidebarSelection(*item);
}

std::unique_ptr<QMenu> SidebarView::contextMenuFor(const QModelIndex& index) {
    // An empty optional never equals trash, so invalid indexes also get no menu.
    if (m_model->item(index) != SidebarItem::trash())
        return nullptr;
    std::unique_ptr<QMenu> menu = NoteMenus::make(this);
    QAction* empty = menu->addAction(tr("Empty Trash…"));
    connect(empty, &QAction::triggered, this, [this] { confirmEmptyTrash(); });
    return menu;
}

EmptyTrashDialog* SidebarView::confirmEmptyTrash() {
    // The dialog is parented to the window and deletes itself on close; the trash is emptied only
    // on accepted.
    auto* dialog = new EmptyTrashDialog(window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this] { m_store.emptyTrash(); });
    dialog->open();
    return dialog;
}

} // namespace kelp
