/*
 * Checks DataFolder::prepare against a table of starting layouts. Each case may seed the earlier
 * folder, the current folder or both with small files. It then runs prepare and compares the
 * resulting listing and the copiedEarlierFolder flag with the expected ones. Every case also
 * checks that the earlier folder is left as it was, and that a second prepare copies nothing and
 * changes nothing. Files are written and compared as "name=contents" strings, so one listing
 * covers both which files exist and what they hold.
 */
#include "storage/datafolder.h"
#include "testenvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace kelp;

namespace {

// A folder's files as "name=contents", sorted.
QStringList contents(const QString& folder) {
    // Lists files only, so subfolders never appear; the joined strings are sorted again so that
    // the order depends on the whole "name=contents" text.
    QStringList result;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        (void)file.open(QIODevice::ReadOnly);
        result.append(name + u'=' + QString::fromUtf8(file.readAll()));
    }
    result.sort();
    return result;
}

QStringList toList(const std::vector<const char*>& files) {
    QStringList list;
    for (const char* file : files)
        list.append(QString::fromUtf8(file));
    return list;
}

QStringList sorted(QStringList list) {
    list.sort();
    return list;
}

void populate(const QString& folder, const QStringList& files) {
    QDir().mkpath(folder);
    for (const QString& entry : files) {
        // Splits at the first '=', so contents may contain '=' themselves; "notes.sqlite=db"
        // writes "db" into notes.sqlite.
        const qsizetype eq = entry.indexOf(u'=');
        QFile file(folder + u'/' + entry.left(eq));
        // A fatal assertion in this helper ends only populate, not the calling test.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(entry.mid(eq + 1).toUtf8());
    }
}

struct MigrationCase {
    const char* name;
    std::vector<const char*> earlier;  // "name=contents" in the "Vantle" folder; empty: no such folder
    std::vector<const char*> existing; // already in "Kelp"; empty: no such folder
    std::vector<const char*> expected; // in "Kelp" afterwards
    // What prepare is expected to report through copiedEarlierFolder.
    bool copied;
};

class DataFolderMigration : public ::testing::TestWithParam<MigrationCase> {};

} // namespace

TEST_P(DataFolderMigration, PreparesTheFolderOnce) {
    const MigrationCase& c = GetParam();
    const QString root = test::makeTempFolder(QStringLiteral("support"));
    const QString dataFolder = root + QStringLiteral("/Kelp");
    // An empty list means the folder is not created at all, which is not the same case as an
    // existing empty folder.
    if (!c.earlier.empty())
        populate(DataFolder::earlierLocation(dataFolder), toList(c.earlier));
    if (!c.existing.empty())
        populate(dataFolder, toList(c.existing));

    EXPECT_EQ(DataFolder::prepare(dataFolder).copiedEarlierFolder, c.copied);
    EXPECT_TRUE(QFileInfo(dataFolder).isDir());
    EXPECT_EQ(contents(dataFolder), sorted(toList(c.expected)));
    // The earlier folder is never changed.
    if (!c.earlier.empty()) {
        EXPECT_EQ(contents(DataFolder::earlierLocation(dataFolder)), sorted(toList(c.earlier)));
    }
    // A second start changes nothing.
    EXPECT_FALSE(DataFolder::prepare(dataFolder).copiedEarlierFolder);
    EXPECT_EQ(contents(dataFolder), sorted(toList(c.expected)));
}

// The lambda at the end turns each case's name into its test name, so every name must be a
// distinct valid identifier.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataFolderMigration,
    ::testing::Values(
        MigrationCase{"FirstStartCreatesAnEmptyFolder", {}, {}, {}, false},
        MigrationCase{
            "EarlierFolderIsCopiedAndItsDatabaseRenamed",
            {"vantle.sqlite=db", "vantle.sqlite-wal=wal", "vantle.sqlite-shm=shm", "notes_ops.js=js"},
            {},
            {"notes.sqlite=db", "notes.sqlite-shm=shm", "notes.sqlite-wal=wal", "notes_ops.js=js"},
            true},
        MigrationCase{"BothDatabasesPresentMovesNothing",
                      {},
                      {"notes.sqlite=new", "vantle.sqlite=old", "vantle.sqlite-wal=oldwal"},
                      {"notes.sqlite=new", "vantle.sqlite=old", "vantle.sqlite-wal=oldwal"},
                      false},
        MigrationCase{"ExistingFolderIsNotReplacedByTheEarlierOne",
                      {"vantle.sqlite=old"},
                      {"notes.sqlite=new"},
                      {"notes.sqlite=new"},
                      false},
        MigrationCase{"ACompanionNeverLandsBesideAnotherDatabase",
                      {},
                      {"notes.sqlite=new", "notes.sqlite-wal=newwal", "vantle.sqlite-wal=stray"},
                      {"notes.sqlite=new", "notes.sqlite-wal=newwal", "vantle.sqlite-wal=stray"},
                      false}),
    [](const ::testing::TestParamInfo<MigrationCase>& param) { return std::string(param.param.name); });

// Compares against whatever XDG_DATA_HOME holds in this process; earlierLocation maps the Kelp
// folder to a Vantle folder beside it.
TEST(DataFolder, DefaultLocationFollowsTheXDGDataHome) {
    EXPECT_EQ(DataFolder::defaultLocation(), qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Kelp"));
    EXPECT_EQ(DataFolder::earlierLocation(DataFolder::defaultLocation()),
              qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Vantle"));
}
