/*
 * Dispatches the kelp-notes-host command line. It handles a version or help request, the -l batch
 * form that answers as the system script runner would, the -e form that records a show-note
 * request, and subcommands that edit the host store directly. Each form opens HostStore on the
 * default folder, and subcommands that change notes wrap the change in store.transaction. Errors
 * travel as exceptions that runCommand catches: UsageError exits 2 with the usage text, while
 * HostError and SQLiteError exit 1. The batch form consults a HostFault taken from the store both
 * before and after HostService executes the operations.
 */
#include "hostcommands.h"

#include "hostfault.h"
#include "hostservice.h"
#include "htmlrender.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QRegularExpression>
#include <QSaveFile>
#include <QThread>

namespace kelp::host {
namespace {

// Printed on help, on an empty command line, and after every usage error.
const QString kUsage = QStringLiteral(
    "usage:\n"
    "  kelp-notes-host --help | --version\n"
    "  kelp-notes-host -l JavaScript <script> <ops.json> <result.json>   answer a batch as the script does\n"
    "  kelp-notes-host -e <line> [-e <line> ...]                          accept a show-note script\n"
    "  kelp-notes-host list [--all]                 notes outside Recently Deleted (--all: every note)\n"
    "  kelp-notes-host show <id>                    a note's HTML body\n"
    "  kelp-notes-host add [--folder F] [--account A] [--html] <text>\n"
    "  kelp-notes-host edit <id> [--html] <text>\n"
    "  kelp-notes-host delete <id>                  move to Recently Deleted (remove when already there)\n"
    "  kelp-notes-host lock <id> [--off]            password-protect a note, or stop\n"
    "  kelp-notes-host attach <id> [count]          add attachments (default 1)\n"
    "  kelp-notes-host folder <name> [--account A]  make an empty folder\n"
    "  kelp-notes-host fail-next exit <message> | malformed | no-result | not-array | hang [--work]\n"
    "                                               the next batch (--work: the next without a listing)\n"
    "                                               fails that way, applying nothing\n"
    "  kelp-notes-host fail-next lose-reply [--work]  the next batch is applied, but no result is written\n"
    "  kelp-notes-host fail-next partial-list <n> | empty-list\n"
    "                                               the next listing holds only its first n notes, or none\n"
    "  kelp-notes-host fail-next delete-error       every deletion of the next batch with one fails\n"
    "  kelp-notes-host --render on|off              hand bodies back re-rendered, as a rich-text editor "
    "would\n"
    "  kelp-notes-host shown                        the identifier of the last note asked to be shown\n"
    "The store lives in $KELP_NOTES_HOST_DIR, else in the XDG data folder kelp-notes-host/.\n");

// Thrown for bad arguments; runCommand turns it into exit status 2.
struct UsageError {
    QString message;
};

// Options of the form --name value (or bare --flag) pulled out of the arguments.
class Options {
public:
    // An argument starting with "--" and longer than two characters is an option, and one listed
    // in valued takes the next argument as its value. Anything else, including "--" alone or "-x",
    // is positional. For example, ["--folder", "Work", "Elsewhere"] gives folder=Work and the
    // positional "Elsewhere". A repeated valued option keeps its last value.
    Options(QStringList arguments, const QStringList& valued) {
        for (qsizetype i = 0; i < arguments.size(); ++i) {
            const QString& a = arguments[i];
            if (a.startsWith(QStringLiteral("--")) && a.size() > 2) {
                if (valued.contains(a)) {
                    // A valued option at the very end has no value to take.
                    if (i + 1 >= arguments.size())
                        throw UsageError{a + QStringLiteral(" needs a value")};
                    m_values.insert(a, arguments[++i]);
                } else {
                    m_flags.append(a);
                }
            } else {
                m_positional.append(a);
            }
        }
    }
    // An absent option gives an empty string, which add and folder pass on to the store unchanged.
    QString value(const QString& name) const { return m_values.value(name); }
    bool flag(const QString& name) const { return m_flags.contains(name); }
    QString positional(qsizetype i) const {
        if (i >= m_positional.size())
            throw UsageError{QStringLiteral("missing argument")};
        return m_positional[i];
    }
    qsizetype count() const { return m_positional.size(); }

private:
    QHash<QString, QString> m_values;
    QStringList m_flags;
    QStringList m_positional;
};

// QSaveFile writes to a temporary file and commit() puts it in place, so a reader never sees a
// partial result. The function returns false if the open, the full write or the commit fails.
bool writeAtomically(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// The script runner's form: everything the bridge may meet, from a good answer to each failure.
int runBatch(const QStringList& args, QTextStream& err) {
    // args[0] is "-l", so exactly five arguments are needed.
    if (args.size() != 5 || args[1] != QStringLiteral("JavaScript"))
        throw UsageError{QStringLiteral("expected -l JavaScript <script> <ops.json> <result.json>")};
    const QString& script = args[2];
    const QString& opsPath = args[3];
    const QString& resultPath = args[4];
    // Only checks that the script is a file; its content is never read.
    if (!QFileInfo(script).isFile()) {
        err << script << ": No such file or directory\n";
        return 1;
    }
    QFile opsFile(opsPath);
    if (!opsFile.open(QIODevice::ReadOnly)) {
        err << "execution error: Error: Cannot read the operations file " << opsPath << '\n';
        return 1;
    }
    QJsonParseError parseError{};
    const QJsonDocument ops = QJsonDocument::fromJson(opsFile.readAll(), &parseError);
    // A parse error and a non-array document get the same message and status 1.
    if (parseError.error != QJsonParseError::NoError || !ops.isArray()) {
        err << "execution error: Error: The operations file does not hold a list of operations\n";
        return 1;
    }

    HostStore store(HostStore::defaultFolder());
    // Takes the fault for this batch. It sees the operations, so a fault armed with --work can
    // wait for a batch that has no listing.
    const HostFault fault = HostFault::take(store, ops.array());
    switch (fault.kind) {
    case HostFault::Kind::exit:
        err << fault.message << '\n';
        return 1;
    case HostFault::Kind::malformed:
        // Truncated JSON with status 0, so the bridge fails while parsing the reply.
        writeAtomically(resultPath, QByteArrayLiteral("[{\"op\": \"list\", \"ok\": tru"));
        return 0;
    case HostFault::Kind::notArray:
        // A JSON object where a list of results is expected.
        writeAtomically(resultPath, QByteArrayLiteral("{}"));
        return 0;
    case HostFault::Kind::hang:
        // As a service that stopped answering: only being killed ends it.
        QThread::sleep(24 * 3600);
        return 1;
    default:
        // For any other kind, a fault that doesn't apply ends the run with status 0, executing
        // nothing and writing no result file.
        if (!fault.applies())
            return 0;
    }

    HostService service(store);
    // Under deleteError every delete in this batch is refused, while the other operations still
    // run.
    service.setRefuseDeletes(fault.kind == HostFault::Kind::deleteError);
    QJsonArray results = service.execute(ops.array());
    // Lets the fault rewrite the results, such as cutting a listing down, before anything is
    // written.
    fault.shape(results);
    // Checked after execute, so the changes are kept while the reply is dropped.
    if (fault.kind == HostFault::Kind::loseReply)
        return 0; // applied, but the answer never arrives
    if (!writeAtomically(resultPath, QJsonDocument(results).toJson(QJsonDocument::Compact))) {
        err << "execution error: Error: Cannot write the result file " << resultPath << '\n';
        return 1;
    }
    return 0;
}

// The show-note form: tell application "Notes" / show note id "…" / activate / end tell.
int runLines(const QStringList& args) {
    QStringList lines;
    // Reads "-e" and line pairs; a lone trailing argument is skipped because the loop needs i + 1.
    // For example, ["-e", "a", "-e"] gives the lines ["a"].
    for (qsizetype i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] != QStringLiteral("-e"))
            throw UsageError{QStringLiteral("expected -e <line> pairs")};
        lines.append(args[i + 1]);
    }
    // The line must match as a whole. Its quoted identifier is saved as the "shown" setting, which
    // the shown subcommand prints, and with several matches the last one stays.
    static const QRegularExpression showNote(QStringLiteral("^show note id \"([^\"]*)\"$"));
    for (const QString& line : lines) {
        const QRegularExpressionMatch m = showNote.match(line);
        if (m.hasMatch()) {
            HostStore store(HostStore::defaultFolder());
            store.setSetting(QStringLiteral("shown"), m.captured(1));
        }
    }
    return 0;
}

QString bodyFrom(const Options& options, qsizetype index) {
    const QString text = options.positional(index);
    // With --html the text is stored as given; otherwise plain text is converted to HTML.
    return options.flag(QStringLiteral("--html")) ? text : HtmlRender::fromPlainText(text);
}

int runSubcommand(const QString& command, const QStringList& rest, QTextStream& out, QTextStream& err) {
    // Only --folder and --account take values; every other option is a flag.
    const Options options(rest, {QStringLiteral("--folder"), QStringLiteral("--account")});
    HostStore store(HostStore::defaultFolder());
    if (command == QStringLiteral("list")) {
        const bool all = options.flag(QStringLiteral("--all"));
        for (const HostNote& note : store.notes()) {
            if (note.inRecentlyDeleted() && !all)
                continue;
            QStringList flags;
            if (note.locked)
                flags.append(QStringLiteral("locked"));
            if (note.attachments > 0)
                flags.append(QStringLiteral("attachments=") + QString::number(note.attachments));
            // The title is the first line of the body's plain text, or "(locked)" so a locked
            // note's text isn't shown.
            const QString title = note.locked ? QStringLiteral("(locked)")
                                              : HtmlRender::plainText(note.body).section(u'\n', 0, 0);
            // The modified time is cut to a whole number by the qint64 cast.
            out << note.id << '\t' << note.account << '/' << note.folder << '\t' << qint64(note.modified)
                << '\t' << (flags.isEmpty() ? QStringLiteral("-") : flags.join(u',')) << '\t' << title
                << '\n';
        }
        return 0;
    }
    if (command == QStringLiteral("show")) {
        const std::optional<HostNote> note = store.note(options.positional(0));
        if (!note) {
            err << "no note " << options.positional(0) << '\n';
            return 1;
        }
        out << note->body << '\n';
        return 0;
    }
    if (command == QStringLiteral("add")) {
        const QString body = bodyFrom(options, 0);
        // Prints the identifier that add returns through the transaction.
        out << store.transaction([&] {
            return store.add(body, options.value(QStringLiteral("--folder")),
                             options.value(QStringLiteral("--account")));
        }) << '\n';
        return 0;
    }
    if (command == QStringLiteral("folder")) {
        store.transaction(
            [&] { store.ensureFolder(options.positional(0), options.value(QStringLiteral("--account"))); });
        return 0;
    }
    if (command == QStringLiteral("edit")) {
        // Edit takes the identifier first and the text second.
        const QString body = bodyFrom(options, 1);
        store.transaction([&] { store.setBody(options.positional(0), body); });
        return 0;
    }
    if (command == QStringLiteral("delete")) {
        store.transaction([&] { store.remove(options.positional(0)); });
        return 0;
    }
    if (command == QStringLiteral("lock")) {
        store.transaction(
            [&] { store.setLocked(options.positional(0), !options.flag(QStringLiteral("--off"))); });
        return 0;
    }
    if (command == QStringLiteral("attach")) {
        // The count defaults to 1; a count that isn't a number converts to 0.
        const int count = options.count() > 1 ? options.positional(1).toInt() : 1;
        store.transaction([&] { store.addAttachments(options.positional(0), count); });
        return 0;
    }
    if (command == QStringLiteral("fail-next")) {
        try {
            // HostFault parses the raw words itself. Its HostError is rethrown as a usage error so
            // a bad fault request exits 2.
            HostFault::arm(store, rest);
        } catch (const HostError& e) {
            throw UsageError{e.message};
        }
        return 0;
    }
    // Reaches here as a command name because only -l, -e, help and version are handled earlier.
    if (command == QStringLiteral("--render")) {
        const QString mode = options.positional(0);
        if (mode != QStringLiteral("on") && mode != QStringLiteral("off"))
            throw UsageError{QStringLiteral("--render takes on or off")};
        store.setSetting(QStringLiteral("render"), mode);
        return 0;
    }
    if (command == QStringLiteral("shown")) {
        out << store.setting(QStringLiteral("shown")) << '\n';
        return 0;
    }
    throw UsageError{QStringLiteral("unknown command ") + command};
}

} // namespace

