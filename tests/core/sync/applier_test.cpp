// Applying work-batch results to literal notes: links, pushes, pulls, same content under other
// markup, conflicts, read-only and locked notes, imports.
#include "noteshtml/noteshtml.h"
#include "sync/syncapplier.h"
#include "sync/syncstatus.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace kelp {
namespace {

constexpr Timestamp kNow = 800000000;
// The service's time for a local timestamp, and the other way round.
double ms(Timestamp t) {
    return appleMillisFromTimestamp(t);
}

QJsonObject get(const char* id, const QString& body, double mod,
                std::initializer_list<std::pair<QString, QJsonValue>> extra = {}) {
    QJsonObject result{{QStringLiteral("op"), QStringLiteral("get")},
                       {QStringLiteral("ok"), true},
                       {QStringLiteral("id"), QString::fromUtf8(id)},
                       {QStringLiteral("locked"), false},
                       {QStringLiteral("body"), body},
                       {QStringLiteral("mod"), mod},
                       {QStringLiteral("created"), mod - 5000},
                       {QStringLiteral("attachments"), 0}};
    for (const auto& [key, value] : extra)
        result.insert(key, value);
    return result;
}

QString html(const char* markdown) {
    return NotesHTML::fromMarkdown(QString::fromUtf8(markdown));
}

// A linked note last in agreement with `syncedText`, now holding `text`, modified at `modified`.
Note linkedNote(const char* text, const char* syncedText, Timestamp modified, double appleModified = 1000) {
    Note note(QStringLiteral("n"), QString::fromUtf8(text), kNow - 10000, modified);
    note.appleID = QStringLiteral("A");
    note.appleModified = appleModified;
    note.syncHash = Note::syncHashOf(QString::fromUtf8(syncedText));
    return note;
}

AppliedResults applyOne(std::vector<Note>& notes, const QJsonObject& result,
                        const QHash<QString, QString>& pushed = {},
                        const QHash<QString, QString>& pending = {}) {
    return SyncApplier::apply(notes, {result}, pending, pushed, kNow);
}

TEST(SyncApplier, ACreatedNoteIsLinkedWithThePendingHashAndItsIdentifierKnown) {
    std::vector<Note> notes{Note(QStringLiteral("L"), QStringLiteral("# New"), kNow, kNow)};
    const QHash<QString, QString> pending{{QStringLiteral("L"), QStringLiteral("h-sent")}};
    const AppliedResults applied = SyncApplier::apply(
        notes,
        {QJsonDocument::fromJson(R"({"op":"create","ok":true,"local":"L","id":"A9","mod":1234})").object(),
         QJsonDocument::fromJson(
             R"({"op":"create","ok":true,"local":"deleted-meanwhile","id":"A10","mod":1})")
             .object(),
         QJsonDocument::fromJson(R"({"op":"create","ok":false,"local":"L","error":"Error: no"})").object()},
        pending, {}, kNow);
    EXPECT_EQ(notes[0].appleID, QStringLiteral("A9"));
    EXPECT_EQ(notes[0].appleModified, 1234);
    EXPECT_EQ(notes[0].syncHash, QStringLiteral("h-sent"));
    EXPECT_EQ(applied.known, QStringList{QStringLiteral("A9")})
        << "a note deleted meanwhile leaves its remote note unknown";
    EXPECT_EQ(applied.changed, QStringList{QStringLiteral("L")});
    EXPECT_TRUE(applied.added.empty());
}

TEST(SyncApplier, AnUpdateRecordsTheTimeAndTheHashOfWhatWasSent) {
    std::vector<Note> notes{linkedNote("# Sent", "# Old", kNow)};
    const QString sent = Note::syncHashOf(u"# Sent");
    applyOne(notes,
             QJsonDocument::fromJson(R"({"op":"update","ok":true,"local":"n","id":"A","mod":5555})").object(),
             {}, {{QStringLiteral("n"), sent}});
    EXPECT_EQ(notes[0].appleModified, 5555);
    EXPECT_EQ(notes[0].syncHash, sent);

    // Edited while the batch was out: the pushed hash no longer matches, so the next run pushes again.
    notes[0].setText(QStringLiteral("# Sent, then edited"));
    applyOne(notes,
             QJsonDocument::fromJson(R"({"op":"update","ok":true,"local":"n","id":"A","mod":6000})").object(),
             {}, {{QStringLiteral("n"), sent}});
    EXPECT_NE(notes[0].syncHash, Note::syncHashOf(notes[0].text()));
}

TEST(SyncApplier, SameContentUnderOtherMarkupOnlyMovesTheTime) {
    const struct {
        const char* name;
        const char* localText;
        const char* syncedText;
        QString body;
        const char* pushedKey; // nullptr: nothing was pushed
    } cases[] = {
        {"markup differs", "# Title\n**bold** words", "# Title\n**bold** words",
         QStringLiteral("<div>Title</div><div>bold words</div>"), nullptr},
        {"edited locally, remote is the same words", "# Title\nwords", "# Other", html("# Title\n*words*"),
         nullptr},
        {"the service's rendering of the text last pushed", "# Title\nnewer words", "# Title\npushed",
         QStringLiteral("<h1>Title</h1><div><span style=\"font-weight: bold\">pushed</span></div>"),
         "titlepushed"},
    };
    for (const auto& c : cases) {
        std::vector<Note> notes{linkedNote(c.localText, c.syncedText, kNow)};
        const Note before = notes[0];
        QHash<QString, QString> pushed;
        if (c.pushedKey)
            pushed.insert(QStringLiteral("n"), QString::fromUtf8(c.pushedKey));
        const AppliedResults applied = applyOne(notes, get("A", c.body, ms(kNow + 60)), pushed);
        EXPECT_EQ(notes[0].text(), before.text()) << c.name;
        EXPECT_EQ(notes[0].syncHash, before.syncHash) << c.name;
        EXPECT_EQ(notes[0].modified, before.modified) << c.name;
        EXPECT_EQ(notes[0].appleModified, ms(kNow + 60)) << c.name;
        EXPECT_TRUE(applied.added.empty()) << c.name;
        EXPECT_EQ(applied.changed, QStringList{QStringLiteral("n")}) << c.name;
    }
}

TEST(SyncApplier, ARemoteChangeIsPulledWhenKelpWasNotEdited) {
    std::vector<Note> notes{linkedNote("# Title\nold", "# Title\nold", kNow - 500)};
    const double mod = ms(kNow - 100);
    applyOne(notes, get("A", html("# Title\nnew words"), mod));
    EXPECT_EQ(notes[0].text(), QStringLiteral("# Title\nnew words"));
    EXPECT_EQ(notes[0].title(), QStringLiteral("Title"));
    EXPECT_EQ(notes[0].modified, kNow - 100);
    EXPECT_EQ(notes[0].syncHash, Note::syncHashOf(u"# Title\nnew words"));
    EXPECT_EQ(notes[0].appleModified, mod);
}

TEST(SyncApplier, AnEditThatChangesNoWordsIsNoConflict) {
    // Edited locally only in trailing white space while the service changed only markup.
    std::vector<Note> notes{linkedNote("# Title\nsame words  ", "# Before", kNow + 500)};
    const AppliedResults applied = applyOne(notes, get("A", html("# Title\nsame *words*"), ms(kNow)));
    EXPECT_TRUE(applied.added.empty());
    EXPECT_EQ(notes[0].text(), QStringLiteral("# Title\nsame words  "));
    EXPECT_EQ(notes[0].appleModified, ms(kNow));
}

TEST(SyncApplier, AnUnsentEditOfANoteThatBecameReadOnlyIsKeptAsACopy) {
    // Kelp sent "pushed"; then the note was edited here, and the service gave the note an attachment
    // without changing its words. The edit can never be sent into a read-only note, so it moves to a
    // copy and the note takes the service's text.
    std::vector<Note> notes{linkedNote("# Title\nedited after the push", "# Title\npushed", kNow + 3600)};
    const QHash<QString, QString> pushed{{QStringLiteral("n"), NotesHTML::plainKey(u"# Title\npushed")}};
    const AppliedResults applied = applyOne(
        notes, get("A", html("# Title\npushed"), ms(kNow), {{QStringLiteral("attachments"), 1}}), pushed);
    ASSERT_EQ(applied.added.size(), 1u);
    EXPECT_TRUE(applied.added.front().text().startsWith(
        QStringLiteral("# Title\nedited after the push\n\n> Conflict copy from Kelp, ")));
    EXPECT_EQ(notes[0].text(), QStringLiteral("# Title\npushed"));
    EXPECT_TRUE(notes[0].readOnly);
    EXPECT_EQ(notes[0].syncHash, Note::syncHashOf(notes[0].text()));

    // Without the attachment the same answer is only the service holding what was sent.
    std::vector<Note> plain{linkedNote("# Title\nedited after the push", "# Title\npushed", kNow + 3600)};
    EXPECT_TRUE(applyOne(plain, get("A", html("# Title\npushed"), ms(kNow)), pushed).added.empty());
    EXPECT_EQ(plain[0].text(), QStringLiteral("# Title\nedited after the push"));
}

TEST(SyncApplier, BothSidesChangedKeepsBothVersions) {
    const struct {
        const char* name;
        Timestamp localModified;
        int attachments;
        QString extraBody;
        bool localWins;
    } cases[] = {
        {"Kelp's edit is newer", kNow + 1, 0, {}, true},
        {"equal times go to the service", kNow, 0, {}, false},
        {"the service's edit is newer", kNow - 1, 0, {}, false},
        {"read-only by attachments: the service wins", kNow + 3600, 2, {}, false},
        {"read-only by an image: the service wins", kNow + 3600, 0,
         QStringLiteral("<div><img src=\"x\"></div>"), false},
    };
    for (const auto& c : cases) {
        std::vector<Note> notes{linkedNote("# Plan\nmine", "# Plan\nbefore", c.localModified)};
        const QString body = html("# Plan\ntheirs") + c.extraBody;
        const QString theirs = NotesHTML::toMarkdown(body);
        const AppliedResults applied =
            applyOne(notes, get("A", body, ms(kNow), {{QStringLiteral("attachments"), c.attachments}}));
        ASSERT_EQ(applied.added.size(), 1u) << c.name;
        const Note& copy = applied.added.front();
        const QString footerStart = QStringLiteral("\n\n> Conflict copy from ") +
                                    (c.localWins ? QStringLiteral("Apple Notes") : QStringLiteral("Kelp"));
        EXPECT_EQ(copy.text(), (c.localWins ? theirs : QStringLiteral("# Plan\nmine")) + footerStart +
                                   QStringLiteral(", ") + SyncDates::dateAndShortTime(kNow))
            << c.name;
        EXPECT_FALSE(copy.appleID) << c.name;
        EXPECT_FALSE(copy.syncHash) << c.name;
        EXPECT_FALSE(copy.readOnly) << c.name;
        EXPECT_EQ(copy.created, kNow);
        EXPECT_EQ(copy.modified, kNow);
        if (c.localWins) {
            EXPECT_EQ(notes[0].text(), QStringLiteral("# Plan\nmine")) << c.name;
            EXPECT_EQ(notes[0].syncHash, Note::syncHashOf(u"# Plan\nbefore"))
                << c.name << ": pushed next run";
        } else {
            EXPECT_EQ(notes[0].text(), theirs) << c.name;
            EXPECT_EQ(notes[0].syncHash, Note::syncHashOf(theirs)) << c.name;
        }
        EXPECT_EQ(notes[0].appleModified, ms(kNow)) << c.name;
        EXPECT_EQ(notes[0].readOnly, c.attachments > 0 || !c.extraBody.isEmpty()) << c.name;
    }
}

TEST(SyncApplier, ReadOnlyComesFromAttachmentsImagesAndObjects) {
    const struct {
        QJsonValue attachments;
        QString body;
        bool readOnly;
    } cases[] = {
        {0, QStringLiteral("<div>text</div>"), false},
        {0, QStringLiteral("<div><img src=\"a.png\"></div>"), true},
        {0, QStringLiteral("<object data=\"x\"></object>"), true},
        {0, QStringLiteral("<div><IMG src=\"a.png\"></div>"), false}, // the tests are case-sensitive
        {2, QStringLiteral("<div>text</div>"), true},
        {1, QString(), true},
        {1.5, QString(), false},
        {QStringLiteral("3"), QString(), false},
        {QJsonValue(), QString(), false},
    };
    for (const auto& c : cases) {
        QJsonObject result{{QStringLiteral("body"), c.body}};
        if (!c.attachments.isNull())
            result.insert(QStringLiteral("attachments"), c.attachments);
        EXPECT_EQ(SyncApplier::isReadOnlyResult(result), c.readOnly)
            << c.body.toStdString() << " "
            << QJsonDocument(QJsonObject{{QStringLiteral("a"), c.attachments}}).toJson().toStdString();
    }
}

TEST(SyncApplier, LockedNotesAreNeverTouchedNorImported) {
    std::vector<Note> notes{linkedNote("# Mine", "# Before", kNow + 10)};
    const Note before = notes[0];
    const AppliedResults applied =
        SyncApplier::apply(notes,
                           {get("A", QString(), ms(kNow), {{QStringLiteral("locked"), true}}),
                            get("NEW", QString(), ms(kNow), {{QStringLiteral("locked"), true}})},
                           {}, {}, kNow);
    EXPECT_EQ(notes[0], before);
    EXPECT_EQ(notes[0].readOnly, before.readOnly);
    EXPECT_TRUE(applied.changed.isEmpty());
    EXPECT_TRUE(applied.added.empty());
    EXPECT_EQ(applied.known, QStringList{QStringLiteral("NEW")});
}

TEST(SyncApplier, ANewRemoteNoteIsImportedLinkedAndKnown) {
    std::vector<Note> notes;
    const double mod = ms(kNow - 30);
    const AppliedResults applied = SyncApplier::apply(
        notes,
        {get("R1", html("# Imported\n- [ ] task #home"), mod, {{QStringLiteral("attachments"), 1}}),
         get("R2", html("Plain"), mod, {{QStringLiteral("created"), QJsonValue()}})},
        {}, {}, kNow);
    ASSERT_EQ(applied.added.size(), 2u);
    const Note& first = applied.added[0];
    EXPECT_EQ(first.text(), NotesHTML::toMarkdown(html("# Imported\n- [ ] task #home")));
    EXPECT_EQ(first.title(), QStringLiteral("Imported"));
    EXPECT_TRUE(first.hasOpenTodo());
    EXPECT_EQ(first.tags(), QStringList{QStringLiteral("home")});
    EXPECT_EQ(first.appleID, QStringLiteral("R1"));
    EXPECT_EQ(first.syncHash, Note::syncHashOf(first.text()));
    EXPECT_EQ(first.appleModified, mod);
    EXPECT_EQ(first.modified, kNow - 30);
    EXPECT_EQ(first.created, kNow - 35);
    EXPECT_TRUE(first.readOnly);
    EXPECT_FALSE(first.pinned || first.archived || first.trashed || first.trashedDate);
    EXPECT_EQ(applied.added[1].created, kNow - 30) << "no creation time: the modification time stands in";
    EXPECT_EQ(applied.known, (QStringList{QStringLiteral("R1"), QStringLiteral("R2")}));
}

TEST(SyncApplier, FailedAndUnrelatedResultsChangeNothing) {
    std::vector<Note> notes{linkedNote("# Mine", "# Mine", kNow)};
    const Note before = notes[0];
    QJsonObject failedGet = get("A", html("# Theirs"), ms(kNow));
    failedGet.insert(QStringLiteral("ok"), false);
    QJsonObject stringOK = get("A", html("# Theirs"), ms(kNow));
    stringOK.insert(QStringLiteral("ok"), QStringLiteral("true"));
    const AppliedResults applied = SyncApplier::apply(
        notes,
        {failedGet, stringOK, QJsonDocument::fromJson(R"({"op":"delete","ok":true,"id":"A"})").object(),
         QJsonDocument::fromJson(R"({"op":"list","ok":true,"list":[]})").object(),
         QJsonDocument::fromJson(R"({"op":"get","ok":true})").object()},
        {}, {}, kNow);
    EXPECT_EQ(notes[0], before);
    EXPECT_TRUE(applied.changed.isEmpty() && applied.added.empty() && applied.known.isEmpty());
}

TEST(SyncApplier, AMissingTimeReadsAsZero) {
    std::vector<Note> notes{linkedNote("# Old", "# Old", kNow)};
    QJsonObject result = get("A", html("# New"), 0);
    result.remove(QStringLiteral("mod"));
    applyOne(notes, result);
    EXPECT_EQ(notes[0].text(), QStringLiteral("# New"));
    EXPECT_EQ(notes[0].appleModified, 0);
}

TEST(SyncApplier, PullKeepsTheModificationTimeWhenTheTextIsTheSame) {
    Note note(QStringLiteral("n"), QStringLiteral("# Same"), kNow - 100, kNow - 100);
    SyncApplier::pull(note, QStringLiteral("# Same"), 777, kNow);
    EXPECT_EQ(note.modified, kNow - 100);
    EXPECT_EQ(note.appleModified, 777);
    EXPECT_EQ(note.syncHash, Note::syncHashOf(u"# Same"));
}

} // namespace
} // namespace kelp
