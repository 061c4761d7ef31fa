/*
 * Works out the figures of the note info popover from a note's text, dates, sync state and tags,
 * and lays them out as rows of a label and a value. rows() drives the rest: it counts words once
 * and reuses that count for the read time.
 */
#include "noteinfo.h"

#include <QCoreApplication>

#include "sync/syncstatus.h"
#include "text/unicodetext.h"

namespace kelp {

qsizetype NoteInfo::wordCount(QStringView text) {
    qsizetype words = 0;
    bool inWord = false;
    Text::forEachCodePoint(text, [&](char32_t c) {
        const bool space = Text::isWhiteSpace(c);
        // A word is counted where a non-space code point follows white space or the start of the
        // text. For example, "  a bc " counts 2, and empty text counts 0.
        if (!space && !inWord)
            ++words;
        inWord = !space;
    });
    return words;
}

qsizetype NoteInfo::characterCount(QStringView text) {
    return Text::graphemeCount(text);
}

qsizetype NoteInfo::readTimeMinutes(qsizetype words) {
    // This is ceiling division: 231 words gives (231 + 229) / 230 = 2 minutes. Zero words would
    // give 0, which qMax raises to 1.
    return qMax<qsizetype>(1, (words + kWordsPerMinute - 1) / kWordsPerMinute);
}

QString NoteInfo::syncStateText(Note::SyncState state) {
    switch (state) {
    case Note::SyncState::localOnly:
        return QCoreApplication::translate("kelp::NoteInfo", "Only in Kelp");
    case Note::SyncState::synced:
        return QCoreApplication::translate("kelp::NoteInfo", "Synced");
    // Pending breaks out to the shared return below, which also covers any value outside the enum.
    case Note::SyncState::pending:
        break;
    }
    return QCoreApplication::translate("kelp::NoteInfo", "Waiting to sync");
}

QList<NoteInfo::Row> NoteInfo::rows(const Note& note) {
    const qsizetype words = wordCount(note.text());
    // The two empty rows are separators that split the counts, the dates and the sync state into
    // groups.
    QList<Row> rows = {
        {QCoreApplication::translate("kelp::NoteInfo", "Words"), QString::number(words)},
        {QCoreApplication::translate("kelp::NoteInfo", "Characters"),
         QString::number(characterCount(note.text()))},
        {QCoreApplication::translate("kelp::NoteInfo", "Read time"),
         QString::number(readTimeMinutes(words)) + QCoreApplication::translate("kelp::NoteInfo", " min")},
        {},
        {QCoreApplication::translate("kelp::NoteInfo", "Created"), SyncDates::dateAndShortTime(note.created)},
        {QCoreApplication::translate("kelp::NoteInfo", "Modified"),
         SyncDates::dateAndShortTime(note.modified)},
        {},
        {QCoreApplication::translate("kelp::NoteInfo", "Apple Notes"), syncStateText(note.syncState())},
    };
    if (!note.tags().isEmpty()) {
        QStringList tags;
        for (const QString& tag : note.tags())
            tags.append(u'#' + tag);
        rows.append({QCoreApplication::translate("kelp::NoteInfo", "Tags"), tags.join(u' ')});
    }
    return rows;
}

} // namespace kelp
