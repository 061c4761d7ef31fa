// The kelp executable as a person's desktop runs it: one running copy per user, quitting on SIGTERM
// with every pending change written, and refusing to touch a notes database it cannot open. Each
// test gives the processes a home, data, config and runtime folder of their own.
#include "storage/notedatabase.h"
#include "testenvironment.h"
#include "x11windows.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <unistd.h>

namespace kelp {
namespace {

constexpr int kGenerous = 30000;

class KelpProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = test::makeTempFolder(QStringLiteral("kelp-process"));
        for (const char* folder : {"home", "data", "config", "runtime", "host"})
            QDir().mkpath(root + u'/' + QLatin1String(folder));
        QFile::setPermissions(runtime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString runtime() const { return root + QStringLiteral("/runtime"); }
    QString dataFolder() const { return root + QStringLiteral("/data/Kelp"); }
    QString databasePath() const { return dataFolder() + u'/' + NoteDatabase::fileName(); }
    QString socketPath() const { return runtime() + QStringLiteral("/kelp.socket"); }

    // Sync off, so that no notes service is involved and an empty database gets the welcome note.
    void writePreferences(const QJsonObject& values) const {
        const QString folder = root + QStringLiteral("/config/Kelp");
        QDir().mkpath(folder);
        QFile file(folder + QStringLiteral("/preferences.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(values).toJson());
    }

    // This test's own folders, and no display.
    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), root + QStringLiteral("/home"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/data"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime());
        env.insert(QStringLiteral("KELP_NOTES_HOST_DIR"), root + QStringLiteral("/host"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return env;
    }

    std::unique_ptr<QProcess> launch(const QProcessEnvironment& env) const {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(env);
        process->start(QStringLiteral(KELP_EXECUTABLE), QStringList{});
        EXPECT_TRUE(process->waitForStarted(kGenerous));
        return process;
    }
    std::unique_ptr<QProcess> launch() const { return launch(environment()); }

    // The first Kelp is up once it listens for later launches.
    void waitUntilListening(const QProcess& process) const {
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(socketPath()); }, kGenerous))
            << "no socket; state " << process.state();
    }

    // A display of this test's own; false (and the test skips) when Xvfb is missing.
    bool startDisplay() {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return false;
        int number = 100 + int(::getpid() % 400);
        while (QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
            ++number;
        display = QStringLiteral(":%1").arg(number);
        server.start(xvfb, {display, QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                            QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24")});
        EXPECT_TRUE(server.waitForStarted(kGenerous));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)); }, kGenerous));
        return true;
    }

    QProcessEnvironment displayEnvironment() const {
        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), display);
        return env;
    }

    void TearDown() override {
        if (server.state() != QProcess::NotRunning) {
            server.kill();
            server.waitForFinished(kGenerous);
        }
    }

    static bool exits(QProcess& process) {
        return process.state() == QProcess::NotRunning || process.waitForFinished(kGenerous);
    }

    static void signal(const QProcess& process, int number) { ::kill(pid_t(process.processId()), number); }

    static QByteArray contents(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::vector<Note> storedNotes() const {
        QString error;
        const std::unique_ptr<NoteDatabase> database = NoteDatabase::open(dataFolder(), &error);
        EXPECT_TRUE(database) << error.toStdString();
        return database ? database->loadNotes(0) : std::vector<Note>{};
    }

    QString root;
    QString display;
    QProcess server;
};

TEST_F(KelpProcessTest, ASecondLaunchHandsOverAndExitsWhileTheFirstRunsOn) {
    writePreferences({{QStringLiteral("syncEnabled"), false}});
    const auto first = launch();
    waitUntilListening(*first);

    const auto second = launch();
    ASSERT_TRUE(second->waitForFinished(kGenerous));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0) << second->readAllStandardError().toStdString();
    EXPECT_EQ(first->state(), QProcess::Running);

    signal(*first, SIGTERM);
    ASSERT_TRUE(exits(*first));
    EXPECT_EQ(first->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first->exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(socketPath()));
    EXPECT_FALSE(QFileInfo::exists(runtime() + QStringLiteral("/kelp.lock")));
}

TEST_F(KelpProcessTest, AfterTheFirstIsKilledTheNextLaunchTakesOver) {
    writePreferences({{QStringLiteral("syncEnabled"), false}});
    const auto first = launch();
    waitUntilListening(*first);
    signal(*first, SIGKILL);
    ASSERT_TRUE(exits(*first));
    ASSERT_TRUE(QFileInfo::exists(runtime() + QStringLiteral("/kelp.lock"))); // left behind

    const auto next = launch();
    // It becomes the running Kelp: it stays, and a further launch hands over to it.
    QTest::qWait(500);
    ASSERT_EQ(next->state(), QProcess::Running) << next->readAllStandardError().toStdString();
    const auto further = launch();
    ASSERT_TRUE(further->waitForFinished(kGenerous));
    EXPECT_EQ(further->exitCode(), 0) << further->readAllStandardError().toStdString();
    EXPECT_EQ(next->state(), QProcess::Running);
    signal(*next, SIGTERM);
    EXPECT_TRUE(exits(*next));
}

