#pragma once

#include <QString>

namespace kelp::test {

// A disk that fills up on demand: while it lives, SQLite's default file system is one that passes
// everything to the real one, except that writes to files under `folder` fail with SQLITE_FULL, as on
// a full disk, whenever the disk is full. One at a time.
class FullDisk {
public:
    explicit FullDisk(const QString& folder, bool full = false);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    void setFull(bool full);
    // Writes refused so far.
    int refusedWrites() const;
};

} // namespace kelp::test
