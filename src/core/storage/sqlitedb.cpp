/*
 * Wraps the SQLite C API. SQLiteDB owns one connection and runs scripts, queries and one-shot
 * statements, throwing SQLiteError when one fails. Row holds one result row as optional typed
 * values that share one list of column names, and Statement keeps one prepared statement for
 * repeated runs. prepare() and bind() underlie every path, and they keep UTF-8 copies of text
 * arguments alive in a caller's vector until the statement has stepped.
 */
#include "sqlitedb.h"

#include <sqlite3.h>

#include <cmath>
#include <cstring>

namespace kelp {

const Row::Value* Row::value(QStringView key) const {
    if (!m_names)
        return nullptr;
    // Searches from the last column back, so of two columns with the same name the later non-empty
    // one wins; empty slots (NULL or BLOB) are skipped.
    for (qsizetype i = m_names->size() - 1; i >= 0; --i) {
        const auto& slot = m_values[std::size_t(i)];
        if (slot && (*m_names)[i] == key)
            return &*slot;
    }
    return nullptr;
}

std::optional<QString> Row::string(QStringView key) const {
    const Value* v = value(key);
    // Only text storage reads as a string; integer and float columns give nothing here.
    if (const QByteArray* utf8 = v ? std::get_if<QByteArray>(v) : nullptr)
        return QString::fromUtf8(*utf8); // every byte, so a text with a NUL in it reads back whole
    return std::nullopt;
}

std::optional<qint64> Row::integer(QStringView key) const {
    const Value* v = value(key);
    // Only integer storage counts here; a float column gives nothing, while doubleValue accepts
    // both.
    if (v && std::holds_alternative<qint64>(*v))
        return std::get<qint64>(*v);
    return std::nullopt;
}

std::optional<double> Row::doubleValue(QStringView key) const {
    const Value* v = value(key);
    if (!v)
        return std::nullopt;
    if (const double* d = std::get_if<double>(v))
        return *d;
    if (const qint64* i = std::get_if<qint64>(v))
        return double(*i);
    return std::nullopt;
}

bool Row::boolValue(QStringView key) const {
    if (const std::optional<qint64> i = integer(key))
        return *i != 0;
    // Text, NULL and missing columns fall through to 0.0 and read false.
    const double d = doubleValue(key).value_or(0.0);
    // Out-of-range and non-finite floats have no integer reading; count finite non-zero ones as true.
    if (!std::isfinite(d))
        return false;
    // Past about 9.2e18 the cast to qint64 would be out of range, so such values count as true at
    // once. Below that the value is truncated, so 0.7 reads false and -3.5 reads true.
    if (std::fabs(d) >= 9.2e18)
        return true;
    return qint64(d) != 0;
}

SQLiteDB::SQLiteDB(const QString& path, bool readOnly) {
    // FULLMUTEX opens the connection in serialized mode, so SQLite itself locks around each use of
    // the handle.
    const int flags = readOnly ? (SQLITE_OPEN_READONLY | SQLITE_OPEN_FULLMUTEX)
                               : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX);
    const QByteArray utf8 = path.toUtf8();
    const int rc = sqlite3_open_v2(utf8.constData(), &m_handle, flags, nullptr);
    if (rc != SQLITE_OK) {
        // sqlite3_open_v2 can leave a handle behind even when it fails. Its message is read before
        // it is closed, and closing a null handle does nothing.
        const QString message =
            m_handle ? QString::fromUtf8(sqlite3_errmsg(m_handle)) : QStringLiteral("Cannot open database");
        sqlite3_close(m_handle);
        m_handle = nullptr;
        // The mask keeps SQLite's primary result code and drops the extended-code bits.
        throw SQLiteError{message, rc & 0xff};
    }
    // A statement waits up to 3000 ms for a lock held by another connection before it fails as
    // busy.
    sqlite3_busy_timeout(m_handle, 3000);
}

SQLiteDB::~SQLiteDB() {
    sqlite3_close(m_handle);
}

SQLiteError SQLiteDB::lastError() const {
    return SQLiteError{QString::fromUtf8(sqlite3_errmsg(m_handle)), sqlite3_errcode(m_handle) & 0xff};
}

bool SQLiteDB::isReadOnly() const {
    // sqlite3_db_readonly gives 1 for read-only, 0 for writable and -1 when no database is named
    // main, so only 1 counts.
    return sqlite3_db_readonly(m_handle, "main") == 1;
}

void SQLiteDB::exec(const QString& sql) {
    char* error = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    // sqlite3_exec runs each statement of the script in turn and stops at the first failure. It
    // fills `error` with a message that has to be freed with sqlite3_free.
    const int rc = sqlite3_exec(m_handle, utf8.constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const QString message =
            error ? QString::fromUtf8(error) : QString::fromUtf8(sqlite3_errmsg(m_handle));
        sqlite3_free(error);
        throw SQLiteError{message, rc & 0xff};
    }
    sqlite3_free(error);
}

