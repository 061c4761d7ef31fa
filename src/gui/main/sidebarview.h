#pragma once

#include "store/sidebaritem.h"

#include <QSet>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

class QMenu;

namespace kelp {

class EmptyTrashDialog;
class NoteStore;
class SyncController;
class SidebarModel;
class SidebarTree;
class SyncBar;

// The sidebar column: the smart lists and the tag tree, bound to the store's sidebar selection, with
// the sync bar pinned underneath. The Trash row's context menu empties the trash after a confirmation.
class SidebarView : public QWidget {
    Q_OBJECT
public:
    SidebarView(NoteStore& store, SyncController& sync, QWidget* parent = nullptr);
    ~SidebarView() override;

    SidebarTree* tree() const { return m_tree; }
    SidebarModel* model() const { return m_model; }
    SyncBar* syncBar() const { return m_syncBar; }

    // The context menu of a row: "Empty Trash…" for the Trash row, none for any other.
    std::unique_ptr<QMenu> contextMenuFor(const QModelIndex& index);
    // Asks "Empty Trash?" in a window-modal dialog and empties the trash only when confirmed. The
    // dialog is returned open; it deletes itself when answered.
    EmptyTrashDialog* confirmEmptyTrash();

    // The paths of the expanded tags, sorted; setting them expands those that exist.
    QStringList expandedTags() const;
    void setExpandedTags(const QStringList& paths);

    // Re-reads counts and tags from the store; `changedNote` names the one note that changed, when known.
    void refresh(const std::optional<QString>& changedNote = std::nullopt);

private:
    void selectFromStore();
    void userSelected(const QModelIndex& index);
    void restoreExpansion();

    NoteStore& m_store;
    SidebarModel* m_model;
    SidebarTree* m_tree;
    SyncBar* m_syncBar;
    QSet<QString> m_expanded;
    bool m_selecting = false;
};

} // namespace kelp
