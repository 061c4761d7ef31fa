#pragma once

#include "textedit.h"

#include <QStringView>

#include <optional>
#include <vector>

// The find bar's search: every occurrence of the query, ignoring case, and which one comes next.
namespace kelp::TextFinder {

// Non-overlapping occurrences, left to right; none for an empty query.
std::vector<TextSelection> matches(QStringView text, QStringView query);

// The match to go to from the current selection: forward, the first that starts at or after the
// selection's end (so the current match is passed over), else the first; backward, the last that
// ends before the selection's start, else the last. None when there are no matches.
std::optional<std::size_t> next(const std::vector<TextSelection>& matches, TextSelection from, bool forward);

} // namespace kelp::TextFinder
