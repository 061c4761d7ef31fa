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
    bool buttonEnabled = true;

    static SyncBarState of(const SyncStatus& status, std::optional<Timestamp> lastSync);
    // The sync button's tooltip, naming its shortcut as the desktop does.
    static QString buttonToolTip(const QString& syncShortcut);

    friend bool operator==(const SyncBarState&, const SyncBarState&) = default;
};

} // namespace kelp
