// The bridge: exchange files, the runner's arguments and environment, every failure it reports, the
// built-in script on disk, show, and the asynchronous runner that stops a call's whole process group.
#include "sync/applenotes.h"
#include "sync/notesbridge.h"
#include "testenvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/stat.h>

namespace kelp {
namespace {

using AppleNotes::Reply;
using AppleNotes::Results;
using AppleNotes::SystemError;

// Each test gets a fresh exchange folder and log path. The fake runner is steered by the
// KELP_FAKE_* variables and writes what it received, one item per line, into the log.
class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        tempDir = test::makeTempFolder(QStringLiteral("exchange"));
        log = test::makeTempFolder(QStringLiteral("log")) + QStringLiteral("/runner.log");
        qputenv("KELP_FAKE_LOG", log.toUtf8());
        // LANG is set to C so the test can see that the runner receives en_US.UTF-8 instead of the
        // test's own locale.
        qputenv("LANG", "C");
    }
    void TearDown() override {
        // Clears every steering variable so no mode or status leaks into the next test.
        for (const char* name : {"KELP_FAKE_LOG", "KELP_FAKE_MODE", "KELP_FAKE_TEXT", "KELP_FAKE_STATUS"})
            qunsetenv(name);
    }

    // Runs the fake synchronously with a fixed script path and this test's exchange folder; ops
    // default to an empty array.
    Reply runFake(const QByteArray& mode, const QByteArray& text = {}, const QByteArray& ops = "[]") {
        qputenv("KELP_FAKE_MODE", mode);
        qputenv("KELP_FAKE_TEXT", text);
        return AppleNotes::run(QStringLiteral(KELP_FAKE_RUNNER), ops, QStringLiteral("/script/notes_ops.js"),
                               tempDir);
    }
    // Hidden files are listed too, so no exchange file of any name can escape the emptiness
    // checks.
    QStringList leftovers() const { return QDir(tempDir).entryList(QDir::Files | QDir::Hidden); }
    QStringList logLines() const {
        QFile file(log);
        // A missing log reads as no lines, as when the runner never started.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    QString tempDir;
    QString log;
};

TEST_F(BridgeTest, RunnerGetsItsArgumentsEnvironmentAndTheOpsFile) {
    const Reply reply = runFake("result", "[]");
    ASSERT_TRUE(std::holds_alternative<Results>(reply));
    const QStringList lines = logLines();
    // Seven lines: three arguments, the ops path, the result path, the locale, and a marker that
    // the ops file existed while the runner ran.
    ASSERT_EQ(lines.size(), 7) << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines.mid(0, 3), (QStringList{QStringLiteral("-l"), QStringLiteral("JavaScript"),
                                            QStringLiteral("/script/notes_ops.js")}));
    // Uppercase hexadecimal in 8-4-4-4-12 groups.
    static const QRegularExpression uuid(
        QStringLiteral("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}"));
    const QRegularExpressionMatch token = uuid.match(lines[3]);
    ASSERT_TRUE(token.hasMatch());
    // The same token names both exchange files, tying the ops and result files of one call
    // together.
    EXPECT_EQ(lines[3], tempDir + QStringLiteral("/ops-") + token.captured() + QStringLiteral(".json"));
    EXPECT_EQ(lines[4], tempDir + QStringLiteral("/result-") + token.captured() + QStringLiteral(".json"));
    EXPECT_EQ(lines[5], QStringLiteral("LANG=en_US.UTF-8"));
    EXPECT_EQ(lines[6], QStringLiteral("ops-present"));
    // Both exchange files are gone once the call returns.
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(BridgeTest, EachCallHasItsOwnToken) {
    runFake("result", "[]");
    const QString first = logLines().value(3);
    runFake("result", "[]");
    // A new token per call, so two calls never name the same exchange files.
    EXPECT_NE(logLines().value(3), first);
}

TEST_F(BridgeTest, OpsTravelAsGivenAndUtf8ResultsComeBackWhole) {
    const QByteArray ops = R"([{"op":"create","local":"A","html":"<div>Grüße 🐘</div>"},{"op":"list"}])";
    // Echo mode answers with the ops themselves, testing UTF-8 on the way out and back, including
    // a character outside the Basic Multilingual Plane.
    const Reply reply = runFake("echo", {}, ops);
    ASSERT_TRUE(std::holds_alternative<Results>(reply));
    const Results& results = std::get<Results>(reply);
    ASSERT_EQ(results.size(), 2);
    EXPECT_EQ(results[0].value(QStringLiteral("html")).toString(), QStringLiteral("<div>Grüße 🐘</div>"));
    EXPECT_EQ(results[1].value(QStringLiteral("op")).toString(), QStringLiteral("list"));
}

TEST_F(BridgeTest, StandardOutputAndErrorOfASuccessfulRunAreIgnored) {
    // Chatty mode writes to both streams yet still yields an empty result list.
    const Reply reply = runFake("chatty");
    ASSERT_TRUE(std::holds_alternative<Results>(reply));
    EXPECT_TRUE(std::get<Results>(reply).isEmpty());
}

TEST_F(BridgeTest, FailedExitsBecomeTheMessagesTheUserSees) {
    // Permission failures are recognised by -1743 anywhere in the text, even inside -17430, or by
    // "not allowed" or "not authorized" in any letter case.
    const QString permission = AppleNotes::kPermissionMessage;
    const struct {
        QByteArray standardError;
        QString message;
    } cases[] = {
        {"execution error: Not authorized to send Apple events to Notes. (-1743)", permission},
        {"error -17430 somewhere", permission},
        {"NOT ALLOWED", permission},
        {"this is Not Authorized here", permission},
        {"  \tNotes got confused\n\n", QStringLiteral("Apple Notes: Notes got confused")},
        {"", QStringLiteral("The notes service failed without saying why.")},
        // not UTF-8: the text counts as empty
        {"\\0377\\0376 -1743", QStringLiteral("The notes service failed without saying why.")},
        {"Fehler: Notizen nicht erreichbar ü",
         QStringLiteral("Apple Notes: Fehler: Notizen nicht erreichbar ü")},
    };
    for (const auto& c : cases) {
        const Reply reply = runFake("fail", c.standardError);
        ASSERT_TRUE(std::holds_alternative<ScriptError>(reply)) << c.standardError.toStdString();
        EXPECT_EQ(std::get<ScriptError>(reply).message, c.message) << c.standardError.toStdString();
        // A failed run leaves no exchange files behind either.
        EXPECT_TRUE(leftovers().isEmpty());
    }
}

// A runner gone wrong: a flood of output is read and dropped (only the start of standard error is
// kept for the message), and a crash says so in plain words instead of an empty message.
TEST_F(BridgeTest, AFloodingOrCrashingRunnerGivesAShortPlainMessage) {
    // Flood mode writes far more than is kept. The message starts with the kept standard error and
    // is bounded by kStandardErrorLimit plus 20 for the prefix.
    const Reply flooded = runFake("flood");
    ASSERT_TRUE(std::holds_alternative<ScriptError>(flooded));
    const QString message = std::get<ScriptError>(flooded).message;
    EXPECT_TRUE(message.startsWith(QStringLiteral("Apple Notes: eeee")));
    EXPECT_LE(message.size(), AppleNotes::kStandardErrorLimit + 20);

    // A crash gives the fixed kRunnerCrashed text instead of an empty message.
    const Reply crashed = runFake("crash");
    ASSERT_TRUE(std::holds_alternative<ScriptError>(crashed));
    EXPECT_EQ(std::get<ScriptError>(crashed).message, AppleNotes::kRunnerCrashed);
    EXPECT_TRUE(leftovers().isEmpty());
}

unsigned modeOf(const QString& path) {
    struct stat info {};
    // Only the permission bits are kept; a failed stat gives 0, which never equals 0700.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? unsigned(info.st_mode & 0777) : 0;
}

// The operations carry note texts: other users of the machine may not read them.
TEST_F(BridgeTest, ExchangeFilesAreReadableByTheUserAlone) {
    // The folder lies under XDG_RUNTIME_DIR and is open to its owner only.
    const QString folder = AppleNotes::exchangeFolder();
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_TRUE(folder.startsWith(qEnvironmentVariable("XDG_RUNTIME_DIR")));
    EXPECT_EQ(modeOf(folder), 0700U);
    // Perms mode reports, as octal text, the modes of the ops file and folder it found.
    qputenv("KELP_FAKE_MODE", "perms");
    const Reply reply = AppleNotes::run(QStringLiteral(KELP_FAKE_RUNNER), "[]",
                                        QStringLiteral("/script/notes_ops.js"), folder);
    ASSERT_TRUE(std::holds_alternative<Results>(reply)) << AppleNotes::failureMessage(reply).toStdString();
    const QJsonObject seen = std::get<Results>(reply).first();
    EXPECT_EQ(seen.value(QStringLiteral("ops")).toString(), QStringLiteral("600"));
    EXPECT_EQ(seen.value(QStringLiteral("folder")).toString(), QStringLiteral("700"));

    // A folder of that name made by someone else, or opened up, is not used as it is.
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    EXPECT_EQ(AppleNotes::exchangeFolder(), folder);
    EXPECT_EQ(modeOf(folder), 0700U);
}

TEST_F(BridgeTest, ResultFilesThatAreNotAnArrayOfObjectsAreRefused) {
    const QString unexpected = AppleNotes::kUnexpectedReply;
    const struct {
        QByteArray mode;
        QByteArray result;
        // The variant holds either the expected ScriptError message or the SystemError kind.
        std::variant<QString, SystemError::Kind> expected; // a ScriptError message, or a system failure
    } cases[] = {
        {"noresult", {}, unexpected},
        {"result", "{}", unexpected},
        {"result", "[1, {}]", unexpected},
        {"result", "[[]]", unexpected},
        {"result", "42", unexpected},
        {"result", "\"text\"", unexpected},
        {"result", "[{\"op\": \"list\", \"ok\": tru", SystemError::Kind::json},
        {"result", "", SystemError::Kind::json},
    };
    for (const auto& c : cases) {
        const Reply reply = runFake(c.mode, c.result);
        const std::string label = c.mode.toStdString() + " " + c.result.toStdString();
        if (const QString* message = std::get_if<QString>(&c.expected)) {
            ASSERT_TRUE(std::holds_alternative<ScriptError>(reply)) << label;
            EXPECT_EQ(std::get<ScriptError>(reply).message, *message) << label;
        } else {
            ASSERT_TRUE(std::holds_alternative<SystemError>(reply)) << label;
            EXPECT_EQ(std::get<SystemError>(reply).kind, std::get<SystemError::Kind>(c.expected)) << label;
            EXPECT_FALSE(std::get<SystemError>(reply).message.isEmpty());
        }
        // Every outcome, refused or failed, still removes the exchange files.
        EXPECT_TRUE(leftovers().isEmpty()) << label;
    }
}

TEST_F(BridgeTest, AnEmptyArrayIsAValidAnswer) {
    const Reply reply = runFake("result", "[]");
    ASSERT_TRUE(std::holds_alternative<Results>(reply));
    EXPECT_TRUE(std::get<Results>(reply).isEmpty());
}

TEST_F(BridgeTest, ARunnerThatCannotStartIsALaunchError) {
    // A nonexistent absolute path and a bare file name both fail to start and count as launch
    // errors.
    for (const QString& program :
         {tempDir + QStringLiteral("/no-such-runner"), QStringLiteral("fakerunner.sh")}) {
        const Reply reply = AppleNotes::run(program, "[]", QStringLiteral("/s.js"), tempDir);
        ASSERT_TRUE(std::holds_alternative<SystemError>(reply)) << program.toStdString();
        EXPECT_EQ(std::get<SystemError>(reply).kind, SystemError::Kind::launch);
        EXPECT_TRUE(leftovers().isEmpty());
    }
}

TEST_F(BridgeTest, AnUnwritableOpsFileStopsBeforeTheRunner) {
    // The exchange folder does not exist, so writing the ops file fails with a file error.
    const Reply reply = AppleNotes::run(QStringLiteral(KELP_FAKE_RUNNER), "[]", QStringLiteral("/s.js"),
                                        tempDir + QStringLiteral("/missing-folder"));
    ASSERT_TRUE(std::holds_alternative<SystemError>(reply));
    EXPECT_EQ(std::get<SystemError>(reply).kind, SystemError::Kind::file);
    // The runner writes the log as soon as it runs, so a missing log shows it was never started.
    EXPECT_FALSE(QFile::exists(log)) << "the runner must not have been started";
}

TEST(BridgeScript, TheBuiltInScriptIsTheShippedFile) {
    QFile shipped(QStringLiteral(KELP_NOTES_OPS_SOURCE));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    // Byte-for-byte equal to the source file at KELP_NOTES_OPS_SOURCE.
    EXPECT_EQ(AppleNotes::builtInScript().toUtf8(), shipped.readAll());
    // The script must define run(argv) as its entry point.
    EXPECT_TRUE(AppleNotes::builtInScript().contains(QStringLiteral("function run(argv)")));
}

TEST(BridgeScript, ScriptPathRestoresTheBuiltInText) {
    const QString folder = test::makeTempFolder(QStringLiteral("data"));
    const QString expected = folder + QStringLiteral("/notes_ops.js");
    const auto contents = [&] {
        QFile file(expected);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // A missing script is written out, and its path is returned.
    EXPECT_EQ(AppleNotes::scriptPath(folder), expected); // missing: written
    EXPECT_EQ(contents(), AppleNotes::builtInScript().toUtf8());
    // Both foreign text and a copy differing only by a trailing space are overwritten with the
    // built-in text.
    for (const QByteArray& edited : {QByteArray("run = 1"), AppleNotes::builtInScript().toUtf8() + ' '}) {
        QFile file(expected);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(edited);
        file.close();
        EXPECT_EQ(AppleNotes::scriptPath(folder), expected);
        EXPECT_EQ(contents(), AppleNotes::builtInScript().toUtf8());
    }
    // An unwritable place is not an error: the path comes back all the same.
    EXPECT_EQ(AppleNotes::scriptPath(folder + QStringLiteral("/nope")),
              folder + QStringLiteral("/nope/notes_ops.js"));
}

TEST(BridgeShow, ArgumentsAreFourScriptLinesWithTheQuotesRemoved) {
    // Four -e lines make up the script: tell Notes, show the note, bring Notes to the front, and
    // end the tell.
    const QStringList expected{QStringLiteral("-e"), QStringLiteral("tell application \"Notes\""),
                               QStringLiteral("-e"), QStringLiteral("show note id \"x-id/p12\""),
                               QStringLiteral("-e"), QStringLiteral("activate"),
                               QStringLiteral("-e"), QStringLiteral("end tell")};
    EXPECT_EQ(AppleNotes::showArguments(QStringLiteral("x-id/p12")), expected);
    // Double quotes are removed from the identifier, so a quoted identifier gives the same
    // arguments as a plain one.
    EXPECT_EQ(AppleNotes::showArguments(QStringLiteral("\"x-id\"/p\"12\"")), expected);
}

TEST(BridgeShow, TheNotesHostIsToldWhichNoteToShow) {
    const QString hostDir = qEnvironmentVariable("KELP_NOTES_HOST_DIR");
    // The identifier contains a quote that the host should receive stripped.
    AppleNotes::show(QStringLiteral(KELP_NOTES_HOST_PATH), QStringLiteral("kelp-notes-host://X/note/p\"7"));
    QProcess shown;
    const auto shownID = [&] {
        // The host's "shown" command prints the last identifier it was told to show.
        shown.start(QStringLiteral(KELP_NOTES_HOST_PATH), {QStringLiteral("shown")});
        shown.waitForFinished();
        return QString::fromUtf8(shown.readAllStandardOutput()).trimmed();
    };
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return shownID() == QStringLiteral("kelp-notes-host://X/note/p7"); }, 10000));
    EXPECT_FALSE(hostDir.isEmpty());
}

