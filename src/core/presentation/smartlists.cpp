/*
 * Describes the sidebar's fixed lists and turns counts and selections into labels. all() builds
 * the seven lists, and counts() tallies notes into an array whose slot i belongs to the list at
 * index i of all(), so the two must keep the same order. countText, listTitle and noteCountText
 * make the texts a row or heading shows.
 */
#include "smartlists.h"

#include <QCoreApplication>

namespace kelp {

// Built and translated on the first call only, and every later call returns that same list, so
// titles keep the language that was loaded at that moment.
const QList<SmartList>& SmartList::all() {
    static const QList<SmartList> lists = {
        {SidebarItem::all(), QCoreApplication::translate("kelp::SmartList", "Notes"),
         QStringLiteral("text-x-generic")},
        {SidebarItem::untagged(), QCoreApplication::translate("kelp::SmartList", "Untagged"),
         QStringLiteral("mail-folder-inbox")},
        {SidebarItem::todo(), QCoreApplication::translate("kelp::SmartList", "Todo"),
         QStringLiteral("checkbox-checked")},
        {SidebarItem::today(), QCoreApplication::translate("kelp::SmartList", "Today"),
         QStringLiteral("x-office-calendar")},
        {SidebarItem::pinned(), QCoreApplication::translate("kelp::SmartList", "Pinned"),
         QStringLiteral("view-pin")},
        {SidebarItem::archive(), QCoreApplication::translate("kelp::SmartList", "Archive"),
         QStringLiteral("folder-archive")},
        {SidebarItem::trash(), QCoreApplication::translate("kelp::SmartList", "Trash"),
         QStringLiteral("user-trash")},
    };
    return lists;
}

std::array<int, SmartList::kCount> SmartList::counts(const std::vector<Note>& notes, const DayBounds& today) {
    int all = 0, untagged = 0, todo = 0, modifiedToday = 0, pinned = 0, archive = 0, trash = 0;
    for (const Note& note : notes) {
        // Trash is tested before archive, so a note that is both counts once, under Trash, and
        // counts toward none of the five live lists.
        if (note.trashed) {
            ++trash;
            continue;
        }
        if (note.archived) {
            ++archive;
            continue;
        }
        // A live note can count in several narrowing lists at once: a pinned, untagged note
        // modified today adds one to each of those three as well as to all.
        ++all;
        untagged += note.tags().isEmpty() ? 1 : 0;
        todo += note.hasOpenTodo() ? 1 : 0;
        modifiedToday += today.contains(note.modified) ? 1 : 0;
        pinned += note.pinned ? 1 : 0;
    }
    return {all, untagged, todo, modifiedToday, pinned, archive, trash};
}

QString SmartList::countText(int count, bool showCounts) {
    // Zero and negative counts give an empty string; 12 with counts shown gives "12".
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
    // A selection that is neither a tag nor one of the smart lists gets an empty title.
    return {};
}

QString noteCountText(qsizetype count) {
    return count == 1 ? QCoreApplication::translate("kelp::SmartList", "1 note")
                      : QCoreApplication::translate("kelp::SmartList", "%1 notes").arg(count);
}

} // namespace kelp
