/*
 * Runs the notes automation script as a child process for one batch and turns the outcome into a
 * Reply. run writes the ops JSON to a file named with a fresh token in a private exchange folder.
 * It starts the runner with the script and both file paths, drains standard error while it waits,
 * and stops the runner's process group once the time limit passes. It then reads the result file
 * as an array of objects. ExchangeFiles removes both files on every return after the ops file is
 * committed, and scriptPath, runnerProgram and exchangeFolder supply what run is given.
 */
#include "applenotes.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QProcess>
#include <QSaveFile>
#include <QStringDecoder>
#include <QUuid>

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

namespace kelp {
namespace {

// Removes the exchange files on every way out of a call, whatever happened; a file that was never
// written is no error.
class ExchangeFiles {
public:
    ExchangeFiles(QString ops, QString result) : m_ops(std::move(ops)), m_result(std::move(result)) {}
    ~ExchangeFiles() {
        QFile::remove(m_ops);
        QFile::remove(m_result);
    }
    ExchangeFiles(const ExchangeFiles&) = delete;
    ExchangeFiles& operator=(const ExchangeFiles&) = delete;

private:
    QString m_ops;
    QString m_result;
};

QString executableFolder() {
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // With no application object the folder comes from the /proc/self/exe link with its last
    // segment cut: "/opt/kelp/bin/kelp" gives "/opt/kelp/bin"; where the link cannot be resolved
    // the path is empty.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2);
}

// True when `data` is JSON at all: Qt's document parser refuses a bare number or string at the top,
// which is still well-formed JSON and so an unexpected reply rather than a parse error.
bool isScalarJSON(const QByteArray& data) {
    QJsonParseError error{};
    // The brackets turn a bare scalar into an array the parser accepts: "42" becomes "[42]" with
    // one element, while "1,2" becomes a two-element array and does not count as a scalar.
    const QJsonDocument wrapped = QJsonDocument::fromJson('[' + data + ']', &error);
    return error.error == QJsonParseError::NoError && wrapped.array().size() == 1;
}

AppleNotes::Reply readResult(const QString& resultFile) {
    QFile file(resultFile);
    if (!file.open(QIODevice::ReadOnly))
        return ScriptError{AppleNotes::kUnexpectedReply};
    const QByteArray data = file.readAll();
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError) {
        if (isScalarJSON(data))
            return ScriptError{AppleNotes::kUnexpectedReply};
        // The parser's own words ("illegal value") tell a person nothing.
        return AppleNotes::SystemError{AppleNotes::SystemError::Kind::json, AppleNotes::kUnreadableReply};
    }
    // A top-level object is well-formed but is not the expected array of records.
    if (!document.isArray())
        return ScriptError{AppleNotes::kUnexpectedReply};
    const QJsonArray array = document.array();
    AppleNotes::Results results;
    results.reserve(array.size());
    // One element that is not an object fails the whole reply; partial results are never returned.
    for (const QJsonValue& value : array) {
        if (!value.isObject())
            return ScriptError{AppleNotes::kUnexpectedReply};
        results.append(value.toObject());
    }
    return results;
}

void keepStart(QByteArray& kept, const QByteArray& more) {
    // Room left under kStandardErrorLimit: with 4090 bytes kept and 10 more arriving, only 6 are
    // taken.
    const qsizetype room = AppleNotes::kStandardErrorLimit - kept.size();
    if (room <= 0 || more.isEmpty())
        return;
    kept += more.left(room);
    if (more.size() > room) {
        // Cut at a character boundary, so the start still reads as text.
        while (!kept.isEmpty() && (uchar(kept.back()) & 0xC0) == 0x80)
            kept.chop(1);
        if (!kept.isEmpty() && uchar(kept.back()) >= 0xC0)
            kept.chop(1);
    }
}

} // namespace

