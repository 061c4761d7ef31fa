/*
 * Tests SQLiteDB, a wrapper over SQLite. It covers errors on open, exec running multi-statement
 * scripts, run and query with bound values, and reuse of a prepared Statement. It also covers the
 * typed reads of Row, whose results follow each value's storage class rather than the column's
 * declared type. Failures surface as SQLiteError carrying SQLite's message. Each fixture test gets
 * its own database file in a fresh temp folder.
 */
#include "storage/sqlitedb.h"
#include "testenvironment.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kelp;

namespace {

class SQLiteDBTest : public ::testing::Test {
protected:
    SQLiteDB db{test::makeTempFolder(QStringLiteral("sqlite")) + QStringLiteral("/t.sqlite")};
};

QString typeOf(SQLiteDB& db, const QString& column) {
    // typeof gives the storage class of the column in the first row of v; the tests that call this
    // insert only one row.
    return *db.query(QStringLiteral("SELECT typeof(%1) AS t FROM v").arg(column)).first().string(u"t");
}

QString withNul() {
    // Five UTF-16 units: 'a', a NUL, 'b', a space and a check mark; the length is passed
    // explicitly so the NUL does not end the string.
    return QString::fromUtf16(u"a\0b ✓", 5);
}

} // namespace

TEST(SQLiteDB, OpeningInAMissingFolderThrowsSQLitesMessage) {
    try {
        // The folder is never created, so SQLite cannot create the file there.
        SQLiteDB db(test::environmentRoot() + QStringLiteral("/no/such/folder/x.sqlite"));
        FAIL() << "opened a database in a folder that does not exist";
    } catch (const SQLiteError& e) {
        EXPECT_TRUE(e.message.contains(QStringLiteral("unable to open"))) << e.message.toStdString();
    }
}

TEST_F(SQLiteDBTest, QueryWithoutRowsIsEmptyNotAnError) {
    db.exec(QStringLiteral("CREATE TABLE v (a)"));
    EXPECT_TRUE(db.query(QStringLiteral("SELECT * FROM v")).isEmpty());
}

TEST_F(SQLiteDBTest, TypedReadsFollowTheColumnsStorageClass) {
    db.exec(QStringLiteral("CREATE TABLE v (n, i, r, s, half, big);"
                           "INSERT INTO v VALUES (NULL, 7, 1.0, 'yes', 0.5, 9.0e300)"));
    const Row row = db.query(QStringLiteral("SELECT * FROM v")).first();
    // NULL is absent: no double, false as bool.
    EXPECT_FALSE(row.contains(u"n"));
    EXPECT_FALSE(row.doubleValue(u"n").has_value());
    EXPECT_FALSE(row.boolValue(u"n"));
    // An integer reads as the same float; a real 1.0 reads true; strings read false.
    EXPECT_EQ(row.doubleValue(u"i"), 7.0);
    EXPECT_EQ(row.integer(u"i"), 7);
    EXPECT_TRUE(row.boolValue(u"r"));
    // A real never reads as an integer, even when its value is whole, as 1.0 is.
    EXPECT_FALSE(row.integer(u"r").has_value());
    EXPECT_FALSE(row.boolValue(u"s"));
    EXPECT_EQ(row.string(u"s"), QStringLiteral("yes"));
    EXPECT_FALSE(row.string(u"i").has_value());
    // Fractions truncate toward zero; values beyond 64 bits read as non-zero.
    EXPECT_FALSE(row.boolValue(u"half"));
    EXPECT_TRUE(row.boolValue(u"big"));
    EXPECT_FALSE(row.contains(u"missing"));
}