TEST(BridgeRunner, WithoutTheSystemRunnerTheNotesHostBesideKelpIsUsed) {
    // Skipped where the system script runner exists, since the fallback only applies without it.
    if (QFileInfo::exists(AppleNotes::defaultOSAScript()))
        GTEST_SKIP() << "this machine has the system script runner";
    EXPECT_EQ(AppleNotes::runnerProgram(),
              QCoreApplication::applicationDirPath() + QStringLiteral("/kelp-notes-host"));
}

// Whether a process still runs (a zombie waiting for its parent counts as gone).
bool isRunning(qint64 pid) {
    // A missing /proc entry means the process is gone.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    // The state letter follows ") ". The last ')' is used because the command name in parentheses
    // may itself contain one.
    const qsizetype close = line.lastIndexOf(')');
    return close >= 0 && line.size() > close + 2 && line[close + 2] != 'Z';
}

qint64 readPid(const QString& path) {
    QFile file(path);
    // 0 when the file is missing or empty, since toLongLong gives 0 for text it cannot read.
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
}

TEST_F(BridgeTest, TheAsyncRunnerAnswersOnTheCallersThread) {
    qputenv("KELP_FAKE_MODE", "result");
    qputenv("KELP_FAKE_TEXT", R"([{"op":"list","ok":true,"list":[]}])");
    NotesBridge bridge(QStringLiteral(KELP_FAKE_RUNNER));
    std::optional<Reply> reply;
    bool onCallerThread = false;
    // The callback records whether it ran on the thread of the application object.
    bridge.run("[{\"op\":\"list\"}]", QStringLiteral("/s.js"), tempDir, [&](Reply r) {
        onCallerThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        reply = std::move(r);
    });
    // run() returns before the callback, so nothing has been answered yet.
    EXPECT_FALSE(reply.has_value()) << "the call must not block its caller";
    // qWaitFor spins the event loop, which is what lets the answer be delivered.
    ASSERT_TRUE(QTest::qWaitFor([&] { return reply.has_value(); }, 20000));
    EXPECT_TRUE(onCallerThread);
    ASSERT_TRUE(std::holds_alternative<Results>(*reply));
    EXPECT_EQ(std::get<Results>(*reply).size(), 1);
}

