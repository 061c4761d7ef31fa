/*
 * Test fixtures for driving sync against a notes host. HostTransport serves each JSON batch in
 * process through host::HostStore and host::HostService, answering on a later event-loop turn and
 * recording every batch it handles. A reply queued with failNext wins over a fault armed on the
 * host, and an armed fault wins over normal execution. hostProcessTransport hands batches to a
 * NotesBridge instead. SyncStore owns a NoteStore and SyncController over one folder, counts work
 * batches through its own transport wrapper, reopens the store cleanly or as after a kill, and
 * turns a sync run into a blocking call.
 */
#include "syncfixture.h"

#include "hostfault.h"
#include "hostservice.h"
#include "storage/notedatabase.h"
#include "store/preferencesfile.h"
#include "testenvironment.h"

#include <QDir>
#include <QEventLoop>
#include <QJsonDocument>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace kelp::test {

HostTransport::HostTransport(const QString& hostFolder)
    : m_host(std::make_unique<host::HostStore>(hostFolder)) {}

SyncTransport HostTransport::transport() {
    // The callback captures `this`, so the HostTransport must outlive every controller given this
    // transport. While not holding, each batch gets its own zero-delay timer, so the reply never
    // arrives inside the caller's own send.
    return [this](const QByteArray& ops, std::function<void(AppleNotes::Reply)> done) {
        m_waiting.push_back({ops, std::move(done)});
        if (!m_holding)
            QTimer::singleShot(0, this, [this] { release(); });
    };
}

// Each queued batch has its own timer, so one release may serve batches whose timers fire later.
// For example, with two batches queued, the first timer serves both and the second finds the queue
// empty; the emptiness check also covers clearWaiting between timers.
void HostTransport::release() {
    // Only what is waiting now: a batch sent from inside a reply waits for the next release.
    for (std::size_t n = m_waiting.size(); n > 0 && !m_waiting.empty(); --n) {
        // The entry is popped before it is served, so a batch sent from inside `done` goes behind
        // the ones already waiting.
        Waiting next = std::move(m_waiting.front());
        m_waiting.pop_front();
        serve(next.ops, std::move(next.done));
    }
}

void HostTransport::serve(const QByteArray& ops, std::function<void(AppleNotes::Reply)> done) {
    const QJsonArray operations = QJsonDocument::fromJson(ops).array();
    // Recorded before any failure is chosen, so failed batches also count in batches(), runs() and
    // workBatches(). Text that does not parse as JSON is recorded as an empty array.
    m_batches.append(operations);
    // A failNext reply leaves the host store untouched for this batch, and any armed fault stays
    // armed.
    if (!m_failures.empty()) {
        AppleNotes::Reply failure = std::move(m_failures.front());
        m_failures.pop_front();
        done(std::move(failure));
        return;
    }
    // Faults armed on the host behave as the runner makes them behave.
    const host::HostFault fault = host::HostFault::take(*m_host, operations);
    // A fault that does not apply means nothing is executed. A hang is reported as the time-limit
    // message; every other such kind is reported as an unexpected reply.
    if (!fault.applies()) {
        done(ScriptError{fault.kind == host::HostFault::Kind::hang ? AppleNotes::timeLimitMessage(60000)
                                                                   : AppleNotes::kUnexpectedReply});
        return;
    }
    host::HostService service(*m_host);
    // With deleteError the service refuses deletes while it still runs the other operations of the
    // batch.
    service.setRefuseDeletes(fault.kind == host::HostFault::Kind::deleteError);
    QJsonArray answers = service.execute(operations);
    fault.shape(answers);
    // Here the host has already applied the batch, yet the caller sees an error, as when a reply
    // is lost after the work is done.
    if (fault.kind == host::HostFault::Kind::loseReply) {
        done(ScriptError{AppleNotes::kUnexpectedReply});
        return;
    }
    // An answer that is not a JSON object becomes an empty object, following QJsonValue::toObject.
    AppleNotes::Results results;
    for (const QJsonValue& value : answers)
        results.append(value.toObject());
    done(std::move(results));
}

// A run is a batch whose last operation has op "list"; empty batches never count. For example,
// batches [list], [update, create], [list] give 2.
int HostTransport::runs() const {
    int count = 0;
    for (const QJsonArray& batch : m_batches) {
        if (!batch.isEmpty() &&
            batch.last().toObject().value(QStringLiteral("op")).toString() == QStringLiteral("list"))
            ++count;
    }
    return count;
}

