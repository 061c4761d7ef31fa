/*
 * Fills a two-column table of commands and their shortcuts, with one bold group per menu in the
 * given order. A fixed group follows for keys that widgets handle themselves, with no menu item
 * behind them.
 */
#include "shortcutsdialog.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QMenu>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kelp {

ShortcutsDialog::ShortcutsDialog(const QList<QMenu*>& menus, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("shortcutsDialog"));
    setWindowTitle(tr("Keyboard Shortcuts"));
    m_table = new QTreeWidget(this);
    m_table->setObjectName(QStringLiteral("shortcutsTable"));
    m_table->setColumnCount(2);
    m_table->setHeaderLabels({tr("Command"), tr("Shortcut")});
    m_table->setRootIsDecorated(false);
    m_table->setAccessibleName(tr("Keyboard shortcuts"));

    // Each group is a top-level row spanning both columns, bold and expanded, with one child row
    // per command.
    auto addGroup = [this](const QString& title, const QList<QPair<QString, QString>>& rows) {
        auto* group = new QTreeWidgetItem(m_table, {title});
        QFont bold = group->font(0);
        bold.setBold(true);
        group->setFont(0, bold);
        group->setFirstColumnSpanned(true);
        for (const auto& [command, keys] : rows)
            new QTreeWidgetItem(group, {command, keys});
        group->setExpanded(true);
    };
    // Ampersands marking mnemonics are stripped from titles, so "&File" shows as File, and
    // shortcuts are written as the platform writes them.
    for (const QMenu* menu : menus) {
        QList<QPair<QString, QString>> rows;
        // Separators and items with no shortcut are left out, and a menu left with no rows gets no
        // group at all.
        for (const QAction* action : menu->actions()) {
            if (!action->isSeparator() && !action->shortcut().isEmpty())
                rows.append(
                    {action->text().remove(u'&'), action->shortcut().toString(QKeySequence::NativeText)});
        }
        if (!rows.isEmpty())
            addGroup(menu->title().remove(u'&'), rows);
    }
    addGroup(tr("Moving around"), {{tr("Clear the search"), tr("Escape, in the search field")},
                                   {tr("From the search to the list"), tr("Down")},
                                   {tr("From the list to the editor"), tr("Return or Tab")},
                                   {tr("Delete the selected note"), tr("Delete, in the list")}});
    // The command column takes the spare width while the shortcut column stays as wide as its
    // longest entry.
    m_table->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_table->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    layout->addWidget(buttons);
    resize(520, 620);
}

} // namespace kelp
