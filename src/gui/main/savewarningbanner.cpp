/*
 * Mirrors the store's SaveHealth in a BannerView. refresh runs once at construction and on every
 * changed signal; it sets the message and shows the banner only while saving fails. above stacks
 * the banner over a content widget in a zero-margin column.
 */
#include "savewarningbanner.h"

#include "store/notestore.h"

#include <QVBoxLayout>

namespace kelp {

SaveWarningBanner::SaveWarningBanner(NoteStore& store, QWidget* parent) : BannerView(parent), m_store(store) {
    setObjectName(QStringLiteral("saveWarning"));
    connect(&store.saveHealth(), &SaveHealth::changed, this, &SaveWarningBanner::refresh);
    refresh();
}

QWidget* SaveWarningBanner::above(NoteStore& store, QWidget* content) {
    // The column takes content's parent, and the layout moves content into it. Stretch 1 leaves
    // the banner only its own height.
    auto* column = new QWidget(content->parentWidget());
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new SaveWarningBanner(store, column));
    layout->addWidget(content, 1);
    return column;
}

void SaveWarningBanner::refresh() {
    const SaveHealth& health = m_store.saveHealth();
    setBanner(
        Banner{QStringLiteral("dialog-information"), health.message(), QString(), Banner::Action::none});
    setVisible(health.failing());
}

} // namespace kelp
