#include "singleinstance.h"
#include "testenvironment.h"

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
    std::future<bool> sent =
        std::async(std::launch::async, [&] { return later.forward(arguments, token, timeoutMs); });
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return sent.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                        timeoutMs + 5000));
    return sent.get();
}

// The id of a process that has just ended.
qint64 deadProcessID() {
    QProcess process;
    process.start(QStringLiteral("true"), QStringList{});
    process.waitForStarted();
    const qint64 pid = process.processId();
    process.waitForFinished();
    return pid;
}

TEST(SingleInstance, TheFirstListensAndALaterOneHandsItsArgumentsOver) {
    const QString folder = test::makeTempFolder(QStringLiteral("runtime"));
    SingleInstance first(folder);
    ASSERT_EQ(first.claim(), SingleInstance::Role::primary);
    QStringList received;
    QString receivedToken = QStringLiteral("none yet");
    QObject::connect(&first, &SingleInstance::activationRequested,
                     [&](const QStringList& arguments, const QString& token) {
                         received = arguments;
                         receivedToken = token;
                     });

    SingleInstance later(folder);
    EXPECT_EQ(later.claim(), SingleInstance::Role::secondary);
    EXPECT_TRUE(forwardFromElsewhere(later, {QStringLiteral("--x"), QStringLiteral("ünïcode")}, 15000,
                                     QStringLiteral("kelp-launch_TIME1234")));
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
        lock.write(QByteArray::number(deadProcessID()) + "\nkelp\n" + QHostInfo::localHostName().toUtf8() +
                   '\n');
        QFile socket(probe.socketPath());
        ASSERT_TRUE(socket.open(QIODevice::WriteOnly));
    }
    SingleInstance next(folder);
    ASSERT_EQ(next.claim(), SingleInstance::Role::primary);
    bool activated = false;
    QObject::connect(&next, &SingleInstance::activationRequested, [&] { activated = true; });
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
    EXPECT_FALSE(forwardFromElsewhere(later, {}, 300));
    EXPECT_FALSE(later.problem().isEmpty());
}

TEST(SingleInstance, ClosingRemovesTheSocketAndTheLock) {
    const QString folder = test::makeTempFolder(QStringLiteral("runtime"));
    QString lock;
    QString socket;
    {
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
    EXPECT_EQ(again.claim(), SingleInstance::Role::primary);
}

} // namespace
} // namespace kelp