// Every batch that is not a listing counts, including failed ones. For the example above: 3
// batches − 2 runs = 1.
int HostTransport::workBatches() const {
    return int(m_batches.size()) - runs();
}

SyncTransport hostProcessTransport(NotesBridge& bridge, const QString& dataFolder) {
    // The bridge is captured by reference and must outlive the transport; the folder is copied.
    return [&bridge, dataFolder](const QByteArray& ops, std::function<void(AppleNotes::Reply)> done) {
        bridge.run(ops, AppleNotes::scriptPath(dataFolder), AppleNotes::exchangeFolder(), std::move(done));
    };
}

// With no folder given, a fresh temporary folder is made, and the preferences live inside
// whichever folder is used.
SyncStore::SyncStore(SyncTransport transport_, bool syncEnabled, std::shared_ptr<Clock> clock_,
                     PlatformServices* platform_, QString folder_)
    : clock(std::move(clock_)), platform(platform_),
      folder(folder_.isEmpty() ? makeTempFolder(QStringLiteral("kelp")) : std::move(folder_)),
      preferencesPath(folder + QStringLiteral("/preferences.json")) {
    // The wrapper captures `this`; SyncStore cannot be copied, so the pointer stays the one the
    // controller calls through. A batch counts as work when its last operation is not "list".
    transport = [this, inner = std::move(transport_)](const QByteArray& ops,
                                                      std::function<void(AppleNotes::Reply)> done) {
        const QJsonArray operations = QJsonDocument::fromJson(ops).array();
        if (operations.last().toObject().value(QStringLiteral("op")).toString() != QStringLiteral("list"))
            ++workBatches;
        inner(ops, std::move(done));
    };
    // Written before the first store is opened.
    PreferencesFile(preferencesPath).setValue(QStringLiteral("syncEnabled"), syncEnabled);
    relaunch();
}

void SyncStore::relaunch() {
    // A clean quit writes dirty notes first, then reopens through the same path as a crash.
    if (store)
        store->flush(); // as the application does when it quits
    crashAndRelaunch();
}

void SyncStore::crashAndRelaunch() {
    if (store && store->database()) {
        // Unwritten changes must not reach the file on the way out.
        store->database()->db().exec(QStringLiteral("PRAGMA query_only = 1"));
    }
    // The controller is built over `*store`, so it must go before the store it refers to.
    controller.reset();
    store.reset();
    NoteStore::Environment environment;
    environment.dataFolder = folder;
    environment.preferencesPath = preferencesPath;
    environment.clock = clock;
    environment.platform = platform;
    // The new store gets the same folder, preferences, clock and platform, so only in-memory state
    // is lost across the relaunch.
    store = std::make_unique<NoteStore>(std::move(environment));
    // The controller gets the counting wrapper, so workBatches also sees batches sent after a
    // relaunch.
    controller = std::make_unique<SyncController>(*store, transport);
}

QString SyncStore::sync() {
    std::optional<QString> error;
    QEventLoop wait;
    const QMetaObject::Connection connection =
        QObject::connect(controller.get(), &SyncController::runFinished, &wait, [&](const QString& message) {
            error = message;
            wait.quit();
        });
    // A 60-second cap. The timer's context is the loop, so it cannot fire after this call returns.
    QTimer::singleShot(60000, &wait, &QEventLoop::quit);
    controller->syncNow(true);
    if (!error) // a run that fails before its first call finishes at once
        wait.exec();
    // The lambda captures locals by reference, and the controller outlives this call.
    QObject::disconnect(connection);
    EXPECT_TRUE(error.has_value()) << "the run never finished";
    return error.value_or(QStringLiteral("(unfinished)"));
}

// Quiet means a run added nothing to workBatches. For example, if run 1 sends work (0→1) and run 2
// sends none (1→1), it returns true after two runs. Run errors fail the test but do not stop the
// loop.
bool SyncStore::syncUntilQuiet(int limit) {
    for (int i = 0; i < limit; ++i) {
        const int before = workBatches;
        const QString error = sync();
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        if (workBatches == before)
            return true;
    }
    return false;
}

QString SyncStore::add(const QString& text) {
    store->newNote();
    // The id is read from the back of notes(), where the note newNote just made is expected to be.
    const QString id = store->notes().back().id;
    store->updateText(id, text);
    return id;
}

// Returns the first note whose appleID matches, or nullptr.
const Note* SyncStore::linkedTo(const QString& appleID) const {
    for (const Note& note : store->notes()) {
        if (note.appleID == appleID)
            return &note;
    }
    return nullptr;
}

} // namespace kelp::test
