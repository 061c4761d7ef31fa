#include "applenotes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QProcess>
#include <QSaveFile>
#include <QStringDecoder>
#include <QUuid>

#include <unistd.h>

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
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2);
}

// True when `data` is JSON at all: Qt's document parser refuses a bare number or string at the top,
// which is still well-formed JSON and so an unexpected reply rather than a parse error.
bool isScalarJSON(const QByteArray& data) {
    QJsonParseError error{};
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
        return AppleNotes::SystemError{AppleNotes::SystemError::Kind::json, error.errorString()};
    }
    if (!document.isArray())
        return ScriptError{AppleNotes::kUnexpectedReply};
    const QJsonArray array = document.array();
    AppleNotes::Results results;
    results.reserve(array.size());
    for (const QJsonValue& value : array) {
        if (!value.isObject())
            return ScriptError{AppleNotes::kUnexpectedReply};
        results.append(value.toObject());
    }
    return results;
}

} // namespace

QString AppleNotes::failureMessage(const Reply& reply) {
    if (const auto* script = std::get_if<ScriptError>(&reply))
        return script->message;
    if (const auto* system = std::get_if<SystemError>(&reply))
        return system->message;
    return {};
}

QString AppleNotes::defaultOSAScript() {
    return QStringLiteral("/usr/bin/osascript");
}

QString AppleNotes::runnerProgram() {
    const QFileInfo osascript(defaultOSAScript());
    if (osascript.isFile() && osascript.isExecutable())
        return osascript.filePath();
    return executableFolder() + QStringLiteral("/kelp-notes-host");
}

QString AppleNotes::scriptPath(const QString& dataFolder) {
    const QString path = QDir(dataFolder).filePath(QStringLiteral("notes_ops.js"));
    const QByteArray wanted = builtInScript().toUtf8();
    QFile current(path);
    if (current.open(QIODevice::ReadOnly) && current.readAll() == wanted)
        return path;
    current.close();
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(wanted);
        file.commit();
    }
    return path;
}

QStringList AppleNotes::runArguments(const QString& scriptPath, const QString& opsFile,
                                     const QString& resultFile) {
    return {QStringLiteral("-l"), QStringLiteral("JavaScript"), scriptPath, opsFile, resultFile};
}

ScriptError AppleNotes::errorForFailedExit(const QByteArray& standardError) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(standardError);
    if (decoder.hasError())
        text.clear();
    if (text.contains(u"-1743") || text.contains(u"not authorized", Qt::CaseInsensitive) ||
        text.contains(u"not allowed", Qt::CaseInsensitive))
        return {kPermissionMessage};
    return {QStringLiteral("Apple Notes: ") + text.trimmed()};
}

AppleNotes::Reply AppleNotes::run(const QString& program, const QByteArray& opsJSON,
                                  const QString& scriptPath, const QString& tempDir,
                                  const std::function<void(qint64 pid)>& started) {
    const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    const QDir folder(tempDir);
    const QString opsFile = folder.filePath(QStringLiteral("ops-") + token + QStringLiteral(".json"));
    const QString resultFile = folder.filePath(QStringLiteral("result-") + token + QStringLiteral(".json"));

    // Written whole or not at all, so a failed write leaves no partial file behind.
    QSaveFile ops(opsFile);
    if (!ops.open(QIODevice::WriteOnly) || ops.write(opsJSON) != opsJSON.size() || !ops.commit())
        return SystemError{SystemError::Kind::file, ops.errorString()};
    const ExchangeFiles cleanup(opsFile, resultFile);

    if (!QFileInfo(program).isAbsolute())
        return SystemError{SystemError::Kind::launch,
                           QStringLiteral("The script runner path is not absolute")};
    QProcess process;
    process.setProgram(program);
    process.setArguments(runArguments(scriptPath, opsFile, resultFile));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
    process.setProcessEnvironment(environment);
    process.setStandardInputFile(QProcess::nullDevice());
    // Its own process group: stopping a call then stops whatever the runner started as well.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
    process.start();
    if (!process.waitForStarted(-1))
        return SystemError{SystemError::Kind::launch, process.errorString()};
    if (started)
        started(process.processId());
    process.waitForFinished(-1);
    if (started)
        started(0);
    // QProcess drains both pipes while waiting, so neither can fill up and stall the runner.
    process.readAllStandardOutput(); // the script's return value carries nothing
    const QByteArray standardError = process.readAllStandardError();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return errorForFailedExit(standardError);
    return readResult(resultFile);
}

QStringList AppleNotes::showArguments(const QString& id) {
    QString cleaned = id;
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
    process.startDetached();
}

void AppleNotes::show(const QString& id) {
    show(runnerProgram(), id);
}

} // namespace kelp
