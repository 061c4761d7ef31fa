#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace kelp {

// The error of every failing operation of the SQLite layer; `message` is SQLite's own text and `code`
// its primary result code (SQLITE_FULL, SQLITE_READONLY, …; 0 when SQLite gave none).
struct SQLiteError {
    QString message;
    int code = 0;
};

// An argument bound to a statement: null, text, bool (as 1/0), 64-bit integer or float. Timestamps
// bind as floats (seconds since 2001-01-01 UTC).
using SQLiteValue = std::variant<std::monostate, QString, bool, qint64, double>;

// One fetched row: column name to value. NULL and BLOB columns are absent; of two columns with the
// same name the later wins.
class Row {
public:
    // Text stays in SQLite's UTF-8 until it is read: converting is most of the cost of loading, and
    // a caller that reads rows on several threads then converts on those threads.
    using Value = std::variant<qint64, double, QByteArray>;

    Row() = default;
    Row(std::shared_ptr<const QList<QString>> names, std::vector<std::optional<Value>> values)
        : m_names(std::move(names)), m_values(std::move(values)) {}

    const Value* value(QStringView key) const;
    bool contains(QStringView key) const { return value(key) != nullptr; }

    std::optional<QString> string(QStringView key) const;
    std::optional<qint64> integer(QStringView key) const;
    // The float under key, or the integer under key as a float; absent otherwise.
    std::optional<double> doubleValue(QStringView key) const;
    // Integers: not 0. Otherwise the float truncated toward zero is not 0; strings read false.
    bool boolValue(QStringView key) const;

private:
    std::shared_ptr<const QList<QString>> m_names;
    std::vector<std::optional<Value>> m_values;
};

// One open SQLite connection (serialized mode, 3 s busy timeout). Statements never outlive the call
// that prepared them, except a Statement object held for the length of one operation.
class SQLiteDB {
public:
    // Opens or creates the database at path. Throws SQLiteError.
    SQLiteDB(const QString& path, bool readOnly = false);
    ~SQLiteDB();
    SQLiteDB(const SQLiteDB&) = delete;
    SQLiteDB& operator=(const SQLiteDB&) = delete;

    // Runs one or more statements without arguments or results. Throws SQLiteError.
    void exec(const QString& sql);
    // Runs one statement and collects every row. Throws SQLiteError.
    QList<Row> query(const QString& sql, const QList<SQLiteValue>& args = {});
    // Runs one statement and hands each row to `visit` as it is read, so a caller can work on the
    // rows it has while SQLite reads on. Throws SQLiteError (after the rows read before the failure).
    void forEachRow(const QString& sql, const std::function<void(Row&&)>& visit,
                    const QList<SQLiteValue>& args = {});
    // Runs one statement for its effect. Throws SQLiteError.
    void run(const QString& sql, const QList<SQLiteValue>& args = {});

    // True when SQLite opened the file for reading only (for example, a write-protected file).
    bool isReadOnly() const;
    sqlite3* handle() const { return m_handle; }

    // A statement prepared once and run many times within one operation (a flush writing many rows).
    class Statement {
    public:
        Statement(SQLiteDB& db, const QString& sql); // throws SQLiteError
        ~Statement();
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;
        // Binds the arguments, steps once and resets. Throws SQLiteError.
        void run(const QList<SQLiteValue>& args);

    private:
        SQLiteDB& m_db;
        sqlite3_stmt* m_stmt = nullptr;
        std::vector<QByteArray> m_texts; // bound text of the current run
    };

private:
    sqlite3_stmt* prepare(const QString& sql, const QList<SQLiteValue>& args, std::vector<QByteArray>& texts);
    static void bind(sqlite3_stmt* stmt, const QList<SQLiteValue>& args, std::vector<QByteArray>& texts);
    SQLiteError lastError() const;

    sqlite3* m_handle = nullptr;
};

} // namespace kelp
