/*
 * Lays out one IconCell per name from AppIconChoice::names() in a four-column grid and ties the
 * cells to the store. A click sets the store's app icon. The store's appIconChanged signal then
 * calls refresh, which moves the current mark, so the mark follows the store's value rather than
 * the click itself.
 */
#include "iconsettings.h"

#include "appearance/appiconchoice.h"
#include "iconcell.h"
#include "settingslook.h"
#include "store/notestore.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kelp {
namespace {

constexpr int kColumns = 4;
// A line above the grid; empty for now, so it takes no room.
const QString kIntroduction;

} // namespace

IconSettings::IconSettings(NoteStore& store, QWidget* parent) : QScrollArea(parent), m_store(store) {
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(16);

    auto* introduction = new QLabel(kIntroduction, content);
    introduction->setAlignment(Qt::AlignHCenter);
    introduction->setWordWrap(true);
    SettingsLook::makeSecondary(introduction);
    introduction->setVisible(!kIntroduction.isEmpty());
    column->addWidget(introduction);

    auto* grid = new QGridLayout();
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(18);
    const QStringList& names = AppIconChoice::names();
    for (qsizetype i = 0; i < names.size(); ++i) {
        auto* cell = new IconCell(names[i], content);
        // The name is copied into the lambda, so each cell sets its own choice.
        connect(cell, &IconCell::clicked, this, [this, name = names[i]] { m_store.setAppIcon(name); });
        // The row is the index divided by 4 and the column is the remainder: the sixth name (index
        // 5) lands at row 1, column 1.
        grid->addWidget(cell, int(i / kColumns), int(i % kColumns));
        m_cells.append(cell);
    }
    // Equal stretch keeps the four columns the same width.
    for (int c = 0; c < kColumns; ++c)
        grid->setColumnStretch(c, 1);
    column->addLayout(grid);

    auto* note =
        new QLabel(tr("The new icon shows on Kelp's windows and in the window switcher at once."), content);
    note->setAlignment(Qt::AlignHCenter);
    note->setWordWrap(true);
    note->setFont(SettingsLook::captionFont(font()));
    SettingsLook::makeSecondary(note);
    column->addWidget(note);
    column->addStretch(1);
    SettingsLook::setUpPane(this, content);

    connect(&m_store, &NoteStore::appIconChanged, this, &IconSettings::refresh);
    refresh();
}

void IconSettings::refresh() {
    for (IconCell* cell : m_cells)
        cell->setCurrent(cell->name() == m_store.appIcon());
}

} // namespace kelp
