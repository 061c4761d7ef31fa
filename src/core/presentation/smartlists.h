#pragma once

#include "model/note.h"
#include "store/clock.h"
#include "store/sidebaritem.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace kelp {

// The fixed lists at the top of the sidebar: what each shows, its title and its symbol, and how many
// notes each holds.
struct SmartList {
    SidebarItem item;
    QString title;
    QString symbol; // a bundled symbol name

    static constexpr int kCount = 7;

    // Notes, Untagged, Todo, Today, Pinned, Archive, Trash, in sidebar order.
    static const QList<SmartList>& all();

    // Each list's count, in the order of all(): notes that are neither trashed nor archived (and
    // untagged, with an open to-do, modified today or pinned, for the lists that narrow it), archived
    // notes not in the trash, and trashed notes. One pass over the notes.
    static std::array<int, kCount> counts(const std::vector<Note>& notes, const DayBounds& today);

    // The number a row shows: nothing for 0 or when counts are switched off.
    static QString countText(int count, bool showCounts);
};

// The list's heading for a sidebar selection: "Notes" for none or All, the list's title, or "#" and
// the tag path.
QString listTitle(const std::optional<SidebarItem>& selection);

// "0 notes", "1 note", "2 notes".
QString noteCountText(qsizetype count);

} // namespace kelp
