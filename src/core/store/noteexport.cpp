/*
 * Turns notes into Markdown files: titles become names free of characters file systems reject,
 * made unique case-insensitively, and each text goes through QSaveFile so a failed write leaves
 * any earlier file whole. exportNotes drives the rest, skipping trashed notes and collecting each
 * failure instead of stopping at the first.
 */
#include "noteexport.h"

#include <QCoreApplication>

#include "text/unicodetext.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSet>

namespace kelp::NoteExport {
namespace {

// Counted in graphemes rather than code units, so the cut never splits an emoji or a letter with
// its accents.
constexpr qsizetype kMaxNameGraphemes = 80;

bool isUnsafeInFileName(QChar c) {
    switch (c.unicode()) {
    case u'/':
    case u'\\':
    case u':':
    case u'?':
    case u'%':
    case u'*':
    case u'|':
    case u'"':
    case u'<':
    case u'>':
        return true;
    default:
        return false;
    }
}

} // namespace

// Replacement comes before trimming, so a title of only "/" becomes "-" rather than "Untitled".
QString safeFileName(const QString& name) {
    QString replaced = name;
    for (QChar& c : replaced) {
        if (isUnsafeInFileName(c))
            c = u'-';
    }
    const QStringView trimmed = Text::trimmedHorizontal(replaced);
    if (trimmed.isEmpty())
        return QStringLiteral("Untitled");
    return Text::leftGraphemes(trimmed, kMaxNameGraphemes).toString();
}

QStringList uniqueFileNames(const QStringList& titles) {
    QStringList names;
    names.reserve(titles.size());
    QSet<QString> used;
    for (const QString& title : titles) {
        const QString base = safeFileName(title);
        QString candidate = base;
        // Titles "Plan", "plan" and "Plan" give "Plan", "plan 2" and "Plan 3": the third tries
        // "Plan", then "Plan 2", whose lower case is already taken.
        for (int n = 2; used.contains(Text::toLower(candidate)); ++n)
            candidate = base + u' ' + QString::number(n);
        used.insert(Text::toLower(candidate));
        names.append(candidate + QStringLiteral(".md"));
    }
    return names;
}

QString writeFile(const QString& path, const QString& text) {
    QSaveFile file(path);
    // A failure must never read as success, even when the file layer gives no words for it.
    const auto reason = [&file] {
        const QString said = file.errorString();
        return said.isEmpty()
                   ? QCoreApplication::translate("kelp::NoteExport", "The file could not be written.")
                   : said;
    };
    if (!file.open(QIODevice::WriteOnly))
        return reason();
    const QByteArray bytes = text.toUtf8();
    // On a short write the reason is taken before cancelWriting discards the temporary file.
    if (file.write(bytes) != bytes.size()) {
        const QString problem = reason();
        file.cancelWriting();
        return problem;
    }
    // commit renames the temporary file over the target; when it fails the target is left as it
    // was.
    if (!file.commit())
        return reason();
    return QString();
}

QString writeNote(const QString& path, const Note& note) {
    const QString& text = note.text();
    // A text already ending in a line feed is written unchanged, so the ending is never doubled.
    const QString problem = writeFile(path, text.endsWith(u'\n') ? text : text + u'\n');
    if (!problem.isEmpty())
        return problem;
    // The file's time is a courtesy for file managers and sorting: the text is written either way.
    QFile written(path);
    // Opening or setting the time may fail without effect on the result: the text is already
    // committed.
    if (written.open(QIODevice::ReadOnly))
        written.setFileTime(dateTimeFromTimestamp(note.modified), QFileDevice::FileModificationTime);
    return QString();
}

ExportReport exportNotes(const std::vector<Note>& notes, const QString& folder) {
    std::vector<const Note*> exported;
    QStringList titles;
    for (const Note& note : notes) {
        if (note.trashed)
            continue;
        exported.push_back(&note);
        titles.append(note.displayTitle());
    }
    const QStringList names = uniqueFileNames(titles);

    ExportReport report;
    report.destination = folder;
    const QDir dir(folder);
    // names[i] belongs to exported[i] because both lists were filled by the same loop in the same
    // order.
    for (std::size_t i = 0; i < exported.size(); ++i) {
        const QString path = dir.filePath(names[qsizetype(i)]);
        const QString problem = writeNote(path, *exported[i]);
        if (problem.isEmpty())
            ++report.written;
        else
            report.failures.append({exported[i]->id, path, problem});
    }
    return report;
}

} // namespace kelp::NoteExport
