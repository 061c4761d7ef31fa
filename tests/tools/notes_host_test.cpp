// kelp-notes-host as a program: its subcommands, and the batch form answering the bridge exactly as
// the automation script must, including every failure it can be told to produce.
#include "hoststore.h"
#include "htmlrender.h"
#include "sync/applenotes.h"
#include "testenvironment.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include <gtest/gtest.h>

namespace kelp {
namespace {

using AppleNotes::Reply;
using AppleNotes::Results;

// The exit code and captured output of one run of the host program. The status stays -1 until a
// run fills it.
struct Outcome {
    int status = -1;
    QString out;
    QString err;
};

class NotesHostTest : public ::testing::Test {
protected:
    // Each test gets its own host store folder, exchange folder and copy of the built-in script.
    void SetUp() override {
        hostDir = test::makeTempFolder(QStringLiteral("host"));
        // Child processes started by QProcess inherit this variable, so the host program uses this
        // test's store.
        qputenv("KELP_NOTES_HOST_DIR", hostDir.toUtf8());
        tempDir = test::makeTempFolder(QStringLiteral("exchange"));
        // The batch form of the host only checks that this path is a file, so any readable copy of
        // the script is enough.
        script = test::makeTempFolder(QStringLiteral("data")) + QStringLiteral("/notes_ops.js");
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(AppleNotes::builtInScript().toUtf8());
    }

    static Outcome host(const QStringList& arguments) {
        QProcess process;
        process.start(QStringLiteral(KELP_NOTES_HOST_PATH), arguments);
        // Waits up to 30 s. A run that doesn't finish in that time fails the expectation but still
        // returns its partial output.
        EXPECT_TRUE(process.waitForFinished(30000));
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }
    // Returns stdout trimmed, which for add is the new note's identifier.
    static QString add(const QString& text, const QStringList& options = {}) {
        const Outcome o = host(QStringList{QStringLiteral("add")} + options + QStringList{text});
        EXPECT_EQ(o.status, 0) << o.err.toStdString();
        return o.out.trimmed();
    }
    static void must(const QStringList& arguments) {
        const Outcome o = host(arguments);
        // ASSERT_EQ inside this helper ends only the helper; the calling test goes on.
        ASSERT_EQ(o.status, 0) << arguments.join(u' ').toStdString() << ": " << o.err.toStdString();
    }
    // Sends the operations through AppleNotes::run, the same bridge the application uses, with the
    // exchange folder in tempDir. There is no time limit unless one is given.
    Reply batch(const QJsonArray& ops, int timeLimitMs = AppleNotes::kNoTimeLimit) const {
        return AppleNotes::run(QStringLiteral(KELP_NOTES_HOST_PATH),
                               QJsonDocument(ops).toJson(QJsonDocument::Compact), script, tempDir, {},
                               timeLimitMs);
    }
    // On a failure it records the bridge's message and returns empty Results, so later value()
    // lookups yield empty objects.
    Results results(const QJsonArray& ops) const {
        const Reply reply = batch(ops);
        EXPECT_TRUE(std::holds_alternative<Results>(reply))
            << AppleNotes::failureMessage(reply).toStdString();
        return std::holds_alternative<Results>(reply) ? std::get<Results>(reply) : Results{};
    }
    static QJsonObject op(std::initializer_list<std::pair<QString, QJsonValue>> fields) {
        return QJsonObject(fields);
    }

