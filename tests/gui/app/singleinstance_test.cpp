/*
 * Tests single-instance handover and window-activation helpers. The first SingleInstance to claim
 * a runtime folder becomes primary. A later one forwards its arguments and launch token, which
 * reach the primary through activationRequested. Each forward runs on a worker thread while the
 * test thread keeps processing Qt events, because the primary lives in this same thread and can
 * only accept and answer while events are handled. Other tests cover taking over a lock left by an
 * ended process, failing when a listener never answers, and removing both files on destruction.
 * The last two tests cover reading a startup time from a startup id and preferring the Wayland
 * activation token over the X11 one.
 */
#include "singleinstance.h"
#include "testenvironment.h"
#include "windowactivation.h"

#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QLocalServer>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <future>

namespace kelp {
namespace {

// Hands `arguments` over from another thread while this one keeps serving events.
bool forwardFromElsewhere(const SingleInstance& later, const QStringList& arguments, int timeoutMs = 15000,
                          const QString& token = {}) {
    // The lambda captures by reference, which is sound only because get() below blocks until the
    // task has finished, so nothing it uses goes out of scope first.
    std::future<bool> sent =
        std::async(std::launch::async, [&] { return later.forward(arguments, token, timeoutMs); });
    // The extra five seconds beyond forward's own timeout let a forward that times out still be
    // seen as ready. If this wait fails, get() below still blocks until the task ends.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return sent.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                        timeoutMs + 5000));
    // Returns forward's result and rethrows anything the task threw.
    return sent.get();
}

// The id of a process that has just ended.
qint64 deadProcessID() {
    // "true" exits at once, so after waitForFinished the id belongs to a process that is no longer
    // running.
    QProcess process;
    process.start(QStringLiteral("true"), QStringList{});
    process.waitForStarted();
    // The id is read before waitForFinished, because QProcess reports 0 once no process is
    // running.
    const qint64 pid = process.processId();
    process.waitForFinished();
    return pid;
}

TEST(SingleInstance, TheFirstListensAndALaterOneHandsItsArgumentsOver) {
    const QString folder = test::makeTempFolder(QStringLiteral("runtime"));
    SingleInstance first(folder);
    ASSERT_EQ(first.claim(), SingleInstance::Role::primary);
    QStringList received;
    // The sentinel is non-empty, so the later check can tell a delivered token from one that never
    // arrived.
    QString receivedToken = QStringLiteral("none yet");
    QObject::connect(&first, &SingleInstance::activationRequested,
                     [&](const QStringList& arguments, const QString& token) {
                         received = arguments;
                         receivedToken = token;
                     });

    SingleInstance later(folder);
    EXPECT_EQ(later.claim(), SingleInstance::Role::secondary);
    // The non-ASCII argument checks that text survives the round trip through the socket intact.
    EXPECT_TRUE(forwardFromElsewhere(later, {QStringLiteral("--x"), QStringLiteral("ünïcode")}, 15000,
                                     QStringLiteral("kelp-launch_TIME1234")));
    // The test expects the slot to have run on this thread during the wait, before forward
    // reported success.
    EXPECT_EQ(received, (QStringList{QStringLiteral("--x"), QStringLiteral("ünïcode")}));
    EXPECT_EQ(receivedToken, QStringLiteral("kelp-launch_TIME1234"));
}

TEST(SingleInstance, ALockAndSocketLeftByAKilledProcessAreTakenOver) {
    const QString folder = test::makeTempFolder(QStringLiteral("runtime"));
    SingleInstance probe(folder);
    {
        // A lock file as a killed Kelp leaves it, and its socket file.
        QFile lock(probe.lockPath());
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        // The lock holds a process id, a name and the host name, one per line. The id is one that
        // has already ended, so claim() should see the owner as gone.
        lock.write(QByteArray::number(deadProcessID()) + "\nkelp\n" + QHostInfo::localHostName().toUtf8() +
                   '\n');
        // Only a plain file is created at the socket path, with nothing listening on it, as a
        // crashed process would leave it.
        QFile socket(probe.socketPath());
        ASSERT_TRUE(socket.open(QIODevice::WriteOnly));
    }
    SingleInstance next(folder);
    // claim() has to treat the lock as stale and replace the dead socket file to become primary.
    ASSERT_EQ(next.claim(), SingleInstance::Role::primary);
    bool activated = false;
    QObject::connect(&next, &SingleInstance::activationRequested, [&] { activated = true; });
    // The temporary instance is never claimed. It lives until the end of the full expression,
    // which covers the whole wait inside forwardFromElsewhere.
    EXPECT_TRUE(forwardFromElsewhere(SingleInstance(folder), {}));
    EXPECT_TRUE(activated);
}

TEST(SingleInstance, AFirstThatDoesNotAnswerIsReportedAfterTheTimeout) {
    const QString folder = test::makeTempFolder(QStringLiteral("runtime"));
    SingleInstance first(folder);
    ASSERT_EQ(first.claim(), SingleInstance::Role::primary);
    // Something listens on the socket but never answers.
    QLocalServer::removeServer(first.socketPath());
    QLocalServer silent;
    ASSERT_TRUE(silent.listen(first.socketPath()));
    const SingleInstance later(folder);
    // A 300 ms timeout keeps the test short. forward has to give up and return false rather than
    // wait indefinitely.
    EXPECT_FALSE(forwardFromElsewhere(later, {}, 300));
    EXPECT_FALSE(later.problem().isEmpty());
}

TEST(SingleInstance, ClosingRemovesTheSocketAndTheLock) {
    const QString folder = test::makeTempFolder(QStringLiteral("runtime"));
    QString lock;
    QString socket;
    {
        // The scope ends right after the checks, so this instance's destructor runs before the
        // files are checked again.
        SingleInstance first(folder);
        ASSERT_EQ(first.claim(), SingleInstance::Role::primary);
        lock = first.lockPath();
        socket = first.socketPath();
        EXPECT_TRUE(QFileInfo::exists(lock));
        EXPECT_TRUE(QFileInfo::exists(socket));
    }
    EXPECT_FALSE(QFileInfo::exists(lock));
    EXPECT_FALSE(QFileInfo::exists(socket));
    SingleInstance again(folder);
    // With both files gone, a fresh instance becomes primary with no stale state to take over.
    EXPECT_EQ(again.claim(), SingleInstance::Role::primary);
}

// The time is the number after the last "_TIME", and only when it ends the id and fits. For
// example, "a_TIME5_TIME6" gives 6, while "x_TIME12x" and an overlong number give 0.
TEST(WindowActivation, TheLaunchTimeIsReadFromAStartupId) {
    // The X server time lets the window manager raise the window for the launch instead of flagging it.
    const struct {
        const char* id;
        unsigned long time;
    } cases[] = {
        {"openbox-1234-host-kelp-0_TIME2894911", 2894911},
        {"kelp-launch_TIME0", 0},
        {"no-time-here", 0},
        {"", 0},
        {"x_TIME12x", 0},                  // not a time at the end
        {"x_TIME99999999999999999999", 0}, // no X server time is that large
        {"a_TIME5_TIME6", 6},
    };
    // The id is streamed into the message so a failure names its case.
    for (const auto& c : cases)
        EXPECT_EQ(WindowActivation::startupTime(QString::fromLatin1(c.id)), c.time) << c.id;
}

TEST(WindowActivation, TheLauncherTokenPrefersWaylandsOwn) {
    // qgetenv returns a null array for an unset variable, so isNull later tells unset from empty
    // and only previously set values are put back.
    const QByteArray savedWayland = qgetenv("XDG_ACTIVATION_TOKEN");
    const QByteArray savedX11 = qgetenv("DESKTOP_STARTUP_ID");
    qputenv("DESKTOP_STARTUP_ID", "x11-id_TIME7");
    qunsetenv("XDG_ACTIVATION_TOKEN");
    EXPECT_EQ(WindowActivation::launcherToken(), QStringLiteral("x11-id_TIME7"));
    qputenv("XDG_ACTIVATION_TOKEN", "wayland-token");
    EXPECT_EQ(WindowActivation::launcherToken(), QStringLiteral("wayland-token"));
    qunsetenv("DESKTOP_STARTUP_ID");
    qunsetenv("XDG_ACTIVATION_TOKEN");
    // With neither variable set, the token is empty.
    EXPECT_TRUE(WindowActivation::launcherToken().isEmpty());
    if (!savedWayland.isNull())
        qputenv("XDG_ACTIVATION_TOKEN", savedWayland);
    if (!savedX11.isNull())
        qputenv("DESKTOP_STARTUP_ID", savedX11);
}

} // namespace
} // namespace kelp
