#pragma once

#include <QString>

namespace kelp {

// A centred stand-in for content that is not there: a large symbol, a title and a description.
// Shortcuts are named as the desktop names them ("Ctrl+N"), which only the GUI knows.
struct Placeholder {
    QString symbol;
    QString title;
    QString description;

    // The empty note list: "No Results" while searching, else an empty Trash says so, and any other
    // list "No Notes".
    static Placeholder emptyNoteList(const QString& searchText, const QString& newNoteShortcut,
                                     bool inTrash = false);
    // The editor pane with no note to show.
    static Placeholder noNoteSelected(const QString& newNoteShortcut);

    friend bool operator==(const Placeholder&, const Placeholder&) = default;
};

} // namespace kelp
