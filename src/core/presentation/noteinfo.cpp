#include "noteinfo.h"

#include "sync/syncstatus.h"
#include "text/unicodetext.h"

namespace kelp {

qsizetype NoteInfo::wordCount(QStringView text) {
    qsizetype words = 0;
    bool inWord = false;
    Text::forEachCodePoint(text, [&](char32_t c) {
        const bool space = Text::isWhiteSpace(c);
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
    return qMax<qsizetype>(1, (words + kWordsPerMinute - 1) / kWordsPerMinute);
}

QString NoteInfo::syncStateText(Note::SyncState state) {
    switch (state) {
    case Note::SyncState::localOnly:
        return QStringLiteral("Only in Kelp");
    case Note::SyncState::synced:
        return QStringLiteral("Synced");
    case Note::SyncState::pending:
        break;
    }
    return QStringLiteral("Waiting to sync");
}

QList<NoteInfo::Row> NoteInfo::rows(const Note& note) {
    const qsizetype words = wordCount(note.text());
    QList<Row> rows = {
        {QStringLiteral("Words"), QString::number(words)},
        {QStringLiteral("Characters"), QString::number(characterCount(note.text()))},
        {QStringLiteral("Read time"), QString::number(readTimeMinutes(words)) + QStringLiteral(" min")},
        {},
        {QStringLiteral("Created"), SyncDates::dateAndShortTime(note.created)},
        {QStringLiteral("Modified"), SyncDates::dateAndShortTime(note.modified)},
        {},
        {QStringLiteral("Apple Notes"), syncStateText(note.syncState())},
    };
    if (!note.tags().isEmpty()) {
        QStringList tags;
        for (const QString& tag : note.tags())
            tags.append(u'#' + tag);
        rows.append({QStringLiteral("Tags"), tags.join(u' ')});
    }
    return rows;
}

} // namespace kelp