int runCommand(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    try {
        // Version is answered only when it is the sole argument.
        if (arguments.size() == 1 &&
            (arguments.first() == QStringLiteral("--version") || arguments.first() == QStringLiteral("-v"))) {
            out << "kelp-notes-host " << QCoreApplication::applicationVersion() << '\n';
            return 0;
        }
        // With no arguments the usage goes to stderr with status 2; an explicit help request goes
        // to stdout with status 0.
        if (arguments.isEmpty() || arguments.first() == QStringLiteral("help") ||
            arguments.first() == QStringLiteral("--help") || arguments.first() == QStringLiteral("-h")) {
            (arguments.isEmpty() ? err : out) << kUsage;
            return arguments.isEmpty() ? 2 : 0;
        }
        if (arguments.first() == QStringLiteral("-l"))
            return runBatch(arguments, err);
        if (arguments.first() == QStringLiteral("-e"))
            return runLines(arguments);
        return runSubcommand(arguments.first(), arguments.mid(1), out, err);
    } catch (const UsageError& e) {
        err << "kelp-notes-host: " << e.message << '\n' << kUsage;
        return 2;
    } catch (const HostError& e) {
        err << "kelp-notes-host: " << e.message << '\n';
        return 1;
    } catch (const SQLiteError& e) {
        err << "kelp-notes-host: " << e.message << '\n';
        return 1;
    }
}

} // namespace kelp::host