TEST_F(BridgeTest, StoppingACallStopsTheRunnerAndWhatItStarted) {
    // Hang mode starts a child process, writes its pid to the log path plus ".child", and never
    // finishes.
    qputenv("KELP_FAKE_MODE", "hang");
    NotesBridge bridge(QStringLiteral(KELP_FAKE_RUNNER));
    std::optional<Reply> reply;
    bridge.run("[]", QStringLiteral("/s.js"), tempDir, [&](Reply r) { reply = std::move(r); });
    const QString childFile = log + QStringLiteral(".child");
    // Waits until the child has started, so stopping cannot happen before it exists.
    ASSERT_TRUE(QTest::qWaitFor([&] { return readPid(childFile) > 0; }, 20000));
    const qint64 grandchild = readPid(childFile);
    ASSERT_TRUE(isRunning(grandchild));
    // Stopping must reach the grandchild too, not only the runner it was started by.
    bridge.stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return reply.has_value(); }, 20000));
    // A stopped call still answers, with a script error.
    EXPECT_TRUE(std::holds_alternative<ScriptError>(*reply));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !isRunning(grandchild); }, 20000));
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(BridgeTest, DestroyingTheBridgeStopsItsCallWithoutAnswering) {
    qputenv("KELP_FAKE_MODE", "hang");
    bool answered = false;
    qint64 grandchild = 0;
    {
        NotesBridge bridge(QStringLiteral(KELP_FAKE_RUNNER));
        bridge.run("[]", QStringLiteral("/s.js"), tempDir, [&](Reply) { answered = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return readPid(log + QStringLiteral(".child")) > 0; }, 20000));
        grandchild = readPid(log + QStringLiteral(".child"));
    }
    // Any answer still queued would be delivered here; none may arrive after the bridge is gone.
    QCoreApplication::processEvents();
    EXPECT_FALSE(answered);
    // The grandchild is stopped as well, and no exchange files remain.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !isRunning(grandchild); }, 20000));
    EXPECT_TRUE(leftovers().isEmpty());
}

} // namespace
} // namespace kelp
