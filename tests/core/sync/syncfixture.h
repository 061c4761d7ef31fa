#pragma once

#include "fakeplatform.h"
#include "hoststore.h"
#include "store/clock.h"
#include "store/notestore.h"
#include "sync/notesbridge.h"
#include "sync/synccontroller.h"

#include <QJsonArray>
#include <QList>
#include <QObject>

#include <deque>
#include <memory>

namespace kelp::test {

// A clock that moves only when told; also the notes host's clock in in-process tests.
class ManualClock final : public Clock {
public:
    explicit ManualClock(Timestamp start) : m_now(start) {}
    Timestamp now() const override { return m_now; }
    void advance(double seconds) { m_now += seconds; }

private:
    Timestamp m_now;
};

// The notes service served in-process by the notes host's own code, answering later on the event
// loop as the bridge does. Batches can be held back (to keep a run in flight) or failed before they
// apply anything.
class HostTransport : public QObject {
public:
    explicit HostTransport(const QString& hostFolder);

    host::HostStore& host() { return *m_host; }
    SyncTransport transport();

    // The next batch fails with this reply instead of being served.
    void failNext(AppleNotes::Reply reply) { m_failures.push_back(std::move(reply)); }
    // While holding, batches wait for release().
    void setHolding(bool holding) { m_holding = holding; }
    // Serves the batches waiting now.
    void release();
    // Drops the batches waiting now, as if they never reached the service.
    void clearWaiting() { m_waiting.clear(); }
    qsizetype waiting() const { return qsizetype(m_waiting.size()); }

    // Every batch served or failed, in order.
    const QList<QJsonArray>& batches() const { return m_batches; }
    // How many runs started: batches that ask for the listing.
    int runs() const;
    // Runs whose work batch went out (a second batch after a listing).
    int workBatches() const;

private:
    struct Waiting {
        QByteArray ops;
        std::function<void(AppleNotes::Reply)> done;
    };
    void serve(const QByteArray& ops, std::function<void(AppleNotes::Reply)> done);

    std::unique_ptr<host::HostStore> m_host;
    std::deque<AppleNotes::Reply> m_failures;
    std::deque<Waiting> m_waiting;
    QList<QJsonArray> m_batches;
    bool m_holding = false;
};

// The real notes host as a child process, through the bridge, with its store in `hostFolder`.
SyncTransport hostProcessTransport(NotesBridge& bridge, const QString& dataFolder);

// A store over its own data folder and preferences, sync reaching the service through `transport`.
struct SyncStore {
    SyncStore(SyncTransport transport, bool syncEnabled, std::shared_ptr<Clock> clock = {},
              PlatformServices* platform = nullptr, QString folder = {});

    // One forced run, waited for; its error message, empty on success.
    QString sync();
    // Runs until a run sends no work batch (at most `limit` runs); false when it never got quiet.
    bool syncUntilQuiet(int limit = 12);
    // A new note holding `text`; its id.
    QString add(const QString& text);
    // The note with this service identifier, if any.
    const Note* linkedTo(const QString& appleID) const;
    // Quits (writing dirty notes) and opens the store again on the same folder and preferences.
    void relaunch();
    // Ends the process as a kill would, between two saves: nothing more is written.
    void crashAndRelaunch();

    SyncStore(const SyncStore&) = delete;
    SyncStore& operator=(const SyncStore&) = delete;

    SyncTransport transport; // counts work batches on the way through
    int workBatches = 0;
    std::shared_ptr<Clock> clock;
    PlatformServices* platform = nullptr;
    QString folder;
    QString preferencesPath;
    std::unique_ptr<NoteStore> store;
    std::unique_ptr<SyncController> controller;
};

} // namespace kelp::test
