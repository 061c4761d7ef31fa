#pragma once

#include <QStringView>

#include <optional>

namespace kelp::MD {

// A tag found in a text: the whole match from the hash sign, and the name inside (group 1).
struct TagMatch {
    qsizetype start = 0;
    qsizetype end = 0;
    qsizetype nameStart = 0;
    qsizetype nameEnd = 0;
    QStringView name(QStringView text) const { return text.sliced(nameStart, nameEnd - nameStart); }
    bool operator==(const TagMatch&) const = default;
};

// Whether singleTag() and multiTag() match starting exactly at `at` (the look-behind seeing the text
// before it), and where: the same answers as the regex engine, found directly. Deriving runs on every
// keystroke and for every note at start-up, where the engine's per-match set-up would dominate.
std::optional<TagMatch> singleTagAt(QStringView text, qsizetype at);
std::optional<TagMatch> multiTagAt(QStringView text, qsizetype at);

} // namespace kelp::MD
