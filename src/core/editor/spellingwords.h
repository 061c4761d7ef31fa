#pragma once

#include "textattributes.h"
#include "textedit.h"

#include <QStringView>

#include <vector>

namespace kelp {

class SpellChecker;

// Which words of a line spell checking looks at: the words of letters that ICU's word breaking finds
// (so "don't" is one word), but not those with digits, nor anything the highlighter shows as code,
// a checkbox, a link or its target, a web address or a tag.
namespace SpellingWords {

std::vector<TextSelection> words(QStringView line, const LineStyle& style);
// The words of the line that the checker does not accept; none when it has no dictionary.
std::vector<TextSelection> misspellings(QStringView line, const LineStyle& style, SpellChecker& checker);

} // namespace SpellingWords
} // namespace kelp
