/*
 * Tests RecoveryFile::write, which saves note texts into a Markdown file in the first of several
 * folders that accepts it. It returns that file's path, or an empty string when no folder takes
 * it. One test covers falling back to the next folder, the file's layout, the time-based name and
 * the " (2)" suffix that keeps an existing file intact. The other uses FullTmpfs to get a folder
 * on a file system with no space left, and checks that the next folder is used and that no file is
 * left in the full one.
 */
#include "storage/recoveryfile.h"
#include "testenvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

using namespace kelp;

namespace {

QString readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A 64 KiB tmpfs filled to the last byte, where the machine lets this process mount one (root with
// the right to mount, as in some CI containers); elsewhere the test that needs it is skipped.
class FullTmpfs {
public:
    explicit FullTmpfs(const QString& folder) : m_folder(folder) {
        QDir().mkpath(folder);
        // mount exits with 0 only on success; on any other outcome the fixture does nothing, and
        // its destructor unmounts nothing.
        m_mounted = QProcess::execute(QStringLiteral("mount"),
                                      {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                       QStringLiteral("size=64k"), QStringLiteral("tmpfs"), folder}) == 0;
        if (!m_mounted)
            return;
        QFile filler(folder + QStringLiteral("/filler"));
        // Unbuffered, so each write reaches the file system at once and the loop sees the first
        // short or failed write.
        filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        const QByteArray block(4096, 'x');
        // Keeps writing 4096-byte blocks until one is refused or cut short, which leaves the 64
        // KiB file system full.
        while (filler.write(block) == block.size()) {
        }
    }
    ~FullTmpfs() {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {m_folder});
    }
    bool mounted() const { return m_mounted; }

private:
    QString m_folder;
    bool m_mounted = false;
};

} // namespace

TEST(RecoveryFile, GoesToTheFirstFolderThatTakesItAndNeverReplacesAFile) {
    const QString root = test::makeTempFolder(QStringLiteral("recovery"));
    // A "folder" that is a file cannot take anything: the next one is used.
    const QString blocked = root + QStringLiteral("/blocked");
    // A plain file named "blocked" makes "blocked/sub" impossible to create.
    QFile(blocked).open(QIODevice::WriteOnly);
    const QString fallback = root + QStringLiteral("/fallback");
    // A fixed time makes the file name predictable; the colons of the time become dots in the
    // name.
    const QDateTime at(QDate(2026, 12, 13), QTime(4, 30, 12));
    const QList<RecoveryFile::Entry> entries{
        {QStringLiteral("Groceries"), QStringLiteral("# Groceries\n- milk")},
        {QString(), QStringLiteral("   ")}};

    const QString first = RecoveryFile::write(entries, QStringLiteral("the disk is full"),
                                              {blocked + QStringLiteral("/sub"), fallback}, at);
    EXPECT_EQ(first, fallback + QStringLiteral("/Kelp unsaved notes 2026-12-13 04.30.12.md"));
    const QString text = readAll(first);
    EXPECT_TRUE(text.startsWith(QStringLiteral("# Notes Kelp could not save\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("(the disk is full)")));
    EXPECT_TRUE(
        text.contains(QStringLiteral("======== Note 1 of 2: Groceries ========\n\n# Groceries\n- milk\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("======== Note 2 of 2: Untitled ========")));

    // The same time and folder give the same name, so write adds " (2)" instead of replacing the
    // first file, which stays as it was.
    const QString second = RecoveryFile::write(entries, QString(), {fallback}, at);
    EXPECT_EQ(second, fallback + QStringLiteral("/Kelp unsaved notes 2026-12-13 04.30.12 (2).md"));
    EXPECT_EQ(readAll(first), text);

    // When no folder can take the file, write returns an empty path.
    EXPECT_TRUE(RecoveryFile::write(entries, QString(), {blocked + QStringLiteral("/sub")}, at).isEmpty());
}

TEST(RecoveryFile, AFullDiskLeavesNoEmptyFileAndTheNextFolderTakesIt) {
    const QString root = test::makeTempFolder(QStringLiteral("recovery-full"));
    const FullTmpfs full(root + QStringLiteral("/full"));
    if (!full.mounted())
        GTEST_SKIP() << "this machine does not let the test mount a small file system";
    const QString path = RecoveryFile::write({{QStringLiteral("Kept"), QStringLiteral("# Kept\nevery word")}},
                                             QStringLiteral("the disk is full"),
                                             {root + QStringLiteral("/full"), root + QStringLiteral("/home")},
                                             QDateTime(QDate(2026, 12, 13), QTime(5, 0)));
    // The full folder refused the file and the next folder took it.
    EXPECT_TRUE(path.startsWith(root + QStringLiteral("/home/"))) << path.toStdString();
    EXPECT_TRUE(readAll(path).contains(QStringLiteral("# Kept\nevery word\n")));
    // Only the filler file remains, so write left nothing of its own behind in the full folder.
    EXPECT_EQ(QDir(root + QStringLiteral("/full")).entryList(QDir::Files),
              QStringList{QStringLiteral("filler")});
}