    QString hostDir;
    QString tempDir;
    QString script;
};

// value(i) gives an empty object when i is out of range, so a missing result reads as an empty
// list.
QJsonArray listOf(const Results& results, qsizetype i) {
    return results.value(i).value(QStringLiteral("list")).toArray();
}

// Each listing entry is an array whose first element is the note's identifier.
QStringList idsOf(const QJsonArray& pairs) {
    QStringList ids;
    for (const QJsonValue& pair : pairs)
        ids.append(pair.toArray().first().toString());
    return ids;
}

TEST_F(NotesHostTest, SubcommandsActOnTheServiceLikeAPerson) {
    const QString a = add(QStringLiteral("Shopping\nmilk & <eggs>"));
    const QString b = add(QStringLiteral("<div><b>Bold</b></div>"), {QStringLiteral("--html")});
    const QString c = add(QStringLiteral("Elsewhere"), {QStringLiteral("--folder"), QStringLiteral("Work")});
    must({QStringLiteral("folder"), QStringLiteral("Empty")});
    // Plain text becomes one div per line with markup escaped: "milk & <eggs>" becomes "milk &amp;
    // &lt;eggs&gt;".
    EXPECT_EQ(host({QStringLiteral("show"), a}).out,
              QStringLiteral("<div>Shopping</div><div>milk &amp; &lt;eggs&gt;</div>\n"));
    EXPECT_EQ(host({QStringLiteral("show"), b}).out, QStringLiteral("<div><b>Bold</b></div>\n"));

    must({QStringLiteral("edit"), a, QStringLiteral("Shopping\nbread")});
    must({QStringLiteral("lock"), b});
    must({QStringLiteral("attach"), c, QStringLiteral("2")});
    must({QStringLiteral("delete"), a});
    // Note a is now in Recently Deleted, so only b and c are listed. Fields are tab-separated:
    // identifier, account/folder, modified time, flags and title.
    const QStringList lines = host({QStringLiteral("list")}).out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(b + QStringLiteral("\tiCloud/Notes\t"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("\tlocked\t(locked)")));
    EXPECT_TRUE(lines[1].startsWith(c + QStringLiteral("\tiCloud/Work\t")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("\tattachments=2\tElsewhere")));
    const QString all = host({QStringLiteral("list"), QStringLiteral("--all")}).out;
    EXPECT_TRUE(all.contains(a + QStringLiteral("\tiCloud/Recently Deleted\t")));

    must({QStringLiteral("delete"), a}); // the second delete removes it for good
    EXPECT_FALSE(host({QStringLiteral("list"), QStringLiteral("--all")}).out.contains(a));
    const Outcome missing = host({QStringLiteral("edit"), a, QStringLiteral("x")});
    // A missing note fails with status 1 and the store's error text. An unknown command or no
    // arguments is a usage error, status 2.
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("Can't get object.")));
    EXPECT_EQ(host({QStringLiteral("frobnicate")}).status, 2);
    EXPECT_EQ(host({}).status, 2);
}

TEST_F(NotesHostTest, ModificationTimesStrictlyIncreaseAcrossQuickChanges) {
    // Opens the same store folder in-process to read exact timestamps.
    host::HostStore store(hostDir);
    const QString id = store.transaction([&] { return store.add(QStringLiteral("<div>a</div>")); });
    double last = store.note(id)->modified;
    for (int i = 0; i < 20; ++i) {
        store.transaction([&] { store.setBody(id, QStringLiteral("<div>%1</div>").arg(i)); });
        const double now = store.note(id)->modified;
        // Times must strictly increase even across 20 edits in quick succession. A note created
        // afterwards must also be later than the last edit.
        ASSERT_GT(now, last);
        last = now;
    }
    const QString other = store.transaction([&] { return store.add(QStringLiteral("<div>b</div>")); });
    EXPECT_GT(store.note(other)->created, last);
}

