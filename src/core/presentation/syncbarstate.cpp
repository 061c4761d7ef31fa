#include "syncbarstate.h"

#include <QCoreApplication>

namespace kelp {

SyncBarState SyncBarState::of(const SyncStatus& status, std::optional<Timestamp> lastSync) {
    SyncBarState state;
    state.text = status.text(lastSync);
    switch (status.kind()) {
    case SyncStatus::Kind::idle:
        state.symbol = QStringLiteral("cloud");
        break;
    case SyncStatus::Kind::syncing:
        state.spinner = true;
        state.buttonEnabled = false;
        break;
    case SyncStatus::Kind::ok:
        state.symbol = QStringLiteral("cloud-synced");
        break;
    case SyncStatus::Kind::off:
        state.symbol = QStringLiteral("cloud-offline");
        break;
    case SyncStatus::Kind::error:
        state.symbol = QStringLiteral("cloud-error");
        state.warning = true;
        break;
    }
    return state;
}

QString SyncBarState::buttonToolTip(const QString& syncShortcut) {
    return QCoreApplication::translate("kelp::SyncBar", "Sync with Apple Notes now (%1)").arg(syncShortcut);
}

} // namespace kelp