TEST_F(SQLiteDBTest, BindingStoresEachValueWithItsStorageClass) {
    db.exec(QStringLiteral("CREATE TABLE v (b, f, t, n, i)"));
    const double created = 789'000'000.25;
    // true binds as integer 1, the double as a real and the QString as text; a default SQLiteValue
    // binds as NULL, and 2^40 checks a value wider than 32 bits.
    db.run(QStringLiteral("INSERT INTO v VALUES (?,?,?,?,?)"),
           {true, created, withNul(), SQLiteValue(), qint64(1) << 40});
    EXPECT_EQ(typeOf(db, QStringLiteral("b")), QStringLiteral("integer"));
    EXPECT_EQ(typeOf(db, QStringLiteral("f")), QStringLiteral("real"));
    EXPECT_EQ(typeOf(db, QStringLiteral("t")), QStringLiteral("text"));
    EXPECT_EQ(typeOf(db, QStringLiteral("n")), QStringLiteral("null"));
    const Row row = db.query(QStringLiteral("SELECT * FROM v")).first();
    EXPECT_EQ(row.integer(u"b"), 1);
    EXPECT_EQ(row.doubleValue(u"f"), created);
    // Text with an embedded NUL survives the round trip whole.
    EXPECT_EQ(row.string(u"t"), withNul());
    EXPECT_EQ(row.integer(u"i"), qint64(1) << 40);
}

TEST_F(SQLiteDBTest, ExecRunsEveryStatementAndStopsAtTheFirstFailure) {
    db.exec(QStringLiteral("CREATE TABLE v (a); INSERT INTO v VALUES (1); INSERT INTO v VALUES (2)"));
    EXPECT_EQ(db.query(QStringLiteral("SELECT * FROM v")).size(), 2);
    try {
        // The statements run in order until one fails: 3 is inserted and kept, 5 never runs, so
        // three rows remain.
        db.exec(QStringLiteral(
            "INSERT INTO v VALUES (3); INSERT INTO nowhere VALUES (4); INSERT INTO v VALUES (5)"));
        FAIL() << "a failing script did not throw";
    } catch (const SQLiteError& e) {
        EXPECT_TRUE(e.message.contains(QStringLiteral("no such table: nowhere"))) << e.message.toStdString();
    }
    const QList<Row> rows = db.query(QStringLiteral("SELECT a FROM v ORDER BY a"));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.last().integer(u"a"), 3);
}

TEST_F(SQLiteDBTest, BadOrEmptyStatementsThrowAndTheConnectionStaysUsable) {
    db.exec(QStringLiteral("CREATE TABLE v (a)"));
    EXPECT_THROW(db.query(QStringLiteral("SELEKT 1")), SQLiteError);
    // A script that is only a comment prepares to no statement, and run reports that as an error.
    EXPECT_THROW(db.run(QStringLiteral("-- nothing but a comment")), SQLiteError);
    EXPECT_THROW(db.run(QStringLiteral("INSERT INTO nowhere VALUES (1)")), SQLiteError);
    db.run(QStringLiteral("INSERT INTO v VALUES (?)"), {qint64(1)});
    // After three failures the same connection still inserts and reads.
    EXPECT_EQ(db.query(QStringLiteral("SELECT * FROM v")).size(), 1);
}

TEST_F(SQLiteDBTest, APreparedStatementRunsManyTimes) {
    db.exec(QStringLiteral("CREATE TABLE v (a PRIMARY KEY, b)"));
    {
        // Prepared once and run five times; the keys cycle 0, 1, 2, 0, 1, so the later runs
        // replace earlier rows.
        SQLiteDB::Statement insert(db, QStringLiteral("INSERT OR REPLACE INTO v VALUES (?, ?)"));
        for (qint64 i = 0; i < 5; ++i)
            insert.run({i % 3, QString::number(i)});
    }
    const QList<Row> rows = db.query(QStringLiteral("SELECT * FROM v ORDER BY a"));
    ASSERT_EQ(rows.size(), 3);
    // Key 0 holds "3" because i = 3 replaced i = 0, and key 1 holds "4" because i = 4 replaced i =
    // 1; key 2 keeps "2".
    EXPECT_EQ(rows[0].string(u"b"), QStringLiteral("3"));
    EXPECT_EQ(rows[1].string(u"b"), QStringLiteral("4"));
}