TEST_F(NotesHostTest, BatchesAnswerAsTheScriptDoes) {
    const QString open = add(QStringLiteral("Open 🐘"));
    const QString locked = add(QStringLiteral("Secret"));
    const QString gone = add(QStringLiteral("Binned"));
    must({QStringLiteral("folder"), QStringLiteral("Empty")});
    must({QStringLiteral("attach"), open, QStringLiteral("3")});
    must({QStringLiteral("lock"), locked});
    must({QStringLiteral("delete"), gone});

    // Nine operations go in. The "archive" operation is unknown, so results 4 to 7 belong to the
    // two updates, the create and the delete.
    const Results r = results(
        {op({{QStringLiteral("op"), QStringLiteral("list")}}),
         op({{QStringLiteral("op"), QStringLiteral("get")}, {QStringLiteral("id"), open}}),
         op({{QStringLiteral("op"), QStringLiteral("get")}, {QStringLiteral("id"), locked}}),
         op({{QStringLiteral("op"), QStringLiteral("get")}, {QStringLiteral("id"), QStringLiteral("nope")}}),
         op({{QStringLiteral("op"), QStringLiteral("archive")}, {QStringLiteral("id"), open}}),
         op({{QStringLiteral("op"), QStringLiteral("update")},
             {QStringLiteral("id"), QStringLiteral("nope")},
             {QStringLiteral("local"), QStringLiteral("L1")},
             {QStringLiteral("html"), QStringLiteral("<div>x</div>")}}),
         op({{QStringLiteral("op"), QStringLiteral("update")},
             {QStringLiteral("id"), open},
             {QStringLiteral("local"), QStringLiteral("L2")},
             {QStringLiteral("html"), QStringLiteral("<div>Changed</div>")}}),
         op({{QStringLiteral("op"), QStringLiteral("create")},
             {QStringLiteral("local"), QStringLiteral("L3")},
             {QStringLiteral("html"), QStringLiteral("<div>New</div>")}}),
         op({{QStringLiteral("op"), QStringLiteral("delete")}, {QStringLiteral("id"), locked}})});
    ASSERT_EQ(r.size(), 8); // the unknown operation has no result

    EXPECT_EQ(idsOf(listOf(r, 0)), (QStringList{locked, open})); // newest first; Recently Deleted left out
    const QJsonObject got = r[1];
    EXPECT_EQ(got.value(QStringLiteral("body")).toString(), QStringLiteral("<div>Open 🐘</div>"));
    // The default of true makes a missing "locked" field fail the check.
    EXPECT_EQ(got.value(QStringLiteral("locked")).toBool(true), false);
    EXPECT_EQ(got.value(QStringLiteral("attachments")).toInt(), 3);
    EXPECT_GT(got.value(QStringLiteral("mod")).toDouble(), got.value(QStringLiteral("created")).toDouble());

    const QJsonObject secret = r[2];
    EXPECT_TRUE(secret.value(QStringLiteral("locked")).toBool());
    // A locked note answers an empty body. The defaults "?" and -1 make an absent field fail
    // rather than pass.
    EXPECT_EQ(secret.value(QStringLiteral("body")).toString(QStringLiteral("?")), QString());
    EXPECT_EQ(secret.value(QStringLiteral("attachments")).toInt(-1), 0);
    EXPECT_TRUE(secret.value(QStringLiteral("mod")).isDouble() &&
                secret.value(QStringLiteral("created")).isDouble());

    // A failed get answers its operation, the identifier it was given and the service's error,
    // with ok false.
    EXPECT_EQ(r[3], QJsonObject({{QStringLiteral("op"), QStringLiteral("get")},
                                 {QStringLiteral("ok"), false},
                                 {QStringLiteral("id"), QStringLiteral("nope")},
                                 {QStringLiteral("error"), QStringLiteral("Error: Can't get object.")}}));
    // An update of a missing note fails but still echoes its local tag, so the caller can match
    // the reply.
    EXPECT_EQ(r[4].value(QStringLiteral("local")).toString(), QStringLiteral("L1"));
    EXPECT_FALSE(r[4].value(QStringLiteral("ok")).toBool(true));

    EXPECT_EQ(r[5].value(QStringLiteral("local")).toString(), QStringLiteral("L2"));
    // The update moved the note's modified time past the value read earlier in the same batch.
    EXPECT_GT(r[5].value(QStringLiteral("mod")).toDouble(), got.value(QStringLiteral("mod")).toDouble());
    EXPECT_EQ(host({QStringLiteral("show"), open}).out, QStringLiteral("<div>Changed</div>\n"));

    const QString created = r[6].value(QStringLiteral("id")).toString();
    EXPECT_EQ(r[6].value(QStringLiteral("local")).toString(), QStringLiteral("L3"));
    EXPECT_EQ(host({QStringLiteral("show"), created}).out, QStringLiteral("<div>New</div>\n"));

    EXPECT_EQ(r[7], QJsonObject({{QStringLiteral("op"), QStringLiteral("delete")},
                                 {QStringLiteral("ok"), true},
                                 {QStringLiteral("id"), locked}}));
    const Results after = results({op({{QStringLiteral("op"), QStringLiteral("list")}})});
    // The locked note was deleted, and the newly created note now lists first.
    EXPECT_EQ(idsOf(listOf(after, 0)), (QStringList{created, open}));
    // The run leaves no files in the exchange folder.
    EXPECT_TRUE(QDir(tempDir).isEmpty());
}

TEST_F(NotesHostTest, AnEmptyBatchAnswersAnEmptyArray) {
    const Results r = results({});
    EXPECT_TRUE(r.isEmpty());
}