TEST_F(KelpProcessTest, SigtermRightAfterAChangeWritesIt) {
    // An empty database and sync off: Kelp writes its welcome note, which waits for the delayed save.
    writePreferences({{QStringLiteral("syncEnabled"), false}});
    const auto kelp = launch();
    waitUntilListening(*kelp);
    signal(*kelp, SIGTERM);
    ASSERT_TRUE(exits(*kelp));
    EXPECT_EQ(kelp->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(kelp->exitCode(), 0) << kelp->readAllStandardError().toStdString();

    const std::vector<Note> notes = storedNotes();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_TRUE(notes.front().title().startsWith(QStringLiteral("Welcome to Kelp")));
}

TEST_F(KelpProcessTest, LosingTheDisplayStillWritesPendingChanges) {
    // The session ends under Kelp: its X server goes away and Qt ends the process at once.
    if (!startDisplay())
        GTEST_SKIP() << "Xvfb is not installed";
    writePreferences({{QStringLiteral("syncEnabled"), false}});
    const auto kelp = launch(displayEnvironment());
    // The database exists once the store is open, with the welcome note waiting for its delayed save.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(databasePath()); }, kGenerous));
    server.kill();
    server.waitForFinished(kGenerous);
    ASSERT_TRUE(exits(*kelp));

    const std::vector<Note> notes = storedNotes();
    ASSERT_EQ(notes.size(), 1u) << kelp->readAllStandardError().toStdString();
    EXPECT_TRUE(notes.front().title().startsWith(QStringLiteral("Welcome to Kelp")));
}

TEST_F(KelpProcessTest, ClosingTheWindowWritesAndQuits) {
    if (!startDisplay())
        GTEST_SKIP() << "Xvfb is not installed";
    // An empty database and sync off: the welcome note waits for its delayed save when the window closes.
    writePreferences({{QStringLiteral("syncEnabled"), false}});
    const auto kelp = launch(displayEnvironment());
    waitUntilListening(*kelp);
    ASSERT_TRUE(QTest::qWaitFor([&] { return test::closeWindows(display.toUtf8(), "Kelp") > 0; }, kGenerous));
    ASSERT_TRUE(exits(*kelp)) << "still running after its window was closed";
    EXPECT_EQ(kelp->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(kelp->exitCode(), 0) << kelp->readAllStandardError().toStdString();
    EXPECT_FALSE(QFileInfo::exists(socketPath()));

    const std::vector<Note> notes = storedNotes();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_TRUE(notes.front().title().startsWith(QStringLiteral("Welcome to Kelp")));
    // The window's state went with the preferences.
    const QJsonObject preferences =
        QJsonDocument::fromJson(contents(root + QStringLiteral("/config/Kelp/preferences.json"))).object();
    EXPECT_TRUE(preferences.value(QStringLiteral("mainWindow")).isObject());
}

TEST_F(KelpProcessTest, ASecondLaunchHandsItsStartupIdToTheWindowItRaises) {
    if (!startDisplay())
        GTEST_SKIP() << "Xvfb is not installed";
    writePreferences({{QStringLiteral("syncEnabled"), false}});
    const auto first = launch(displayEnvironment());
    waitUntilListening(*first);

    // The launcher's startup id travels with the hand-over, so the desktop lets the window come forward.
    QProcessEnvironment env = displayEnvironment();
    env.insert(QStringLiteral("DESKTOP_STARTUP_ID"), QStringLiteral("launcher-42_TIME1234"));
    const auto second = launch(env);
    ASSERT_TRUE(second->waitForFinished(kGenerous));
    EXPECT_EQ(second->exitCode(), 0) << second->readAllStandardError().toStdString();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return test::windowProperty(display.toUtf8(), "Kelp", "_NET_STARTUP_ID") ==
                   "launcher-42_TIME1234";
        },
        kGenerous))
        << test::windowProperty(display.toUtf8(), "Kelp", "_NET_STARTUP_ID").toStdString();
    signal(*first, SIGTERM);
    EXPECT_TRUE(exits(*first));
}

struct CommandLineCase {
    const char* name;
    QStringList arguments;
    int exitCode;
    const char* out; // part of standard output
    const char* err; // part of standard error
};

