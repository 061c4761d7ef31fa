// Grapheme cluster boundaries: ICU's rules, with a fast path for the common case.
//
// Most text is made of characters that can neither join the character before them nor hold on to
// the one after (letters, digits, punctuation, spaces in almost every script). Between two such
// characters there is always a boundary, so only the rest needs ICU's rule engine — asked about one
// cluster at a time, in a window that starts at a known boundary.

#include "icuregex.h"
#include "unicodetext.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>

#include <array>
#include <memory>

namespace kelp::Text {
namespace {

enum UnitFlag : unsigned char {
    // After this unit a boundary follows whenever the next unit allows it (not Prepend, not CR).
    kEndsCluster = 1,
    // A boundary may fall right before this unit (Other, Control, CR or LF).
    kStartsCluster = 2,
};

// Flags for every BMP code unit; surrogates get none, so they always take ICU's path.
const std::array<unsigned char, 0x10000>& unitFlags() {
    static const auto table = [] {
        auto flags = std::make_unique<std::array<unsigned char, 0x10000>>();
        for (UChar32 c = 0; c < 0x10000; ++c) {
            unsigned char f = 0;
            if (!U_IS_SURROGATE(c)) {
                const int gcb = u_getIntPropertyValue(c, UCHAR_GRAPHEME_CLUSTER_BREAK);
                if (gcb != U_GCB_PREPEND && gcb != U_GCB_CR)
                    f |= kEndsCluster;
                if (gcb == U_GCB_OTHER || gcb == U_GCB_CONTROL || gcb == U_GCB_CR || gcb == U_GCB_LF)
                    f |= kStartsCluster;
            }
            (*flags)[std::size_t(c)] = f;
        }
        return flags;
    }();
    return *table;
}

icu::BreakIterator& characterIterator() {
    // BreakIterator instances are not thread-safe: one per thread.
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status) || !made)
            qFatal("Cannot create the grapheme cluster iterator");
        return made;
    }();
    return *iterator;
}

// The boundary after the cluster that starts at `start` (itself a boundary), from ICU. Boundaries
// depend only on what precedes them and on the unit right after, so a boundary found strictly inside
// a window is final; one at the window's end may not be, and the window grows.
qsizetype nextBoundaryByRules(QStringView text, qsizetype start) {
    icu::BreakIterator& it = characterIterator();
    const qsizetype rest = text.size() - start;
    qsizetype window = std::min<qsizetype>(rest, 32);
    while (true) {
        const icu::UnicodeString alias = icuAlias(text.sliced(start, window));
        it.setText(alias);
        const int32_t boundary = it.following(0);
        if (boundary == icu::BreakIterator::DONE)
            return start + window;
        if (boundary < window || window == rest)
            return start + boundary;
        window = std::min(rest, window * 4);
    }
}

// Calls visit(boundary) for each boundary after the start of the text, in order, while it returns true.
template <typename Visit> void forEachBoundary(QStringView text, Visit&& visit) {
    const auto& flags = unitFlags();
    const char16_t* units = text.utf16();
    const qsizetype n = text.size();
    qsizetype at = 0;
    while (at < n) {
        const bool simple =
            (flags[units[at]] & kEndsCluster) && (at + 1 == n || (flags[units[at + 1]] & kStartsCluster));
        at = simple ? at + 1 : nextBoundaryByRules(text, at);
        if (!visit(at))
            return;
    }
}

} // namespace

qsizetype graphemeCount(QStringView text) {
    qsizetype count = 0;
    forEachBoundary(text, [&](qsizetype) {
        ++count;
        return true;
    });
    return count;
}

QStringView leftGraphemes(QStringView text, qsizetype count) {
    if (count <= 0)
        return text.first(0);
    qsizetype end = text.size();
    qsizetype taken = 0;
    forEachBoundary(text, [&](qsizetype boundary) {
        if (++taken < count)
            return true;
        end = boundary;
        return false;
    });
    return text.first(end);
}

} // namespace kelp::Text
