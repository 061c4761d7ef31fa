#pragma once

#include "applenotes.h"

#include <QObject>
#include <QThreadPool>

#include <memory>

namespace kelp {

// Runs bridge calls one at a time on a worker thread and hands each reply back on the thread that owns
// the bridge, so the GUI thread never waits for the notes service. Destroying the bridge stops a call
// that is still out (the runner's whole process group) and waits for the worker to finish.
class NotesBridge : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(AppleNotes::Reply reply)>;

    explicit NotesBridge(QString program = AppleNotes::runnerProgram(), QObject* parent = nullptr);
    ~NotesBridge() override;

    const QString& program() const { return m_program; }

    // Each call may take `baseMs` plus `perOperationMs` for each operation of its batch; then the
    // runner is stopped and the call fails. Long enough by default for a large first sync.
    void setTimeLimit(int baseMs, int perOperationMs);
    int timeLimitFor(qsizetype operations) const;

    // Returns at once; `done` runs later on this object's thread, and not at all once it is gone.
    void run(QByteArray opsJSON, QString scriptPath, QString tempDir, Done done);
    // Stops the call that is out, if any; its reply then reports the runner's failure.
    void stop();

private:
    struct Running;

    QString m_program;
    int m_baseLimitMs = 60000;
    int m_perOperationMs = 250;
    std::shared_ptr<Running> m_running;
    QThreadPool m_pool;
};

} // namespace kelp
