/*
 * Moves AppleNotes::run off the calling thread: a one-thread pool runs calls in order and posts
 * each reply back to the bridge's thread. The Running record, shared with the worker and guarded
 * by its mutex, holds the pid that the started callback sets and clears, so stop can signal that
 * process group from another thread.
 */
#include "notesbridge.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
#include <QMutexLocker>

#include <csignal>
#include <limits>

namespace kelp {

// The process group of the call that is out (0 when none), shared with the worker.
struct NotesBridge::Running {
    QMutex mutex;
    qint64 pid = 0;
};

NotesBridge::NotesBridge(QString program, QObject* parent)
    : QObject(parent), m_program(std::move(program)), m_running(std::make_shared<Running>()) {
    // One thread runs calls one after another in the order they were submitted.
    m_pool.setMaxThreadCount(1);
}

NotesBridge::~NotesBridge() {
    stop();
    m_pool.waitForDone();
}

void NotesBridge::setTimeLimit(int baseMs, int perOperationMs) {
    m_baseLimitMs = baseMs;
    m_perOperationMs = perOperationMs;
}

int NotesBridge::timeLimitFor(qsizetype operations) const {
    // Summed in 64 bits and capped at INT_MAX: 60000 + 250 × 10 operations gives 62500 ms.
    return int(std::min<qint64>(qint64(m_baseLimitMs) + qint64(m_perOperationMs) * operations,
                                std::numeric_limits<int>::max()));
}

void NotesBridge::run(QByteArray opsJSON, QString scriptPath, QString tempDir, Done done) {
    m_pool.start([this, running = m_running, program = m_program, opsJSON = std::move(opsJSON),
                  scriptPath = std::move(scriptPath), tempDir = std::move(tempDir),
                  done = std::move(done)]() mutable {
        // Ops that do not parse as an array count as 0 operations, giving only the base limit.
        const int limit = timeLimitFor(QJsonDocument::fromJson(opsJSON).array().size());
        AppleNotes::Reply reply = AppleNotes::run(
            program, opsJSON, scriptPath, tempDir,
            [&running](qint64 pid) {
                const QMutexLocker lock(&running->mutex);
                running->pid = pid;
            },
            limit);
        // Queued to this object: dropped by Qt if the bridge is destroyed before it is delivered.
        QMetaObject::invokeMethod(
            this, [done = std::move(done), reply = std::move(reply)]() mutable { done(std::move(reply)); },
            Qt::QueuedConnection);
    });
}

void NotesBridge::stop() {
    const QMutexLocker lock(&m_running->mutex);
    if (m_running->pid > 0)
        ::kill(-pid_t(m_running->pid), SIGKILL);
}

} // namespace kelp
