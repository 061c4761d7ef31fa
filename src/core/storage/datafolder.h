#pragma once

#include <QString>

namespace kelp::DataFolder {

// "Kelp" in the per-user data directory (XDG_DATA_HOME, ~/.local/share by default).
QString defaultLocation();

// The earlier release's folder: a sibling named "Vantle".
QString earlierLocation(const QString& dataFolder);

struct Preparation {
    // True when the earlier release's folder was copied into place this time.
    bool copiedEarlierFolder = false;
};

// Makes the data folder ready: copies the earlier release's folder once when no data folder exists
// yet, creates the folder, and renames the earlier database files ("vantle.sqlite" and its "-wal"
// and "-shm" companions) to "notes.sqlite" when no "notes.sqlite" exists yet. Failures are ignored;
// opening the database reports what matters.
Preparation prepare(const QString& dataFolder);

} // namespace kelp::DataFolder
