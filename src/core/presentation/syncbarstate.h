#pragma once

#include "model/timestamp.h"
#include "sync/syncstatus.h"

#include <QString>

#include <optional>

namespace kelp {

// What the sync bar shows for a status: a symbol or the spinner, the sentence (also its tooltip) and
// whether the sync button can be pressed.
struct SyncBarState {
    QString symbol; // empty while the spinner turns
    bool spinner = false;
    bool warning = false; // the symbol is drawn in orange
    QString text;
    // What the bar shows instead when `text` does not fit the sidebar (the time of the last sync
    // rather than the sentence around it); `text` stays the tooltip.
    QString shortText;
    bool buttonEnabled = true;

    static SyncBarState of(const SyncStatus& status, std::optional<Timestamp> lastSync);
    // The sync button's tooltip, naming its shortcut as the desktop does.
    static QString buttonToolTip(const QString& syncShortcut);

    friend bool operator==(const SyncBarState&, const SyncBarState&) = default;
};

} // namespace kelp
