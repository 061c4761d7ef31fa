#pragma once

#include "model/note.h"

#include <QList>
#include <QMetaType>
#include <QString>

#include <vector>

namespace kelp {

// What an export left undone. Export goes on past a file that cannot be written, so one report
// lists every note that is missing from the destination and why, for the UI to show once.
struct ExportReport {
    struct Failure {
        QString noteID;
        QString path;   // the file that could not be written
        QString reason; // the file system's description
        friend bool operator==(const Failure&, const Failure&) = default;
    };

    QString destination; // the chosen file or folder; empty when nothing was chosen
    int written = 0;
    QList<Failure> failures;

    bool succeeded() const { return failures.isEmpty(); }
};

// Turning notes into Markdown files: each file holds the note's text as UTF-8, ended by a line feed
// as text files are, and carries the note's modification time.
namespace NoteExport {

// The file-name stem for a title: the ten characters file systems and shells trip over
// (/ \ : ? % * | " < >) become "-", one for one; horizontal space is trimmed at both ends; an empty
// result becomes "Untitled"; the stem keeps at most the first 80 user-perceived characters.
QString safeFileName(const QString& name);

// The ".md" file names for an export of several notes, in order: each is safeFileName of the
// title, and a name already given in this export (compared in lower case) gets " 2", " 3", … .
QStringList uniqueFileNames(const QStringList& titles);

// Writes `text` as UTF-8 to `path` atomically (a temporary file, then a rename over the target).
// Returns the reason on failure, or an empty string.
QString writeFile(const QString& path, const QString& text);

// Writes one note to `path`: its text as UTF-8 with a line feed at the end (added when the text has
// none), atomically, and the note's modification time as the file's. The reason on failure, or an
// empty string.
QString writeNote(const QString& path, const Note& note);

// Writes every note that is not in the trash into `folder`, named by uniqueFileNames, replacing
// files of the same name. A note that cannot be written is listed in the report and the rest go on.
ExportReport exportNotes(const std::vector<Note>& notes, const QString& folder);

} // namespace NoteExport
} // namespace kelp

Q_DECLARE_METATYPE(kelp::ExportReport)
