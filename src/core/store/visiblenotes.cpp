#include "visiblenotes.h"

#include "text/unicodetext.h"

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
            if (tag.startsWith(item.path) && (tag.size() == item.path.size() || tag[item.path.size()] == u'/'))
                return true;
        }
        return false;
    default:
        return true;
    }
}

QStringList searchTerms(const QString& searchText) {
    const QStringView trimmed = Text::trimmedHorizontal(searchText);
    QStringList terms;
    if (trimmed.isEmpty())
        return terms;
    for (const QStringView term : trimmed.split(u' ', Qt::SkipEmptyParts)) {
        const QString folded = Text::foldForSearch(term);
        // A term made only of combining marks folds to nothing and matches every note.
        if (!folded.isEmpty())
            terms.append(folded);
    }
    return terms;
}

bool matchesSearch(const Note& note, const QStringList& foldedTerms) {
    const QString& key = note.searchKey();
    for (const QString& term : foldedTerms) {
        if (!key.contains(term))
            return false;
    }
    return true;
}

std::vector<qsizetype> compute(const std::vector<Note>& notes, const std::optional<SidebarItem>& selection,
                               const QString& searchText, const DayBounds& today) {
    const QStringList terms = searchTerms(searchText);
    std::vector<qsizetype> visible;
    visible.reserve(notes.size());
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const Note& note = notes[i];
        if (matchesSidebar(note, selection, today) && (terms.isEmpty() || matchesSearch(note, terms)))
            visible.push_back(qsizetype(i));
    }
    const bool inTrash = selection && selection->kind == SidebarItem::Kind::trash;
    std::stable_sort(visible.begin(), visible.end(), [&](qsizetype a, qsizetype b) {
        const Note& left = notes[std::size_t(a)];
        const Note& right = notes[std::size_t(b)];
        if (!inTrash && left.pinned != right.pinned)
            return left.pinned;
        return left.modified > right.modified;
    });
    return visible;
}

} // namespace kelp::VisibleNotes
