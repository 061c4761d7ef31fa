#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

namespace kelp {

// One running Kelp per user, so two processes never write over each other's notes. The first process
// holds a lock file and listens on a local socket, both in the user's runtime folder; a later one
// finds the lock held, hands its arguments to the first over the socket and exits, and the first
// brings its window forward. A lock left behind by a process that was killed is taken over.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Role {
        primary,   // this process holds the lock and listens
        secondary, // another running Kelp holds it
        unguarded, // the lock could not be made at all (no usable runtime folder)
    };

    // `folder` holds the lock and the socket; by default the XDG runtime folder.
    explicit SingleInstance(QString folder = defaultFolder(), QObject* parent = nullptr);
    ~SingleInstance() override;

    static QString defaultFolder();
    QString lockPath() const;
    QString socketPath() const;

    // Takes the lock (or a stale one over) and, holding it, starts listening.
    Role claim();
    // From a secondary: hands `arguments` and the launcher's activation token (empty when it gave
    // none) to the running Kelp and waits up to `timeoutMs` for it to confirm (it answers once its
    // event loop runs, which may take a while during its start-up). False when it could not be
    // reached or did not answer.
    bool forward(const QStringList& arguments, const QString& activationToken = {},
                 int timeoutMs = 15000) const;
    // Why the last claim or forward failed, in words for a person.
    const QString& problem() const { return m_problem; }

Q_SIGNALS:
    // Another launch asked this one to come forward; `arguments` are its command-line arguments and
    // `activationToken` the token its launcher gave it, which lets the desktop raise this window.
    void activationRequested(const QStringList& arguments, const QString& activationToken);

private:
    void serve(QLocalSocket* socket);

    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
    mutable QString m_problem;
};

} // namespace kelp