// Each case arms one fault, runs one creation batch, and checks both the reply and that nothing
// was stored.
TEST_F(NotesHostTest, InjectedFailuresReachTheBridgeOnceAndApplyNothing) {
    const struct {
        QStringList failNext;
        // The expected value is a message for a script error, or a system error kind. For the
        // kind, only the variant alternative is checked.
        std::variant<QString, AppleNotes::SystemError::Kind> expected;
    } cases[] = {
        {{QStringLiteral("exit"),
          QStringLiteral("execution error: Not authorized to send Apple events to Notes. (-1743)")},
         AppleNotes::kPermissionMessage},
        {{QStringLiteral("exit"), QStringLiteral("Notes is not allowed to run")},
         AppleNotes::kPermissionMessage},
        {{QStringLiteral("exit"), QStringLiteral("  Notes is busy  ")},
         QStringLiteral("Apple Notes: Notes is busy")},
        {{QStringLiteral("no-result")}, AppleNotes::kUnexpectedReply},
        {{QStringLiteral("not-array")}, AppleNotes::kUnexpectedReply},
        {{QStringLiteral("malformed")}, AppleNotes::SystemError::Kind::json},
        {{QStringLiteral("exit"), QString()}, QStringLiteral("The notes service failed without saying why.")},
    };
    const QJsonArray creation{op({{QStringLiteral("op"), QStringLiteral("create")},
                                  {QStringLiteral("local"), QStringLiteral("L")},
                                  {QStringLiteral("html"), QStringLiteral("<div>x</div>")}})};
    for (const auto& c : cases) {
        const std::string label = c.failNext.join(u' ').toStdString();
        must(QStringList{QStringLiteral("fail-next")} + c.failNext);
        const Reply reply = batch(creation);
        if (const QString* message = std::get_if<QString>(&c.expected)) {
            ASSERT_TRUE(std::holds_alternative<ScriptError>(reply)) << label;
            EXPECT_EQ(std::get<ScriptError>(reply).message, *message) << label;
        } else {
            ASSERT_TRUE(std::holds_alternative<AppleNotes::SystemError>(reply)) << label;
        }
        // The fixture store starts empty, so an empty listing shows the creation was not applied.
        EXPECT_TRUE(host({QStringLiteral("list")}).out.isEmpty()) << label << ": nothing may be applied";
        EXPECT_TRUE(QDir(tempDir).isEmpty()) << label;
    }
    EXPECT_EQ(results(creation).size(), 1); // each injected failure is used up by one run
}

// The faults of a real service that sync must survive: an answer lost after the batch was applied,
// listings that leave notes out, deletions refused, a runner that never finishes.
TEST_F(NotesHostTest, ServiceFaultsShapeTheNextFittingBatch) {
    const QString a = add(QStringLiteral("first"));
    const QString b = add(QStringLiteral("second"));
    const QJsonArray listing{op({{QStringLiteral("op"), QStringLiteral("list")}})};
    const QJsonArray creation{op({{QStringLiteral("op"), QStringLiteral("create")},
                                  {QStringLiteral("local"), QStringLiteral("L")},
                                  {QStringLiteral("html"), QStringLiteral("<div>third</div>")}})};

    // Arms a fault under which the next listing holds only its first note.
    must({QStringLiteral("fail-next"), QStringLiteral("partial-list"), QStringLiteral("1")});
    EXPECT_EQ(results(creation).size(), 1) << "a batch without a listing leaves the fault armed";
    EXPECT_EQ(listOf(results(listing), 0).size(), 1);
    // The fault is used up, so the full three notes (a, b and the created one) appear again.
    EXPECT_EQ(listOf(results(listing), 0).size(), 3) << "used up by one listing";

    must({QStringLiteral("fail-next"), QStringLiteral("empty-list")});
    EXPECT_TRUE(listOf(results(listing), 0).isEmpty());

    // With --work the lost reply waits for a batch with no listing, so the next listing passes
    // untouched.
    must({QStringLiteral("fail-next"), QStringLiteral("lose-reply"), QStringLiteral("--work")});
    EXPECT_EQ(listOf(results(listing), 0).size(), 3) << "--work waits for a batch without a listing";
    // The creation is applied, but no result file is written, so the bridge reports an unexpected
    // reply.
    EXPECT_EQ(std::get<ScriptError>(batch(creation)).message, AppleNotes::kUnexpectedReply);
    EXPECT_EQ(listOf(results(listing), 0).size(), 4) << "the lost batch was applied all the same";

    must({QStringLiteral("fail-next"), QStringLiteral("delete-error")});
    const Results refused =
        results({op({{QStringLiteral("op"), QStringLiteral("delete")}, {QStringLiteral("id"), a}}),
                 op({{QStringLiteral("op"), QStringLiteral("list")}})});
    // A refused delete answers ok false with its identifier, and the note stays in the listing.
    EXPECT_EQ(refused[0].value(QStringLiteral("ok")), QJsonValue(false));
    EXPECT_EQ(refused[0].value(QStringLiteral("id")), a);
    EXPECT_TRUE(idsOf(listOf(refused, 1)).contains(a));

    must({QStringLiteral("fail-next"), QStringLiteral("hang")});
    // A 1.5 s limit makes the bridge give up on the hanging runner.
    const Reply hung = batch(creation, 1500);
    ASSERT_TRUE(std::holds_alternative<ScriptError>(hung));
    EXPECT_EQ(std::get<ScriptError>(hung).message, AppleNotes::timeLimitMessage(1500));
    EXPECT_EQ(listOf(results(listing), 0).size(), 4) << "a hung batch applies nothing";
    EXPECT_TRUE(idsOf(listOf(results(listing), 0)).contains(b));

    // partial-list without a count, and an unknown fault name, are both usage errors.
    EXPECT_EQ(host({QStringLiteral("fail-next"), QStringLiteral("partial-list")}).status, 2);
    EXPECT_EQ(host({QStringLiteral("fail-next"), QStringLiteral("sometimes")}).status, 2);
}