void PrintTo(const CommandLineCase& c, std::ostream* out) {
    *out << c.name;
}

class CommandLine : public KelpProcessTest, public ::testing::WithParamInterface<CommandLineCase> {
protected:
    // Runs kelp with the case's arguments to its end, without a display.
    void check(const CommandLineCase& c) {
        QProcess process;
        QProcessEnvironment env = environment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(KELP_EXECUTABLE), c.arguments);
        ASSERT_TRUE(process.waitForFinished(kGenerous)) << "it did not end";
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        const QString err = QString::fromUtf8(process.readAllStandardError());
        EXPECT_EQ(process.exitCode(), c.exitCode) << err.toStdString();
        EXPECT_TRUE(out.contains(QString::fromUtf8(c.out))) << out.toStdString();
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.err))) << err.toStdString();
    }
};

TEST_P(CommandLine, AnswersWithoutADisplayAndWithoutStarting) {
    check(GetParam());
    EXPECT_FALSE(QFileInfo::exists(databasePath()));
}

TEST_P(CommandLine, AnswersWhileAnotherKelpRuns) {
    writePreferences({{QStringLiteral("syncEnabled"), false}});
    const auto first = launch();
    waitUntilListening(*first);
    check(GetParam());
    EXPECT_EQ(first->state(), QProcess::Running);
    signal(*first, SIGTERM);
    EXPECT_TRUE(exits(*first));
}

INSTANTIATE_TEST_SUITE_P(
    Options, CommandLine,
    ::testing::Values(CommandLineCase{"help", {QStringLiteral("--help")}, 0, "--version", ""},
                      CommandLineCase{"shortHelp", {QStringLiteral("-h")}, 0, "Usage:", ""},
                      CommandLineCase{"version", {QStringLiteral("--version")}, 0, "kelp " KELP_VERSION, ""},
                      CommandLineCase{"unknown", {QStringLiteral("--frobnicate")}, 2, "", "frobnicate"},
                      CommandLineCase{"unknownShowsUsage", {QStringLiteral("-z")}, 2, "", "Usage:"}),
    [](const auto& param) { return std::string(param.param.name); });

struct UnopenableCase {
    const char* name;
    QByteArray junk;    // written as the database; empty: a real database made read-only
    const char* reason; // part of the message
};

// Test names and failure messages show the case, not its bytes.
void PrintTo(const UnopenableCase& c, std::ostream* out) {
    *out << c.name;
}

class UnopenableDatabase : public KelpProcessTest, public ::testing::WithParamInterface<UnopenableCase> {};

TEST_P(UnopenableDatabase, IsReportedAndLeftExactlyAsItWas) {
    const UnopenableCase& c = GetParam();
    writePreferences({{QStringLiteral("syncEnabled"), true}});
    QDir().mkpath(dataFolder());
    if (c.junk.isEmpty()) {
        if (::geteuid() == 0)
            GTEST_SKIP() << "file permissions do not bind the superuser";
        {
            QString error;
            auto database = NoteDatabase::open(dataFolder(), &error);
            ASSERT_TRUE(database) << error.toStdString();
            database->db().exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
        }
        ASSERT_TRUE(QFile::setPermissions(databasePath(), QFile::ReadOwner | QFile::ReadGroup));
    } else {
        QFile file(databasePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.junk);
    }
    const QByteArray before = contents(databasePath());
    const QStringList filesBefore = QDir(dataFolder()).entryList(QDir::Files);

    const auto kelp = launch();
    // The message is on standard error as well as in the message box, which waits for the person.
    QString err;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            err += QString::fromUtf8(kelp->readAllStandardError());
            return err.contains(databasePath());
        },
        kGenerous))
        << err.toStdString();
    EXPECT_TRUE(err.contains(QLatin1String(c.reason))) << err.toStdString();
    QTest::qWait(1000); // long enough for a start-up sync to have begun, had one been allowed
    EXPECT_EQ(kelp->state(), QProcess::Running);

    signal(*kelp, SIGTERM); // as closing the message box would
    ASSERT_TRUE(exits(*kelp));
    EXPECT_EQ(kelp->exitCode(), 1);
    EXPECT_EQ(contents(databasePath()), before);
    EXPECT_EQ(QDir(dataFolder()).entryList(QDir::Files), filesBefore);
}

INSTANTIATE_TEST_SUITE_P(Databases, UnopenableDatabase,
                         ::testing::Values(UnopenableCase{"corrupt", QByteArray(4096, 'x'), "not a database"},
                                           UnopenableCase{"readOnly", QByteArray(), "can only be read"}),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
} // namespace kelp
