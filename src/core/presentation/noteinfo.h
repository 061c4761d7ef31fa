#pragma once

#include "model/note.h"

#include <QList>
#include <QString>
#include <QStringView>

namespace kelp {

// The figures of the note info popover: words, characters, read time, dates, sync state and tags, as
// rows of a label and a value with separators between the groups.
struct NoteInfo {
    struct Row {
        QString label; // empty for a separator
        QString value;
        bool isSeparator() const { return label.isEmpty(); }
        friend bool operator==(const Row&, const Row&) = default;
    };

    static constexpr int kWordsPerMinute = 230;

    static QList<Row> rows(const Note& note);

    // Maximal runs of characters that are not white space.
    static qsizetype wordCount(QStringView text);
    // User-perceived characters.
    static qsizetype characterCount(QStringView text);
    // Minutes at 230 words a minute, rounded up, and never below one.
    static qsizetype readTimeMinutes(qsizetype words);
    // "Only in Kelp", "Synced" or "Waiting to sync".
    static QString syncStateText(Note::SyncState state);
};

} // namespace kelp