QString AppleNotes::failureMessage(const Reply& reply) {
    if (const auto* script = std::get_if<ScriptError>(&reply))
        return script->message;
    if (const auto* system = std::get_if<SystemError>(&reply))
        return system->message;
    // A Results reply carries no failure, so the message is empty.
    return {};
}

QString AppleNotes::defaultOSAScript() {
    return QStringLiteral("/usr/bin/osascript");
}

QString AppleNotes::runnerProgram() {
    const QFileInfo osascript(defaultOSAScript());
    // osascript is used only when it is an executable regular file; whether kelp-notes-host exists
    // is only found when run fails to start it.
    if (osascript.isFile() && osascript.isExecutable())
        return osascript.filePath();
    return executableFolder() + QStringLiteral("/kelp-notes-host");
}

QString AppleNotes::scriptPath(const QString& dataFolder) {
    const QString path = QDir(dataFolder).filePath(QStringLiteral("notes_ops.js"));
    const QByteArray wanted = builtInScript().toUtf8();
    QFile current(path);
    // A file already holding exactly the built-in bytes is left untouched.
    if (current.open(QIODevice::ReadOnly) && current.readAll() == wanted)
        return path;
    // The read handle is closed before QSaveFile replaces the file at the same path.
    current.close();
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(wanted);
        // commit renames the finished file into place; a failure is ignored and the path is
        // returned all the same.
        file.commit();
    }
    return path;
}

QStringList AppleNotes::runArguments(const QString& scriptPath, const QString& opsFile,
                                     const QString& resultFile) {
    return {QStringLiteral("-l"), QStringLiteral("JavaScript"), scriptPath, opsFile, resultFile};
}

ScriptError AppleNotes::errorForFailedExit(const QByteArray& standardError) {
    // Bytes that are not valid UTF-8 clear the whole text, so such output falls through to the
    // generic message.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(standardError);
    if (decoder.hasError())
        text.clear();
    // The permission checks run on the untrimmed text and win over any other content.
    if (text.contains(u"-1743") || text.contains(u"not authorized", Qt::CaseInsensitive) ||
        text.contains(u"not allowed", Qt::CaseInsensitive))
        return {kPermissionMessage};
    text = text.trimmed();
    if (text.isEmpty())
        return {
            QCoreApplication::translate("kelp::AppleNotes", "The notes service failed without saying why.")};
    return {QStringLiteral("Apple Notes: ") + text};
}

QString AppleNotes::timeLimitMessage(int limitMs) {
    return QCoreApplication::translate("kelp::AppleNotes",
                                       "The notes service did not answer within %1 seconds. "
                                       "Kelp stopped it and will try again.")
        .arg((limitMs + 999) / 1000);
}

QString AppleNotes::exchangeFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString base = !runtime.isEmpty() && QFileInfo(runtime).isDir() ? runtime : QDir::tempPath();
    const QString folder = base + QStringLiteral("/kelp-sync-") + QString::number(::getuid());
    const QByteArray path = QFile::encodeName(folder);
    ::mkdir(path.constData(), 0700);
    struct stat info {};
    // Someone else's folder, or a link planted in a shared directory, is never used.
    if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        return {};
    // A looser mode is tightened; if chmod fails the folder is refused.
    if ((info.st_mode & 0777) != 0700 && ::chmod(path.constData(), 0700) != 0)
        return {};
    return folder;
}

