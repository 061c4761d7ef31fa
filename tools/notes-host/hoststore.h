#pragma once

#include "storage/sqlitedb.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace kelp::host {

// What the notes service says when an operation cannot be done ("Can't get object." for an
// identifier that names no note). The service renders it as "Error: " + message.
struct HostError {
    QString message;
};

struct HostNote {
    QString id;
    QString account;
    QString folder;
    QString body;
    double created = 0; // ms since 1970
    double modified = 0;
    bool locked = false;
    int attachments = 0;

    bool inRecentlyDeleted() const;
};

// The stand-in service's own data: accounts, their folders (each account has a "Recently Deleted"
// folder) and notes, plus a few settings, in one SQLite file. Times are milliseconds since 1970 and
// strictly increase with every change, however fast the changes come.
class HostStore {
public:
    static QString recentlyDeleted() { return QStringLiteral("Recently Deleted"); }
    // $KELP_NOTES_HOST_DIR, or "kelp-notes-host" in the XDG data folder.
    static QString defaultFolder();

    // Opens (creating when needed) the store in `folder`. Throws SQLiteError.
    explicit HostStore(const QString& folder);

    // Runs `work` in one immediate transaction, rolled back when it throws.
    template <typename F> auto transaction(F&& work) {
        m_db->exec(QStringLiteral("BEGIN IMMEDIATE"));
        try {
            if constexpr (std::is_void_v<decltype(work())>) {
                work();
                m_db->exec(QStringLiteral("COMMIT"));
            } else {
                auto result = work();
                m_db->exec(QStringLiteral("COMMIT"));
                return result;
            }
        } catch (...) {
            m_db->exec(QStringLiteral("ROLLBACK"));
            throw;
        }
    }

    // Every note, accounts and folders in creation order, newest first within a folder.
    QList<HostNote> notes();
    std::optional<HostNote> note(const QString& id);
    // [identifier, modified] of every note outside "Recently Deleted", in the order of notes().
    QList<std::pair<QString, double>> listing();

    // Adds a note to a folder (created when missing) of an account (created when missing); empty
    // names mean the default account and its default folder. Returns its identifier.
    QString add(const QString& body, const QString& folder = {}, const QString& account = {});
    // Replaces the body. Throws HostError for an unknown or locked note.
    void setBody(const QString& id, const QString& body);
    // Moves the note to its account's "Recently Deleted"; a note already there is removed for good.
    void remove(const QString& id);
    void setLocked(const QString& id, bool locked);
    void addAttachments(const QString& id, int count);
    // Creates an empty folder (and its account) when missing.
    void ensureFolder(const QString& folder, const QString& account = {});

    // Where "now" comes from (ms since 1970); the wall clock unless a test sets its own.
    void setClock(std::function<double()> now) { m_now = std::move(now); }

    QString setting(const QString& key, const QString& fallback = {});
    void setSetting(const QString& key, const QString& value);

private:
    qint64 accountID(const QString& name);
    qint64 folderID(qint64 account, const QString& name);
    qint64 defaultAccount();
    HostNote require(const QString& id);
    // The next modification time: now, or one millisecond after the last one handed out.
    double nextTime();

    std::unique_ptr<SQLiteDB> m_db;
    std::function<double()> m_now;
};

} // namespace kelp::host
