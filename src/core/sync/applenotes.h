#pragma once

#include "scripterror.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <variant>

namespace kelp {

// The only place that talks to the notes service: one call runs the automation script once over a
// batch of operations exchanged as JSON files. The runner is the platform's script runner where it
// exists, otherwise kelp-notes-host installed beside kelp.
namespace AppleNotes {

using Results = QList<QJsonObject>;

// A failure beneath the script: the ops file could not be written, the runner could not be started,
// or the result file is not JSON. `message` is the system's own description.
struct SystemError {
    enum class Kind { file, launch, json };
    Kind kind = Kind::file;
    QString message;

    bool operator==(const SystemError&) const = default;
};

// The answer to one call: the result records, or why there are none.
using Reply = std::variant<Results, ScriptError, SystemError>;
// The failure's user-facing description; empty for results.
QString failureMessage(const Reply& reply);

inline const QString kPermissionMessage =
    QStringLiteral("Allow Kelp to control Notes in System Settings › Privacy & Security › Automation.");
inline const QString kUnexpectedReply = QStringLiteral("Unexpected reply from Apple Notes");
inline const QString kUnreadableReply = QStringLiteral("The notes service gave an unreadable answer.");
inline const QString kRunnerCrashed =
    QStringLiteral("The notes service stopped unexpectedly. Kelp will try again.");
// The most of the runner's standard error kept for the message; the rest is read and dropped.
inline constexpr qsizetype kStandardErrorLimit = 4096;
// No time limit for a call.
inline constexpr int kNoTimeLimit = -1;
// The failure of a call that passed its time limit (the runner was stopped).
QString timeLimitMessage(int limitMs);

// The script runner: /usr/bin/osascript when present, else kelp-notes-host in the folder of the running
// executable. Always an absolute path.
QString runnerProgram();
QString defaultOSAScript();

// The automation script's text as built into Kelp.
const QString& builtInScript();
// "notes_ops.js" in the data folder, rewritten first (atomically) unless it holds exactly the built-in
// text. A failed write is ignored: the run that follows reports what matters.
QString scriptPath(const QString& dataFolder);

// A folder only this user can enter, for the exchange files: under the runtime directory where there
// is one, else in the temporary directory. Empty when no such folder can be made.
QString exchangeFolder();

// One call, blocking: writes the ops file, runs `program` over it and reads the result file. Both
// exchange files (named with a fresh UUID in `tempDir`, readable by this user only) are gone when it
// returns. `started` is told the runner's process id (also its process group) while it runs, and 0
// when it has ended. A runner still running after `timeLimitMs` is stopped with its process group.
// Never call it on the GUI thread: NotesBridge runs it on a worker.
Reply run(const QString& program, const QByteArray& opsJSON, const QString& scriptPath,
          const QString& tempDir, const std::function<void(qint64 pid)>& started = {},
          int timeLimitMs = kNoTimeLimit);

// The runner's arguments for one call, and the environment change it gets.
QStringList runArguments(const QString& scriptPath, const QString& opsFile, const QString& resultFile);
// Maps a non-zero exit's standard error to the error the user sees.
ScriptError errorForFailedExit(const QByteArray& standardError);

// Brings the notes application forward with the note shown. Does not wait and reports nothing.
void show(const QString& id);
void show(const QString& program, const QString& id);
// The eight runner arguments of `show`: four -e lines, the identifier stripped of double quotes.
QStringList showArguments(const QString& id);

} // namespace AppleNotes
} // namespace kelp
