#include "smartlists.h"

namespace kelp {

const QList<SmartList>& SmartList::all() {
    static const QList<SmartList> lists = {
        {SidebarItem::all(), QStringLiteral("Notes"), QStringLiteral("text-x-generic")},
        {SidebarItem::untagged(), QStringLiteral("Untagged"), QStringLiteral("mail-folder-inbox")},
        {SidebarItem::todo(), QStringLiteral("Todo"), QStringLiteral("checkbox-checked")},
        {SidebarItem::today(), QStringLiteral("Today"), QStringLiteral("x-office-calendar")},
        {SidebarItem::pinned(), QStringLiteral("Pinned"), QStringLiteral("view-pin")},
        {SidebarItem::archive(), QStringLiteral("Archive"), QStringLiteral("folder-archive")},
        {SidebarItem::trash(), QStringLiteral("Trash"), QStringLiteral("user-trash")},
    };
    return lists;
}

std::array<int, SmartList::kCount> SmartList::counts(const std::vector<Note>& notes, const DayBounds& today) {
    int all = 0, untagged = 0, todo = 0, modifiedToday = 0, pinned = 0, archive = 0, trash = 0;
    for (const Note& note : notes) {
        if (note.trashed) {
            ++trash;
            continue;
        }
        if (note.archived) {
            ++archive;
            continue;
        }
        ++all;
        untagged += note.tags().isEmpty() ? 1 : 0;
        todo += note.hasOpenTodo() ? 1 : 0;
        modifiedToday += today.contains(note.modified) ? 1 : 0;
        pinned += note.pinned ? 1 : 0;
    }
    return {all, untagged, todo, modifiedToday, pinned, archive, trash};
}

QString SmartList::countText(int count, bool showCounts) {
    return showCounts && count >= 1 ? QString::number(count) : QString();
}

QString listTitle(const std::optional<SidebarItem>& selection) {
    if (!selection)
        return SmartList::all().front().title;
    if (selection->isTag())
        return u'#' + selection->path;
    for (const SmartList& list : SmartList::all()) {
        if (list.item == *selection)
            return list.title;
    }
    return {};
}

QString noteCountText(qsizetype count) {
    return QString::number(count) + (count == 1 ? QStringLiteral(" note") : QStringLiteral(" notes"));
}

} // namespace kelp
