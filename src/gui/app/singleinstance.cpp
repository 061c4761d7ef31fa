#include "singleinstance.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>

namespace kelp {
namespace {

// The first process's answer once it has come forward.
constexpr char kAcknowledgement = 'A';
// A request larger than this is not from Kelp; the connection is dropped.
constexpr qint64 kMaximumRequest = 1 << 20;

} // namespace

SingleInstance::SingleInstance(QString folder, QObject* parent)
    : QObject(parent), m_folder(std::move(folder)) {}

SingleInstance::~SingleInstance() {
    if (m_server)
        m_server->close(); // removes the socket file while the lock is still held
}

QString SingleInstance::defaultFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

QString SingleInstance::lockPath() const {
    return m_folder + QStringLiteral("/kelp.lock");
}

QString SingleInstance::socketPath() const {
    return m_folder + QStringLiteral("/kelp.socket");
}

SingleInstance::Role SingleInstance::claim() {
    if (m_folder.isEmpty() || !QDir().mkpath(m_folder)) {
        m_problem = tr("There is no runtime folder for Kelp's lock.");
        return Role::unguarded;
    }
    m_lock = std::make_unique<QLockFile>(lockPath());
    // A lock is stale only when its process is gone, never merely because it is old: Kelp runs for days.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        const QLockFile::LockError error = m_lock->error();
        m_lock.reset();
        if (error == QLockFile::LockFailedError)
            return Role::secondary;
        m_problem = tr("Kelp could not make its lock file %1.").arg(lockPath());
        return Role::unguarded;
    }

    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(socketPath()); // left by a killed process; ours now that we hold the lock
    if (!m_server->listen(socketPath())) {
        // Still the only Kelp: later launches find the lock and say that this one did not answer.
        m_problem = m_server->errorString();
        return Role::primary;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection())
            serve(socket);
    });
    return Role::primary;
}

void SingleInstance::serve(QLocalSocket* socket) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
        if (socket->bytesAvailable() > kMaximumRequest) {
            socket->abort();
            return;
        }
        QDataStream in(socket);
        in.startTransaction();
        QStringList arguments;
        QString activationToken;
        in >> arguments >> activationToken;
        if (!in.commitTransaction())
            return; // the rest is still on its way
        socket->write(&kAcknowledgement, 1);
        socket->flush();
        socket->disconnectFromServer();
        Q_EMIT activationRequested(arguments, activationToken);
    });
}

bool SingleInstance::forward(const QStringList& arguments, const QString& activationToken,
                             int timeoutMs) const {
    QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    // The first process may hold the lock an instant before it listens: try again until the deadline.
    for (;;) {
        socket.connectToServer(socketPath());
        if (socket.waitForConnected(int(std::max<qint64>(1, deadline.remainingTime()))))
            break;
        if (deadline.hasExpired()) {
            m_problem = tr("Kelp is already running but cannot be reached: %1").arg(socket.errorString());
            return false;
        }
        QThread::msleep(50);
    }
    QByteArray request;
    QDataStream out(&request, QIODevice::WriteOnly);
    out << arguments << activationToken;
    socket.write(request);
    socket.flush();
    while (socket.bytesAvailable() < 1) {
        // The answer may come together with the end of the connection; then it is read all the same.
        const bool waited = !deadline.hasExpired() &&
                            socket.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
        if (!waited && socket.bytesAvailable() < 1) {
            m_problem = tr("Kelp is already running but did not answer.");
            return false;
        }
    }
    char answer = 0;
    return socket.getChar(&answer) && answer == kAcknowledgement;
}

} // namespace kelp
