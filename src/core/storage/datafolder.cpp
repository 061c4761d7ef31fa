/*
 * Locates the data folder and readies it before the database opens. prepare() copies the earlier
 * release's sibling folder when the data folder is missing, creates the folder, and renames the
 * old database file and its companions to the current name. Only a successful rename of the main
 * file lets the companions follow.
 */
#include "datafolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace kelp::DataFolder {
namespace {

bool copyRecursively(const QString& from, const QString& to) {
    const QFileInfo source(from);
    if (source.isSymLink())
        return QFile::link(source.symLinkTarget(), to);
    if (!source.isDir())
        return QFile::copy(from, to);
    // Symlinks are recreated as links rather than followed, and plain files are copied, so only
    // directories get past this point.
    if (!QDir().mkpath(to))
        return false;
    bool ok = true;
    const QDir dir(from);
    const auto entries = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries)
        ok = copyRecursively(entry.filePath(), to + u'/' + entry.fileName()) && ok;
    return ok;
}

bool exists(const QString& path) {
    // QFileInfo::exists follows links, so a dangling link would read as absent; isSymLink counts
    // it as present.
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

} // namespace

QString defaultLocation() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Kelp");
}

QString earlierLocation(const QString& dataFolder) {
    return QFileInfo(dataFolder).absolutePath() + QStringLiteral("/Vantle");
}

Preparation prepare(const QString& dataFolder) {
    Preparation result;
    const QString earlier = earlierLocation(dataFolder);
    // Copies only when no data folder is there yet, so an existing data folder is never written
    // over by the earlier one.
    if (!exists(dataFolder) && exists(earlier)) {
        copyRecursively(earlier, dataFolder);
        result.copiedEarlierFolder = true;
    }
    QDir().mkpath(dataFolder);
    // The companions move only together with the main file: a "-wal" file replayed against another
    // database than its own would corrupt it.
    const QString oldMain = dataFolder + QStringLiteral("/vantle.sqlite");
    const QString newMain = dataFolder + QStringLiteral("/notes.sqlite");
    // Nothing is renamed when notes.sqlite already exists or the main rename fails, and in those
    // cases the companions stay where they are too.
    if (exists(oldMain) && !exists(newMain) && QFile::rename(oldMain, newMain)) {
        for (const QString& suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")}) {
            if (exists(oldMain + suffix) && !exists(newMain + suffix))
                QFile::rename(oldMain + suffix, newMain + suffix);
        }
    }
    return result;
}

} // namespace kelp::DataFolder
