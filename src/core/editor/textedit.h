#pragma once

#include <QString>

#include <optional>

namespace kelp {

// A selection in the editor's text: a start and a length in UTF-16 code units (QString indices).
// An empty selection is the caret.
struct TextSelection {
    qsizetype location = 0;
    qsizetype length = 0;

    qsizetype end() const { return location + length; }
    friend bool operator==(const TextSelection&, const TextSelection&) = default;
};

// One replacement an editor command asks for: the characters [start, start + length) become
// `replacement`. `selection` is where the selection goes afterwards; none keeps the view's own.
struct TextEdit {
    qsizetype start = 0;
    qsizetype length = 0;
    QString replacement;
    std::optional<TextSelection> selection;

    friend bool operator==(const TextEdit&, const TextEdit&) = default;
};

} // namespace kelp