AppleNotes::Reply AppleNotes::run(const QString& program, const QByteArray& opsJSON,
                                  const QString& scriptPath, const QString& tempDir,
                                  const std::function<void(qint64 pid)>& started, int timeLimitMs) {
    // An empty tempDir is what exchangeFolder returns on failure; nothing is written then.
    if (tempDir.isEmpty())
        return SystemError{SystemError::Kind::file,
                           QCoreApplication::translate(
                               "kelp::AppleNotes", "Kelp found no private folder for talking to the notes "
                                                   "service.")};
    // The token keeps the names of concurrent or overlapping calls apart in the shared exchange
    // folder.
    const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    const QDir folder(tempDir);
    const QString opsFile = folder.filePath(QStringLiteral("ops-") + token + QStringLiteral(".json"));
    const QString resultFile = folder.filePath(QStringLiteral("result-") + token + QStringLiteral(".json"));

    // Written whole or not at all, so a failed write leaves no partial file behind.
    QSaveFile ops(opsFile);
    // Permissions are set on the temporary file before commit, so the renamed file is owner
    // read/write from the start.
    if (!ops.open(QIODevice::WriteOnly) ||
        !ops.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        ops.write(opsJSON) != opsJSON.size() || !ops.commit())
        return SystemError{SystemError::Kind::file, ops.errorString()};
    // Made only once the ops file exists; every return below removes both files, including the
    // check on the program path.
    const ExchangeFiles cleanup(opsFile, resultFile);

    if (!QFileInfo(program).isAbsolute())
        return SystemError{SystemError::Kind::launch,
                           QStringLiteral("The script runner path is not absolute")};
    QProcess process;
    process.setProgram(program);
    process.setArguments(runArguments(scriptPath, opsFile, resultFile));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A fixed UTF-8 locale for the runner, matching the UTF-8 decoding and English phrases that
    // errorForFailedExit looks for.
    environment.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
    process.setProcessEnvironment(environment);
    process.setStandardInputFile(QProcess::nullDevice());
    // The script's return value carries nothing, and a runner gone wrong may print without end.
    process.setStandardOutputFile(QProcess::nullDevice());
    // Its own process group: stopping a call then stops whatever the runner started as well.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
    process.start();
    // -1 waits for the start without a time limit.
    if (!process.waitForStarted(-1))
        return SystemError{SystemError::Kind::launch, process.errorString()};
    const qint64 pid = process.processId();
    if (started)
        started(pid);
    QElapsedTimer clock;
    clock.start();
    QByteArray standardError;
    bool timedOut = false;
    // Standard error is drained as it comes so the runner never stalls on a full pipe; only its start
    // is kept.
    while (!process.waitForFinished(100)) {
        if (process.state() == QProcess::NotRunning)
            break;
        keepStart(standardError, process.readAllStandardError());
        // A negative limit, kNoTimeLimit, never times out.
        if (timeLimitMs >= 0 && clock.elapsed() > timeLimitMs) {
            timedOut = true;
            ::kill(-pid_t(pid), SIGKILL);
            // Waits for the killed process to be reaped before its exit is read.
            process.waitForFinished(-1);
            break;
        }
    }
    // Catches whatever the runner wrote between the last poll and its exit.
    keepStart(standardError, process.readAllStandardError());
    // The pid is cleared before any reply is returned, so a later stop never signals a group that
    // has ended.
    if (started)
        started(0);
    if (timedOut)
        return ScriptError{timeLimitMessage(timeLimitMs)};
    // A runner killed by NotesBridge::stop ends abnormally and reports kRunnerCrashed.
    if (process.exitStatus() != QProcess::NormalExit)
        return ScriptError{kRunnerCrashed};
    if (process.exitCode() != 0)
        return errorForFailedExit(standardError);
    return readResult(resultFile);
}

QStringList AppleNotes::showArguments(const QString& id) {
    QString cleaned = id;
    // Removing double quotes keeps the identifier from ending the quoted literal in the script
    // line.
    cleaned.remove(u'"');
    return {QStringLiteral("-e"), QStringLiteral("tell application \"Notes\""),
            QStringLiteral("-e"), QStringLiteral("show note id \"") + cleaned + u'"',
            QStringLiteral("-e"), QStringLiteral("activate"),
            QStringLiteral("-e"), QStringLiteral("end tell")};
}

void AppleNotes::show(const QString& program, const QString& id) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(showArguments(id));
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // Detached with no wait, no check of the start and none of the environment changes that run
    // makes.
    process.startDetached();
}

void AppleNotes::show(const QString& id) {
    show(runnerProgram(), id);
}

} // namespace kelp
