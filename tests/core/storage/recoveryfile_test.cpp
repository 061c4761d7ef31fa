#include "storage/recoveryfile.h"
#include "testenvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace kelp;

namespace {

QString readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

TEST(RecoveryFile, GoesToTheFirstFolderThatTakesItAndNeverReplacesAFile) {
    const QString root = test::makeTempFolder(QStringLiteral("recovery"));
    // A "folder" that is a file cannot take anything: the next one is used.
    const QString blocked = root + QStringLiteral("/blocked");
    QFile(blocked).open(QIODevice::WriteOnly);
    const QString fallback = root + QStringLiteral("/fallback");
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

    const QString second = RecoveryFile::write(entries, QString(), {fallback}, at);
    EXPECT_EQ(second, fallback + QStringLiteral("/Kelp unsaved notes 2026-12-13 04.30.12 (2).md"));
    EXPECT_EQ(readAll(first), text);

    EXPECT_TRUE(RecoveryFile::write(entries, QString(), {blocked + QStringLiteral("/sub")}, at).isEmpty());
}
