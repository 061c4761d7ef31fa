#pragma once

#include "model/timestamp.h"

#include <QString>

#include <cstdint>

namespace kelp::bench {

// Writes `count` generated notes of ~2 KB into notes.sqlite in `folder` (created when missing): one
// modified every minute back from `newest`, every 97th pinned, every 31st archived. The same seed
// always gives the same texts.
void writeNoteLibrary(const QString& folder, int count, std::uint64_t seed, Timestamp newest);

} // namespace kelp::bench
