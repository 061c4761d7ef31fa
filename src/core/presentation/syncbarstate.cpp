/*
 * Maps a sync status and the last sync time onto what the sync bar draws. Both texts start from
 * the status's full sentence, then each kind overrides the symbol, spinner, warning, short text
 * and button as it needs.
 */
#include "syncbarstate.h"

#include <QCoreApplication>

namespace kelp {

SyncBarState SyncBarState::of(const SyncStatus& status, std::optional<Timestamp> lastSync) {
    SyncBarState state;
    state.text = status.text(lastSync);
    state.shortText = state.text;
    switch (status.kind()) {
    // Idle and ok share one layout and differ only in the symbol; the short text falls back to
    // "Sync on" when there is no last sync time.
    case SyncStatus::Kind::idle:
    case SyncStatus::Kind::ok:
        state.symbol =
            status.kind() == SyncStatus::Kind::ok ? QStringLiteral("cloud-synced") : QStringLiteral("cloud");
        state.shortText = lastSync ? QStringLiteral("Synced ") + SyncDates::timeOfDay(*lastSync)
                                   : QStringLiteral("Sync on");
        break;
    case SyncStatus::Kind::syncing:
        state.spinner = true;
        state.buttonEnabled = false;
        state.shortText = QStringLiteral("Syncing…");
        break;
    case SyncStatus::Kind::off:
        state.symbol = QStringLiteral("cloud-offline");
        state.shortText = QStringLiteral("Sync is off");
        break;
    // An error keeps the full sentence as its short text too, so the reason stays visible in the
    // bar.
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
