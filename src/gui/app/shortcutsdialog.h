#pragma once

#include <QDialog>
#include <QList>

class QMenu;
class QTreeWidget;

namespace kelp {

// Help › Keyboard Shortcuts: every menu item that has a shortcut, grouped by menu, read from the
// menus themselves so the list cannot drift from them; and the keys of the columns that have no item.
class ShortcutsDialog : public QDialog {
    Q_OBJECT
public:
    ShortcutsDialog(const QList<QMenu*>& menus, QWidget* parent = nullptr);

    QTreeWidget* table() const { return m_table; }

private:
    QTreeWidget* m_table;
};

} // namespace kelp
