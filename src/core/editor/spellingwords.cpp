/*
 * Picks the words of one line that spell checking looks at, and the ones the checker rejects.
 * words runs a per-thread ICU word break iterator over the line and keeps letter segments,
 * dropping those with digits, those overlapping a skipped highlighter run, and key names.
 * misspellings asks the checker about each kept word.
 */
#include "spellingwords.h"

#include "spellchecker.h"
#include "text/icuregex.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>

#include <memory>

namespace kelp::SpellingWords {
namespace {

icu::BreakIterator& wordBreaker() {
    // Making a break iterator loads rules; one per thread is kept and pointed at each line.
    thread_local std::unique_ptr<icu::BreakIterator> breaker = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), status));
        // Without an iterator no line could be split into words, so the program stops here.
        if (U_FAILURE(status) || !made)
            qFatal("Cannot create a word break iterator (ICU status %d)", int(status));
        return made;
    }();
    return *breaker;
}

// Dimmed markers hold no prose, except a link's target, which must not be checked either.
bool isSkipped(const TextAttributes& a) {
    return a.font == FontRole::code || a.font == FontRole::checkbox || !a.link.isEmpty() ||
           a.foreground == ColorRole::link || a.foreground == ColorRole::marker ||
           a.background == BackgroundRole::tag;
}

bool overlapsSkipped(TextSelection word, const LineStyle& style) {
    // Runs are ordered by start, so the first run starting at or past the word's end ends the
    // search; an earlier run overlaps when it ends past the word's start.
    for (const StyledRun& run : style.runs) {
        if (run.start >= word.end())
            break;
        if (run.start + run.length > word.location && isSkipped(run.attributes))
            return true;
    }
    return false;
}

// Key names in a shortcut ("Ctrl+N", "Shift+Return") are not prose.
bool isPartOfKeyChord(QStringView line, qsizetype start, qsizetype end) {
    // In "Ctrl+N" the '+' after "Ctrl" has a non-space after it, and in "Shift+Return" the '+'
    // before "Return" has a non-space before it; in "a + b" neither holds.
    const bool plusAfter = end + 1 < line.size() && line[end] == u'+' && !line[end + 1].isSpace();
    const bool plusBefore = start >= 2 && line[start - 1] == u'+' && !line[start - 2].isSpace();
    return plusAfter || plusBefore;
}

} // namespace

std::vector<TextSelection> words(QStringView line, const LineStyle& style) {
    std::vector<TextSelection> found;
    if (line.isEmpty())
        return found;
    icu::BreakIterator& breaker = wordBreaker();
    const icu::UnicodeString alias = icuAlias(line);
    // Break positions are used directly as offsets into the line below.
    breaker.setText(alias);
    int32_t start = breaker.first();
    for (int32_t end = breaker.next(); end != icu::BreakIterator::DONE; start = end, end = breaker.next()) {
        const int32_t status = breaker.getRuleStatus();
        // Only segments in ICU's letter status range count; spaces, punctuation and numbers get
        // other statuses.
        if (status < UBRK_WORD_LETTER || status >= UBRK_WORD_LETTER_LIMIT)
            continue;
        const TextSelection word{start, end - start};
        const QStringView text = line.sliced(start, end - start);
        if (std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }))
            continue;
        if (overlapsSkipped(word, style) || isPartOfKeyChord(line, start, end))
            continue;
        found.push_back(word);
    }
    return found;
}

std::vector<TextSelection> misspellings(QStringView line, const LineStyle& style, SpellChecker& checker) {
    std::vector<TextSelection> found;
    // Without a dictionary nothing is reported, and the line is not even split into words.
    if (!checker.isAvailable())
        return found;
    for (const TextSelection& word : words(line, style)) {
        if (!checker.isCorrect(line.sliced(word.location, word.length).toString()))
            found.push_back(word);
    }
    return found;
}

} // namespace kelp::SpellingWords
