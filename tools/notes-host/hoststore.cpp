/*
 * Persists the notes model in one SQLite file. Accounts own folders, folders own notes, and a
 * settings table holds key-value state such as the note counter, the clock, the store id and armed
 * faults. The constructor creates the schema and seeds a default account with a Notes folder, plus
 * a store id. Every timestamp comes from nextTime, which keeps modification times strictly
 * increasing across calls and runs. Deleting first moves a note into its account's Recently
 * Deleted folder, and a delete from there removes it for good; listing skips that folder.
 */
#include "hoststore.h"

#include <QDateTime>
#include <QDir>
#include <QStandardPaths>
#include <QUuid>

#include <sqlite3.h>

#include <algorithm>

namespace kelp::host {
namespace {

// The schema runs on every open, and IF NOT EXISTS makes the rerun leave existing tables and rows
// untouched.
const QString kSchema = QStringLiteral(
    "PRAGMA journal_mode=WAL;\n"
    // A stand-in service: losing the last change to a power cut is fine, waiting on the disk is not.
    "PRAGMA synchronous=NORMAL;\n"
    "CREATE TABLE IF NOT EXISTS accounts (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE);\n"
    "CREATE TABLE IF NOT EXISTS folders (id INTEGER PRIMARY KEY, account INTEGER NOT NULL, name TEXT NOT "
    "NULL,\n"
    "  UNIQUE (account, name));\n"
    "CREATE TABLE IF NOT EXISTS notes (id TEXT PRIMARY KEY, folder INTEGER NOT NULL, body TEXT NOT NULL,\n"
    "  created REAL NOT NULL, modified REAL NOT NULL, locked INTEGER NOT NULL DEFAULT 0,\n"
    "  attachments INTEGER NOT NULL DEFAULT 0);\n"
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value TEXT NOT NULL);");

// Full-note queries join through folders to accounts, so each note carries its account and folder
// names. In the order clause, f.name = 'Recently Deleted' yields 0 or 1, which puts ordinary
// folders first within an account; notes then sort newest modified first, with id breaking ties.
const QString kSelectNotes = QStringLiteral(
    "SELECT n.id AS id, a.name AS account, f.name AS folder, n.body AS body, n.created AS created,\n"
    "  n.modified AS modified, n.locked AS locked, n.attachments AS attachments\n"
    "FROM notes n JOIN folders f ON f.id = n.folder JOIN accounts a ON a.id = f.account\n");
// "Recently Deleted" comes last in each account, as the service shows it.
const QString kNoteOrder =
    QStringLiteral(" ORDER BY a.id, f.name = 'Recently Deleted', f.id, n.modified DESC, n.id");

// Null or missing columns fall back to empty strings, zeros and the Row's bool default instead of
// failing.
HostNote noteFromRow(const Row& row) {
    HostNote note;
    note.id = row.string(u"id").value_or(QString());
    note.account = row.string(u"account").value_or(QString());
    note.folder = row.string(u"folder").value_or(QString());
    note.body = row.string(u"body").value_or(QString());
    note.created = row.doubleValue(u"created").value_or(0);
    note.modified = row.doubleValue(u"modified").value_or(0);
    note.locked = row.boolValue(u"locked");
    note.attachments = int(row.integer(u"attachments").value_or(0));
    return note;
}

} // namespace

bool HostNote::inRecentlyDeleted() const {
    return folder == HostStore::recentlyDeleted();
}

QString HostStore::defaultFolder() {
    const QString configured = qEnvironmentVariable("KELP_NOTES_HOST_DIR");
    if (!configured.isEmpty())
        return configured;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/kelp-notes-host");
}

HostStore::HostStore(const QString& folder) {
    // mkpath creates any missing parent folders before the database file is opened inside the
    // folder.
    QDir().mkpath(folder);
    m_db = std::make_unique<SQLiteDB>(QDir(folder).filePath(QStringLiteral("host.sqlite")));
    m_db->exec(kSchema);
    // Seeding happens only while the accounts table is empty, and the store id is created once and
    // then reused in every note id.
    transaction([this] {
        if (m_db->query(QStringLiteral("SELECT id FROM accounts LIMIT 1")).isEmpty()) {
            const qint64 account = accountID(QStringLiteral("iCloud"));
            folderID(account, QStringLiteral("Notes"));
        }
        if (setting(QStringLiteral("storeID")).isEmpty())
            setSetting(QStringLiteral("storeID"),
                       QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
    });
}

qint64 HostStore::accountID(const QString& name) {
    const QList<Row> found = m_db->query(QStringLiteral("SELECT id FROM accounts WHERE name = ?"), {name});
    if (!found.isEmpty())
        return found.first().integer(u"id").value_or(0);
    m_db->run(QStringLiteral("INSERT INTO accounts (name) VALUES (?)"), {name});
    // The new row id is read from the connection right after the insert, before the folder insert
    // replaces it.
    const qint64 id = sqlite3_last_insert_rowid(m_db->handle());
    // Every account has its own "Recently Deleted", as the real service does.
    m_db->run(QStringLiteral("INSERT INTO folders (account, name) VALUES (?, ?)"), {id, recentlyDeleted()});
    return id;
}

qint64 HostStore::folderID(qint64 account, const QString& name) {
    const QList<Row> found =
        m_db->query(QStringLiteral("SELECT id FROM folders WHERE account = ? AND name = ?"), {account, name});
    if (!found.isEmpty())
        return found.first().integer(u"id").value_or(0);
    m_db->run(QStringLiteral("INSERT INTO folders (account, name) VALUES (?, ?)"), {account, name});
    return sqlite3_last_insert_rowid(m_db->handle());
}

qint64 HostStore::defaultAccount() {
    const QList<Row> rows = m_db->query(QStringLiteral("SELECT id FROM accounts ORDER BY id LIMIT 1"));
    // The account with the lowest id is the default; with no accounts, one is created under the
    // seeded name.
    return rows.isEmpty() ? accountID(QStringLiteral("iCloud")) : rows.first().integer(u"id").value_or(0);
}

QString HostStore::setting(const QString& key, const QString& fallback) {
    const QList<Row> rows = m_db->query(QStringLiteral("SELECT value FROM settings WHERE key = ?"), {key});
    // A missing row and a null value both yield fallback.
    return rows.isEmpty() ? fallback : rows.first().string(u"value").value_or(fallback);
}

void HostStore::setSetting(const QString& key, const QString& value) {
    // INSERT OR REPLACE turns this into an upsert keyed by key.
    m_db->run(QStringLiteral("INSERT OR REPLACE INTO settings (key, value) VALUES (?, ?)"), {key, value});
}

double HostStore::nextTime() {
    const double last = setting(QStringLiteral("clock"), QStringLiteral("0")).toDouble();
    const double now = m_now ? m_now() : double(QDateTime::currentMSecsSinceEpoch());
    // The clock never goes back or repeats: with a stored clock of 1000 and now at 900 it returns
    // 1001. It stores whole numbers only, so a now of 10.7 returns 10.7 but stores 10, and the
    // next call returns at least 11.
    const double next = std::max(now, last + 1);
    setSetting(QStringLiteral("clock"), QString::number(qint64(next)));
    return next;
}

QList<HostNote> HostStore::notes() {
    QList<HostNote> result;
    for (const Row& row : m_db->query(kSelectNotes + kNoteOrder))
        result.append(noteFromRow(row));
    return result;
}

std::optional<HostNote> HostStore::note(const QString& id) {
    const QList<Row> rows = m_db->query(kSelectNotes + QStringLiteral(" WHERE n.id = ?"), {id});
    if (rows.isEmpty())
        return std::nullopt;
    return noteFromRow(rows.first());
}

// A missing id throws the same message that get reports, and HostService turns it into a failure
// record.
HostNote HostStore::require(const QString& id) {
    std::optional<HostNote> found = note(id);
    if (!found)
        throw HostError{QStringLiteral("Can't get object.")};
    return *found;
}

QList<std::pair<QString, double>> HostStore::listing() {
    QList<std::pair<QString, double>> pairs;
    // This keeps the same order as notes() but drops the Recently Deleted folder of every account.
    const QList<Row> rows = m_db->query(
        QStringLiteral(
            "SELECT n.id AS id, n.modified AS modified FROM notes n JOIN folders f ON f.id = n.folder\n"
            "JOIN accounts a ON a.id = f.account WHERE f.name <> 'Recently Deleted'") +
        kNoteOrder);
    pairs.reserve(rows.size());
    for (const Row& row : rows)
        pairs.append({row.string(u"id").value_or(QString()), row.doubleValue(u"modified").value_or(0)});
    return pairs;
}

void HostStore::ensureFolder(const QString& folder, const QString& account) {
    // An empty account means the default account, and the folder is created only if it is missing.
    folderID(account.isEmpty() ? defaultAccount() : accountID(account), folder);
}

QString HostStore::add(const QString& body, const QString& folder, const QString& account) {
    const qint64 accountKey = account.isEmpty() ? defaultAccount() : accountID(account);
    qint64 folderKey = 0;
    if (!folder.isEmpty()) {
        folderKey = folderID(accountKey, folder);
    } else {
        // Without a folder name, the note goes to the account's lowest-id folder other than
        // Recently Deleted, and Notes is created when there is none.
        const QList<Row> rows = m_db->query(
            QStringLiteral("SELECT id FROM folders WHERE account = ? AND name <> ? ORDER BY id LIMIT 1"),
            {accountKey, recentlyDeleted()});
        folderKey = rows.isEmpty() ? folderID(accountKey, QStringLiteral("Notes"))
                                   : rows.first().integer(u"id").value_or(0);
    }
    // The counter only grows: with nextNote at 7 the id ends in /note/p7 and nextNote becomes 8,
    // so a removed note's id is never handed out again.
    const qint64 number = setting(QStringLiteral("nextNote"), QStringLiteral("1")).toLongLong();
    setSetting(QStringLiteral("nextNote"), QString::number(number + 1));
    const QString id = QStringLiteral("kelp-notes-host://") + setting(QStringLiteral("storeID")) +
                       QStringLiteral("/note/p") + QString::number(number);
    // A new note starts with equal created and modified times.
    const double now = nextTime();
    m_db->run(
        QStringLiteral("INSERT INTO notes (id, folder, body, created, modified) VALUES (?, ?, ?, ?, ?)"),
        {id, folderKey, body, now, now});
    return id;
}

void HostStore::setBody(const QString& id, const QString& body) {
    // require throws for a missing note before the lock is checked.
    if (require(id).locked)
        throw HostError{QStringLiteral("The note is locked.")};
    m_db->run(QStringLiteral("UPDATE notes SET body = ?, modified = ? WHERE id = ?"), {body, nextTime(), id});
}

void HostStore::remove(const QString& id) {
    const HostNote found = require(id);
    // The first delete only moves the note and stamps a new modified time; a delete while it sits
    // in Recently Deleted removes the row.
    if (found.inRecentlyDeleted()) {
        m_db->run(QStringLiteral("DELETE FROM notes WHERE id = ?"), {id});
        return;
    }
    // The bin is looked up by the note's own account name, and folderID recreates it if it is
    // gone.
    const qint64 bin = folderID(accountID(found.account), recentlyDeleted());
    m_db->run(QStringLiteral("UPDATE notes SET folder = ?, modified = ? WHERE id = ?"),
              {bin, nextTime(), id});
}

void HostStore::setLocked(const QString& id, bool locked) {
    // This call is kept only for its throw on a missing id; locking or unlocking also bumps
    // modified.
    require(id);
    m_db->run(QStringLiteral("UPDATE notes SET locked = ?, modified = ? WHERE id = ?"),
              {locked, nextTime(), id});
}

void HostStore::addAttachments(const QString& id, int count) {
    require(id);
    // max(0, ...) lets a negative count lower the attachment count but never below zero, e.g. 2
    // plus -5 stores 0.
    m_db->run(
        QStringLiteral("UPDATE notes SET attachments = max(0, attachments + ?), modified = ? WHERE id = ?"),
        {qint64(count), nextTime(), id});
}

} // namespace kelp::host
