/*
 * Finds every case-insensitive occurrence of the find bar's query and picks which match to step to
 * next; matches() builds the ordered list that next() returns indices into.
 */
#include "textfinder.h"

namespace kelp::TextFinder {

std::vector<TextSelection> matches(QStringView text, QStringView query) {
    std::vector<TextSelection> found;
    if (query.isEmpty())
        return found;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = text.indexOf(query, from, Qt::CaseInsensitive);
        if (at < 0)
            break;
        found.push_back({at, query.size()});
        // Resuming after the whole match keeps results from overlapping: searching "aaaa" for "aa"
        // gives matches at 0 and 2, never at 1.
        from = at + query.size();
    }
    return found;
}

std::optional<std::size_t> next(const std::vector<TextSelection>& matches, TextSelection from, bool forward) {
    if (matches.empty())
        return std::nullopt;
    if (forward) {
        for (std::size_t i = 0; i < matches.size(); ++i) {
            if (matches[i].location >= from.end() && !(matches[i] == from))
                return i;
        }
        return 0;
    }
    // Counting down with i-- > 0 visits the last index first and stops after index 0 without the
    // unsigned index wrapping.
    for (std::size_t i = matches.size(); i-- > 0;) {
        if (matches[i].end() <= from.location && !(matches[i] == from))
            return i;
    }
    return matches.size() - 1;
}

} // namespace kelp::TextFinder