void SQLiteDB::bind(sqlite3_stmt* stmt, const QList<SQLiteValue>& args, std::vector<QByteArray>& texts) {
    // The UTF-8 copies stay alive in `texts` until the statement has stepped, so SQLite can use them
    // in place instead of copying every note text a second time.
    texts.clear();
    // Reserved up front so emplace_back does not reallocate the vector while earlier copies are
    // already bound.
    texts.reserve(std::size_t(args.size()));
    // SQLite parameter positions start at 1, so the arguments bind in list order to the first,
    // second and later question marks.
    int position = 1;
    for (const SQLiteValue& arg : args) {
        if (const QString* s = std::get_if<QString>(&arg)) {
            const QByteArray& utf8 = texts.emplace_back(s->toUtf8());
            sqlite3_bind_text(stmt, position, utf8.constData(), int(utf8.size()), SQLITE_STATIC);
        } else if (const bool* b = std::get_if<bool>(&arg)) {
            sqlite3_bind_int64(stmt, position, *b ? 1 : 0);
        } else if (const qint64* i = std::get_if<qint64>(&arg)) {
            sqlite3_bind_int64(stmt, position, *i);
        } else if (const double* d = std::get_if<double>(&arg)) {
            sqlite3_bind_double(stmt, position, *d);
        } else {
            // Any other alternative binds NULL.
            sqlite3_bind_null(stmt, position);
        }
        ++position;
    }
}

sqlite3_stmt* SQLiteDB::prepare(const QString& sql, const QList<SQLiteValue>& args,
                                std::vector<QByteArray>& texts) {
    sqlite3_stmt* stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    // A length of -1 reads the SQL up to its terminating NUL. Only the first statement is
    // compiled, and any text after it is ignored.
    const int rc = sqlite3_prepare_v2(m_handle, utf8.constData(), -1, &stmt, nullptr);
    if (rc != SQLITE_OK || !stmt) {
        // The error is taken before finalize, so the message is the one from preparing.
        const SQLiteError error = lastError();
        sqlite3_finalize(stmt);
        throw error;
    }
    bind(stmt, args, texts);
    return stmt;
}

QList<Row> SQLiteDB::query(const QString& sql, const QList<SQLiteValue>& args) {
    QList<Row> rows;
    forEachRow(
        sql, [&rows](Row&& row) { rows.append(std::move(row)); }, args);
    return rows;
}

void SQLiteDB::forEachRow(const QString& sql, const std::function<void(Row&&)>& visit,
                          const QList<SQLiteValue>& args) {
    std::vector<QByteArray> texts;
    sqlite3_stmt* stmt = prepare(sql, args, texts);
    const int columns = sqlite3_column_count(stmt);
    // The names are read once and shared by every row of this result.
    auto names = std::make_shared<QList<QString>>();
    for (int c = 0; c < columns; ++c)
        names->append(QString::fromUtf8(sqlite3_column_name(stmt, c)));
    std::shared_ptr<const QList<QString>> sharedNames = names;

    int rc = sqlite3_step(stmt);
    while (rc == SQLITE_ROW) {
        std::vector<std::optional<Row::Value>> values(static_cast<std::size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER:
                values[std::size_t(c)] = Row::Value(qint64(sqlite3_column_int64(stmt, c)));
                break;
            case SQLITE_FLOAT:
                values[std::size_t(c)] = Row::Value(sqlite3_column_double(stmt, c));
                break;
            case SQLITE_TEXT:
                // column_text is called before column_bytes so the byte count is that of the UTF-8
                // form; copying that many bytes keeps any embedded NUL.
                if (const unsigned char* text = sqlite3_column_text(stmt, c))
                    values[std::size_t(c)] = Row::Value(
                        QByteArray(reinterpret_cast<const char*>(text), sqlite3_column_bytes(stmt, c)));
                break;
            // BLOB and NULL columns leave their slot empty, which Row reads as missing.
            default:
                break;
            }
        }
        // If the visitor throws, the statement is finalized before the exception goes on, so it is
        // not left open.
        try {
            visit(Row(sharedNames, std::move(values)));
        } catch (...) {
            sqlite3_finalize(stmt);
            throw;
        }
        rc = sqlite3_step(stmt);
    }
    // Any end other than DONE, such as a damaged page or an I/O error, throws after the rows
    // already handed to the visitor.
    if (rc != SQLITE_DONE) {
        const SQLiteError error = lastError();
        sqlite3_finalize(stmt);
        throw error;
    }
    sqlite3_finalize(stmt);
}

void SQLiteDB::run(const QString& sql, const QList<SQLiteValue>& args) {
    std::vector<QByteArray> texts;
    sqlite3_stmt* stmt = prepare(sql, args, texts);
    const int rc = sqlite3_step(stmt);
    // Steps once only: a statement that returns rows is accepted, but any rows after the first are
    // not read.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        const SQLiteError error = lastError();
        sqlite3_finalize(stmt);
        throw error;
    }
    sqlite3_finalize(stmt);
}

SQLiteDB::Statement::Statement(SQLiteDB& db, const QString& sql) : m_db(db) {
    // Prepared with no arguments, since each run() binds its own; m_texts keeps their UTF-8 copies
    // alive between binding and stepping.
    m_stmt = db.prepare(sql, {}, m_texts);
}

SQLiteDB::Statement::~Statement() {
    sqlite3_finalize(m_stmt);
}

void SQLiteDB::Statement::run(const QList<SQLiteValue>& args) {
    // Resetting and clearing the old bindings first means no pointer into m_texts is still bound
    // when bind() clears it.
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    bind(m_stmt, args, m_texts);
    const int rc = sqlite3_step(m_stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        // The error is read before the reset, so it still describes the failed step.
        const SQLiteError error = m_db.lastError();
        sqlite3_reset(m_stmt);
        throw error;
    }
    // Also reset after a successful step, so the statement is not left active between runs.
    sqlite3_reset(m_stmt);
}

} // namespace kelp
