#pragma once

#include "storefixture.h"

#include <QByteArrayList>

#include <vector>

namespace kelp::test {

// Notes a person might keep, for screenshots and widget tests: tags nested and multi-word, to-dos,
// a pinned note, an archived one, a trashed one and one that is read-only and linked.
std::vector<SeedNote> sampleNotes();

// `count` generated notes with varied titles, previews, tags and ages. The texts live in `storage`.
std::vector<SeedNote> generatedNotes(int count, QByteArrayList& storage);

} // namespace kelp::test
