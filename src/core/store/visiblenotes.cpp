#include "visiblenotes.h"

#include "text/unicodetext.h"
#include "util/parallelranges.h"

#include <algorithm>

namespace kelp::VisibleNotes {

bool matchesSidebar(const Note& note, const std::optional<SidebarItem>& selection, const DayBounds& today) {
    const SidebarItem item = selection.value_or(SidebarItem::all());
    switch (item.kind) {
    case SidebarItem::Kind::trash:
        return note.trashed;
    case SidebarItem::Kind::archive:
        return note.archived && !note.trashed;
    default:
        break;
    }
    if (note.trashed || note.archived)
        return false;
    switch (item.kind) {
    case SidebarItem::Kind::untagged:
        return note.tags().isEmpty();
    case SidebarItem::Kind::todo:
        return note.hasOpenTodo();
    case SidebarItem::Kind::today:
        return today.contains(note.modified);
    case SidebarItem::Kind::pinned:
        return note.pinned;
    case SidebarItem::Kind::tag:
        for (const QString& tag : note.tags()) {
            if (tag.startsWith(item.path) &&
                (tag.size() == item.path.size() || tag[item.path.size()] == u'/'))
                return true;
        }
        return false;
    default:
        return true;
    }
}

QByteArrayList searchTerms(const QString& searchText) {
    const QStringView trimmed = Text::trimmedHorizontal(searchText);
    QByteArrayList terms;
    if (trimmed.isEmpty())
        return terms;
    for (const QStringView term : trimmed.split(u' ', Qt::SkipEmptyParts)) {
        const QByteArray folded = Text::foldForSearch(term);
        // A term made only of combining marks folds to nothing and matches every note.
        if (!folded.isEmpty())
            terms.append(folded);
    }
    return terms;
}

bool matchesSearch(const Note& note, const std::vector<SubstringSearcher>& terms) {
    const QByteArrayView key = note.searchKey();
    return std::all_of(terms.begin(), terms.end(),
                       [&](const SubstringSearcher& term) { return term.foundIn(key); });
}

std::vector<SubstringSearcher> searchers(const QByteArrayList& foldedTerms) {
    std::vector<SubstringSearcher> result;
    result.reserve(std::size_t(foldedTerms.size()));
    for (const QByteArray& term : foldedTerms)
        result.emplace_back(term);
    return result;
}

namespace {

// With many notes the search waits on memory: each key sits behind the note's shared body. Ask for the
// body well ahead and, once it has arrived, for the start of the key; the rest of a key follows from
// memory in order, which the processor fetches ahead on its own.
void prefetchSearchKeys(const std::vector<Note>& notes, std::size_t i, std::size_t end) {
    constexpr std::size_t kBodyDistance = 24;
    constexpr std::size_t kKeyDistance = 8;
    if (i + kBodyDistance < end)
        __builtin_prefetch(notes[i + kBodyDistance].bodyAddress());
    if (i + kKeyDistance < end)
        __builtin_prefetch(notes[i + kKeyDistance].searchKey().data());
}

} // namespace

std::vector<qsizetype> compute(const std::vector<Note>& notes, const std::optional<SidebarItem>& selection,
                               const QString& searchText, const DayBounds& today) {
    const std::vector<SubstringSearcher> terms = searchers(searchTerms(searchText));
    // Searching every text is the heavy part with many notes: split it over the cores, each chunk
    // collecting its matches in order, then join the chunks in order.
    constexpr std::size_t kNotesPerThread = 4096;
    std::vector<std::vector<qsizetype>> found(chunkCount(notes.size(), kNotesPerThread));
    parallelRanges(notes.size(), kNotesPerThread, [&](std::size_t chunk, std::size_t begin, std::size_t end) {
        std::vector<qsizetype>& matches = found[chunk];
        matches.reserve(end - begin);
        for (std::size_t i = begin; i < end; ++i) {
            if (!terms.empty())
                prefetchSearchKeys(notes, i, end);
            const Note& note = notes[i];
            if (matchesSidebar(note, selection, today) && (terms.empty() || matchesSearch(note, terms)))
                matches.push_back(qsizetype(i));
        }
    });
    std::vector<qsizetype> visible = std::move(found.front());
    for (std::size_t c = 1; c < found.size(); ++c)
        visible.insert(visible.end(), found[c].begin(), found[c].end());
    // Sorting compact keys instead of reaching into the notes keeps the sort inside the cache; the
    // stable sort over ascending positions keeps load order among equal keys.
    const bool inTrash = selection && selection->kind == SidebarItem::Kind::trash;
    struct SortKey {
        Timestamp modified;
        qsizetype index;
        bool pinned;
    };
    std::vector<SortKey> keys;
    keys.reserve(visible.size());
    for (const qsizetype i : visible) {
        const Note& note = notes[std::size_t(i)];
        keys.push_back({note.modified, i, !inTrash && note.pinned});
    }
    std::stable_sort(keys.begin(), keys.end(), [](const SortKey& left, const SortKey& right) {
        if (left.pinned != right.pinned)
            return left.pinned;
        return left.modified > right.modified;
    });
    for (std::size_t k = 0; k < keys.size(); ++k)
        visible[k] = keys[k].index;
    return visible;
}

} // namespace kelp::VisibleNotes