TEST_F(NotesHostTest, AMissingScriptFailsTheRunLikeTheSystemRunner) {
    const Reply reply = AppleNotes::run(QStringLiteral(KELP_NOTES_HOST_PATH), "[]",
                                        tempDir + QStringLiteral("/none.js"), tempDir);
    ASSERT_TRUE(std::holds_alternative<ScriptError>(reply));
    // The host writes "<script>: No such file or directory"; the bridge prefixes "Apple Notes: ".
    EXPECT_EQ(std::get<ScriptError>(reply).message,
              QStringLiteral("Apple Notes: ") + tempDir +
                  QStringLiteral("/none.js: No such file or directory"));
}

TEST_F(NotesHostTest, RenderingChangesTheMarkupButKeepsTheText) {
    const QString body = QStringLiteral(
        "<div><b><span style=\"font-size: 36px\">Title</span></b></div>"
        "<div style=\"font-size: 19px\"><b>bold</b> <i>it</i> <strike>s</strike> <u>h</u> <tt>c</tt></div>"
        "<ul><li style=\"font-size: 19px\">item</li></ul>"
        "<div style=\"font-size: 19px\"><a href=\"x?a=1&amp;b\">link</a></div>");
    const QString id = add(body, {QStringLiteral("--html")});
    // The render mode is a store setting, so it holds for later batches until it is turned off.
    must({QStringLiteral("--render"), QStringLiteral("on")});
    const Results r =
        results({op({{QStringLiteral("op"), QStringLiteral("get")}, {QStringLiteral("id"), id}})});
    const QString rendered = r.value(0).value(QStringLiteral("body")).toString();
    // A get hands back HtmlRender::rerender of the body. The emphasis tags and font sizes are
    // gone, but the plain text is the same.
    EXPECT_EQ(rendered, host::HtmlRender::rerender(body));
    EXPECT_NE(rendered, body);
    for (const QString& gone : {QStringLiteral("<b>"), QStringLiteral("<i>"), QStringLiteral("<strike>"),
                                QStringLiteral("<tt>"), QStringLiteral("font-size")})
        EXPECT_FALSE(rendered.contains(gone)) << gone.toStdString();
    EXPECT_EQ(host::HtmlRender::plainText(rendered), host::HtmlRender::plainText(body));
    EXPECT_EQ(host::HtmlRender::plainText(rendered), QStringLiteral("Title\nbold it s h c\nitem\nlink"));
    // Rendering changes only what a batch answers; show still prints the body exactly as stored.
    EXPECT_EQ(host({QStringLiteral("show"), id}).out, body + u'\n'); // stored as given

    must({QStringLiteral("--render"), QStringLiteral("off")});
    EXPECT_EQ(results({op({{QStringLiteral("op"), QStringLiteral("get")}, {QStringLiteral("id"), id}})})
                  .value(0)
                  .value(QStringLiteral("body"))
                  .toString(),
              body);
}

TEST_F(NotesHostTest, HelpAndVersionAnswerAndAnUnknownOptionIsAnError) {
    for (const char* help : {"--help", "-h"}) {
        const Outcome o = host({QString::fromLatin1(help)});
        EXPECT_EQ(o.status, 0) << help;
        EXPECT_TRUE(o.out.contains(QStringLiteral("usage:"))) << o.out.toStdString();
    }
    const Outcome version = host({QStringLiteral("--version")});
    EXPECT_EQ(version.status, 0);
    // The host prints its application version, which must equal the build's KELP_VERSION.
    EXPECT_EQ(version.out.trimmed(), QStringLiteral("kelp-notes-host " KELP_VERSION));
    const Outcome unknown = host({QStringLiteral("--frobnicate")});
    EXPECT_EQ(unknown.status, 2);
    // An unknown option is a usage error: status 2, with the usage text on stderr.
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("usage:"))) << unknown.err.toStdString();
}

} // namespace
} // namespace kelp
