/*
 * Builds and saves a readable Markdown file of note texts that could not reach the database.
 * fileName() gives a name stamped with the time, contents() gives the body, and write() tries each
 * folder in turn under a free name. It keeps the first file whose whole content landed on disk.
 */
#include "recoveryfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace kelp::RecoveryFile {

QString fileName(const QDateTime& localTime) {
    // The time part separates hours, minutes and seconds with dots, as in "04.30.12", and the date
    // runs year-month-day, so names sort by time.
    return QStringLiteral("Kelp unsaved notes %1.md")
        .arg(localTime.toString(QStringLiteral("yyyy-MM-dd HH.mm.ss")));
}

QString contents(const QList<Entry>& entries, const QString& reason, const QDateTime& localTime) {
    QString out = QStringLiteral("# Notes Kelp could not save\n\n");
    out += QStringLiteral("Kelp closed on %1 at %2 while it could not write these notes to its database")
               .arg(localTime.toString(QStringLiteral("yyyy-MM-dd")),
                    localTime.toString(QStringLiteral("HH:mm")));
    // An empty reason leaves out the parenthesis, so the sentence runs straight on to its full
    // stop.
    if (!reason.isEmpty())
        out += QStringLiteral(" (%1)").arg(reason);
    out += QStringLiteral(". Their latest texts follow; copy them back into Kelp once it can save again.\n");
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        const QString title = entry.title.isEmpty() ? QStringLiteral("Untitled") : entry.title;
        // Numbering starts at 1, so the second of three notes titled Groceries gets "Note 2 of 3:
        // Groceries"; an empty title shows as Untitled.
        out += QStringLiteral("\n======== Note %1 of %2: %3 ========\n\n")
                   .arg(i + 1)
                   .arg(entries.size())
                   .arg(title);
        out += entry.text;
        // A final newline keeps the next divider on a line of its own.
        if (!entry.text.endsWith(u'\n'))
            out += u'\n';
    }
    return out;
}

QString write(const QList<Entry>& entries, const QString& reason, const QStringList& folders,
              const QDateTime& localTime) {
    const QByteArray bytes = contents(entries, reason, localTime).toUtf8();
    const QString name = fileName(localTime);
    for (const QString& folder : folders) {
        if (folder.isEmpty() || !QDir().mkpath(folder))
            continue;
        QString path = QDir(folder).filePath(name);
        // When a name is taken, " (2)", " (3)" and so on go before .md until a free name is found,
        // so an existing file is never opened.
        for (int n = 2; QFile::exists(path); ++n)
            path = QDir(folder).filePath(
                QString(name).replace(QStringLiteral(".md"), QStringLiteral(" (%1).md").arg(n)));
        // All or nothing: unbuffered, so a full disk fails the write itself, and checked afterwards,
        // since a commit on a full disk has been seen to leave an empty file behind.
        QSaveFile file(path);
        const bool written = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
                             file.write(bytes) == bytes.size() && file.commit();
        // A commit that reports success but leaves a file of the wrong size is deleted, and the
        // next folder is tried.
        if (written && QFileInfo(path).size() == bytes.size())
            return path;
        if (written)
            QFile::remove(path);
    }
    return {};
}

} // namespace kelp::RecoveryFile
