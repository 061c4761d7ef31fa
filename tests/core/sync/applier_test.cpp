// Applying work-batch results to literal notes: links, pushes, pulls, same content under other
// markup, conflicts, read-only and locked notes, imports.
#include "noteshtml/noteshtml.h"
#include "sync/syncapplier.h"
#include "sync/syncplanner.h"
#include "sync/syncstatus.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace kelp {
namespace {

// Fixed "now" handed to every apply call; conflict copies take it as their created and modified
// time, and their footer date is formatted from it.
constexpr Timestamp kNow = 800000000;
// The service's time for a local timestamp, and the other way round.
double ms(Timestamp t) {
    // Expectations compare appleModified with this value, and a pulled note's local modified time
    // is read back from it: pulling at ms(kNow - 100) yields modified kNow - 100.
    return appleMillisFromTimestamp(t);
}

// Builds a successful, unlocked "get" answer with no attachments and a creation time 5000 service
// units before mod; with mod = ms(kNow - 30) an import expects created kNow - 35.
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
    // Extra pairs go in after the defaults, and QJsonObject::insert replaces an existing key, so
    // they override "locked", "attachments", "created" or "ok".
    for (const auto& [key, value] : extra)
        result.insert(key, value);
    // Only the keys set above, plus any extras, are present; tests drop a key with remove() when
    // they need it missing.
    return result;
}

QString html(const char* markdown) {
    // Bodies are produced by the same converter the app uses, so tests can state service content
    // in Markdown and compare it back after conversion.
    return NotesHTML::fromMarkdown(QString::fromUtf8(markdown));
}

// A linked note last in agreement with `syncedText`, now holding `text`, modified at `modified`.
Note linkedNote(const char* text, const char* syncedText, Timestamp modified, double appleModified = 1000) {
    // Created 10000 before kNow and linked as "A"; because syncHash is taken from syncedText, the
    // note counts as edited here exactly when text differs from syncedText.
    Note note(QStringLiteral("n"), QString::fromUtf8(text), kNow - 10000, modified);
    // Every single-note test answers for identifier "A", so this link is what ties those answers
    // to the note.
    note.appleID = QStringLiteral("A");
    // The default 1000 is only a service time well before any answer a test sends.
    note.appleModified = appleModified;
    note.syncHash = Note::syncHashOf(QString::fromUtf8(syncedText));
    return note;
}

// Applies as a run would: every fetched identifier no note links to counts as a new service note.
AppliedResults applyAll(std::vector<Note>& notes, const AppleNotes::Results& results,
                        const QHash<QString, QString>& pending = {},
                        const QHash<QString, QString>& pushed = {}, const SyncState& state = {}) {
    // Each "get" whose identifier no note links to counts as new. In the lost-create test, note L
    // has no appleID yet, so S1, S2 and S3 are all new fetches. A "get" with no id gives an empty
    // identifier, which is added too.
    QSet<QString> newFetches;
    for (const QJsonObject& result : results) {
        const QString id = result.value(QStringLiteral("id")).toString();
        if (result.value(QStringLiteral("op")) == QStringLiteral("get") &&
            std::none_of(notes.begin(), notes.end(), [&](const Note& n) { return n.appleID == id; }))
            newFetches.insert(id);
    }
    // The braces fill the applier's input in this order: pending hashes, pushed keys, new fetches,
    // state, now.
    return SyncApplier::apply(notes, results, {pending, pushed, newFetches, state, kNow});
}

// This helper takes pushed before pending, while applyAll takes pending first; it swaps them on
// the way through.
AppliedResults applyOne(std::vector<Note>& notes, const QJsonObject& result,
                        const QHash<QString, QString>& pushed = {},
                        const QHash<QString, QString>& pending = {}) {
    // Wrapped in a one-element results list, so every rule of applyAll about new fetches applies
    // unchanged.
    return applyAll(notes, {result}, pending, pushed);
}

QJsonObject json(const char* text) {
    // Malformed text would give an empty object, and the tests would then see an answer with no op
    // at all.
    return QJsonDocument::fromJson(text).object();
}

TEST(SyncApplier, ACreatedNoteIsLinkedWithThePendingHashAndItsIdentifierKnown) {
    std::vector<Note> notes{Note(QStringLiteral("L"), QStringLiteral("# New"), kNow, kNow)};
    const QHash<QString, QString> pending{{QStringLiteral("L"), QStringLiteral("h-sent")}};
    // Three create answers: one for a live note, one whose local note no longer exists, and one
    // refused with ok false.
    const AppliedResults applied =
        applyAll(notes,
                 {json(R"({"op":"create","ok":true,"local":"L","id":"A9","mod":1234})"),
                  json(R"({"op":"create","ok":true,"local":"deleted-meanwhile","id":"A10","mod":1})"),
                  json(R"({"op":"create","ok":false,"local":"refused","error":"Error: no"})")},
                 pending);
    // The answer is matched to the note by its "local" field; the new identifier and time come
    // from "id" and "mod".
    EXPECT_EQ(notes[0].appleID, QStringLiteral("A9"));
    EXPECT_EQ(notes[0].appleModified, 1234);
    // The pending hash of what was sent becomes syncHash, not a hash of the current text.
    EXPECT_EQ(notes[0].syncHash, QStringLiteral("h-sent"));
    // Records the service time of Kelp's own write, keyed by the new identifier.
    EXPECT_EQ(applied.ownWrites.value(QStringLiteral("A9")), 1234);
    // The copy made for a note deleted meanwhile is deleted in the service and never imported.
    EXPECT_EQ(applied.stateChange.known, (QStringList{QStringLiteral("A9"), QStringLiteral("A10")}));
    EXPECT_EQ(applied.stateChange.queued, QStringList{QStringLiteral("A10")});
    // Every answered create, refused or not, is no longer in flight.
    EXPECT_EQ(
        applied.stateChange.createsEnded,
        (QStringList{QStringLiteral("L"), QStringLiteral("deleted-meanwhile"), QStringLiteral("refused")}));
    // Only the live note counts as changed; the orphaned and refused creates touch no note.
    EXPECT_EQ(applied.changed, QStringList{QStringLiteral("L")});
    EXPECT_TRUE(applied.added.empty());
}

TEST(SyncApplier, AnUpdateRecordsTheTimeAndTheHashOfWhatWasSent) {
    std::vector<Note> notes{linkedNote("# Sent", "# Old", kNow)};
    // Hash of the text sent in the update, handed over as the pending entry for note "n".
    const QString sent = Note::syncHashOf(u"# Sent");
    applyOne(notes,
             QJsonDocument::fromJson(R"({"op":"update","ok":true,"local":"n","id":"A","mod":5555})").object(),
             {}, {{QStringLiteral("n"), sent}});
    // The service's "mod" becomes appleModified; the pending hash becomes syncHash.
    EXPECT_EQ(notes[0].appleModified, 5555);
    EXPECT_EQ(notes[0].syncHash, sent);

    // Edited while the batch was out: the pushed hash no longer matches, so the next run pushes again.
    notes[0].setText(QStringLiteral("# Sent, then edited"));
    applyOne(notes,
             QJsonDocument::fromJson(R"({"op":"update","ok":true,"local":"n","id":"A","mod":6000})").object(),
             {}, {{QStringLiteral("n"), sent}});
    // syncHash keeps the hash of what was sent, which no longer equals the hash of the edited
    // text.
    EXPECT_NE(notes[0].syncHash, Note::syncHashOf(notes[0].text()));
}

TEST(SyncApplier, SameContentUnderOtherMarkupOnlyMovesTheTime) {
    const struct {
        const char* name;
        const char* localText;
        const char* syncedText;
        QString body;
        // When set, holds the plain-text key of the text last pushed, given here as a literal.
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
    // In each case the answer's words match either the local text or the text last pushed. Only
    // appleModified moves; the text, hash and local time stay. The note is still reported as
    // changed.
    for (const auto& c : cases) {
        std::vector<Note> notes{linkedNote(c.localText, c.syncedText, kNow)};
        const Note before = notes[0];
        QHash<QString, QString> pushed;
        // Only the third case sends a pushed key; the other two rely on the local words alone.
        if (c.pushedKey)
            pushed.insert(QStringLiteral("n"), QString::fromUtf8(c.pushedKey));
        // The service time is 60 after kNow, and each case checks that exactly this value is
        // stored.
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
    // Text equals the synced text, so nothing was edited here and the service's version can simply
    // replace it.
    std::vector<Note> notes{linkedNote("# Title\nold", "# Title\nold", kNow - 500)};
    const double mod = ms(kNow - 100);
    applyOne(notes, get("A", html("# Title\nnew words"), mod));
    EXPECT_EQ(notes[0].text(), QStringLiteral("# Title\nnew words"));
    EXPECT_EQ(notes[0].title(), QStringLiteral("Title"));
    EXPECT_EQ(notes[0].modified, kNow - 100);
    EXPECT_EQ(notes[0].syncHash, Note::syncHashOf(u"# Title\nnew words"));
    // appleModified keeps the raw service value, while modified holds its local conversion.
    EXPECT_EQ(notes[0].appleModified, mod);
}

TEST(SyncApplier, AnEditThatChangesNoWordsIsNoConflict) {
    // Edited locally only in trailing white space while the service changed only markup.
    std::vector<Note> notes{linkedNote("# Title\nsame words  ", "# Before", kNow + 500)};
    const AppliedResults applied = applyOne(notes, get("A", html("# Title\nsame *words*"), ms(kNow)));
    EXPECT_TRUE(applied.added.empty());
    EXPECT_EQ(notes[0].text(), QStringLiteral("# Title\nsame words  "));
    // Only the service time is taken over; the local text with its trailing spaces stays.
    EXPECT_EQ(notes[0].appleModified, ms(kNow));
}

TEST(SyncApplier, AnUnsentEditOfANoteThatBecameReadOnlyIsKeptAsACopy) {
    // Kelp sent "pushed"; then the note was edited here, and the service gave the note an attachment
    // without changing its words. The edit can never be sent into a read-only note, so it moves to a
    // copy and the note takes the service's text.
    std::vector<Note> notes{linkedNote("# Title\nedited after the push", "# Title\npushed", kNow + 3600)};
    // Key of the text last sent, computed with the same plainKey function the pending creates use.
    const QHash<QString, QString> pushed{{QStringLiteral("n"), NotesHTML::plainKey(u"# Title\npushed")}};
    // One attachment makes the note read-only while its words still equal what was pushed.
    const AppliedResults applied = applyOne(
        notes, get("A", html("# Title\npushed"), ms(kNow), {{QStringLiteral("attachments"), 1}}), pushed);
    // The unsent local edit moves to one copy, whose footer names Kelp as the side it came from.
    ASSERT_EQ(applied.added.size(), 1u);
    EXPECT_TRUE(applied.added.front().text().startsWith(
        QStringLiteral("# Title\nedited after the push\n\n> Conflict copy from Kelp, ")));
    EXPECT_EQ(notes[0].text(), QStringLiteral("# Title\npushed"));
    EXPECT_TRUE(notes[0].readOnly);
    // Once read-only, the note holds the service's text and counts as synced, so it is not pushed
    // again.
    EXPECT_EQ(notes[0].syncHash, Note::syncHashOf(notes[0].text()));

    // Without the attachment the same answer is only the service holding what was sent.
    std::vector<Note> plain{linkedNote("# Title\nedited after the push", "# Title\npushed", kNow + 3600)};
    // Without the attachment, the same answer only confirms the push; the later local edit stays
    // in place to be sent next run.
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
        // Both sides changed since "before": the local text says "mine", the service says
        // "theirs".
        std::vector<Note> notes{linkedNote("# Plan\nmine", "# Plan\nbefore", c.localModified)};
        // The image variant appends an <img> to the body, which alone makes the note read-only.
        const QString body = html("# Plan\ntheirs") + c.extraBody;
        // The expected Markdown comes from converting the body back, so the test does not depend
        // on how the converter renders it.
        const QString theirs = NotesHTML::toMarkdown(body);
        const AppliedResults applied =
            applyOne(notes, get("A", body, ms(kNow), {{QStringLiteral("attachments"), c.attachments}}));
        ASSERT_EQ(applied.added.size(), 1u) << c.name;
        const Note& copy = applied.added.front();
        // The copy holds the losing version, and its footer names where that version came from.
        // When Kelp's edit wins, the copy holds the service's text and says Apple Notes.
        const QString footerStart = QStringLiteral("\n\n> Conflict copy from ") +
                                    (c.localWins ? QStringLiteral("Apple Notes") : QStringLiteral("Kelp"));
        // The footer ends with kNow formatted by SyncDates, joined to the side's name by ", ".
        EXPECT_EQ(copy.text(), (c.localWins ? theirs : QStringLiteral("# Plan\nmine")) + footerStart +
                                   QStringLiteral(", ") + SyncDates::dateAndShortTime(kNow))
            << c.name;
        // The copy has no link and no hash, so it is a fresh local note, editable even when the
        // original is read-only.
        EXPECT_FALSE(copy.appleID) << c.name;
        EXPECT_FALSE(copy.syncHash) << c.name;
        EXPECT_FALSE(copy.readOnly) << c.name;
        EXPECT_EQ(copy.created, kNow);
        EXPECT_EQ(copy.modified, kNow);
        // Local wins only when its time is strictly newer and the note is not read-only.
        if (c.localWins) {
            EXPECT_EQ(notes[0].text(), QStringLiteral("# Plan\nmine")) << c.name;
            // syncHash stays at "before", so the kept local text still differs from the synced
            // state.
            EXPECT_EQ(notes[0].syncHash, Note::syncHashOf(u"# Plan\nbefore"))
                << c.name << ": pushed next run";
        } else {
            EXPECT_EQ(notes[0].text(), theirs) << c.name;
            EXPECT_EQ(notes[0].syncHash, Note::syncHashOf(theirs)) << c.name;
        }
        EXPECT_EQ(notes[0].appleModified, ms(kNow)) << c.name;
        // Attachments or an image mark the original read-only whichever side won.
        EXPECT_EQ(notes[0].readOnly, c.attachments > 0 || !c.extraBody.isEmpty()) << c.name;
    }
}

TEST(SyncApplier, ReadOnlyComesFromAttachmentsImagesAndObjects) {
    const struct {
        // A null value stands for a missing key, not for a JSON null.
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
        // The key is left out entirely when the case holds no value.
        if (!c.attachments.isNull())
            result.insert(QStringLiteral("attachments"), c.attachments);
        // The label prints the attachments value as JSON, since a QJsonValue cannot be streamed
        // directly.
        EXPECT_EQ(SyncApplier::isReadOnlyResult(result), c.readOnly)
            << c.body.toStdString() << " "
            << QJsonDocument(QJsonObject{{QStringLiteral("a"), c.attachments}}).toJson().toStdString();
    }
}

TEST(SyncApplier, ALockedNoteBecomesReadOnlyAndAnUnsentEditIsKeptAsACopy) {
    // "n" is edited ("# Mine" against "# Before"); "m", linked as "B", matches its synced text;
    // "NEW" links to no note.
    std::vector<Note> notes{linkedNote("# Mine", "# Before", kNow + 10),
                            Note(QStringLiteral("m"), QStringLiteral("# Same"), kNow, kNow)};
    notes[1].appleID = QStringLiteral("B");
    notes[1].syncHash = Note::syncHashOf(notes[1].text());
    // Locked answers carry an empty body; the edited note keeps its local text rather than taking
    // that empty body.
    const AppliedResults applied =
        applyAll(notes, {get("A", QString(), ms(kNow), {{QStringLiteral("locked"), true}}),
                         get("B", QString(), ms(kNow), {{QStringLiteral("locked"), true}}),
                         get("NEW", QString(), ms(kNow), {{QStringLiteral("locked"), true}})});
    // Each linked note ends read-only and synced, with its hash taken from the text it keeps.
    for (const Note& note : notes) {
        EXPECT_TRUE(note.readOnly);
        EXPECT_EQ(note.syncState(), Note::SyncState::synced) << "nothing waits to be sent for good";
        EXPECT_EQ(note.appleModified, ms(kNow));
    }
    EXPECT_EQ(notes[0].text(), QStringLiteral("# Mine"));
    ASSERT_EQ(applied.added.size(), 1u) << "only the edited note needs a copy";
    EXPECT_TRUE(applied.added[0].text().startsWith(QStringLiteral("# Mine\n\n> Conflict copy from Kelp, ")));
    // Only linked notes are recorded as locked; the unlinked locked note is remembered only as
    // known.
    EXPECT_EQ(applied.stateChange.lockedAdded, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(applied.stateChange.known, QStringList{QStringLiteral("NEW")})
        << "a locked new note is never imported";

    // Unlocked again: the lock is forgotten and the note is read as any other.
    SyncState state;
    state.locked = {QStringLiteral("A"), QStringLiteral("B")};
    const AppliedResults unlocked =
        applyAll(notes, {get("A", html("# Theirs"), ms(kNow + 60))}, {}, {}, state);
    EXPECT_EQ(unlocked.stateChange.lockedRemoved, QStringList{QStringLiteral("A")});
    EXPECT_EQ(notes[0].text(), QStringLiteral("# Theirs"));
    // The pull happens because the note counts as unedited after the lock made it synced.
    EXPECT_FALSE(notes[0].readOnly);
}

TEST(SyncApplier, ALostCreateIsRecognisedByItsContentInsteadOfImported) {
    std::vector<Note> notes{Note(QStringLiteral("L"), QStringLiteral("# Written once\nbody"), kNow, kNow)};
    SyncState state;
    // Each in-flight create maps its local note to the hash that was sent and the plain key of its
    // text, so an answer lost on the way can be matched by content.
    state.pendingCreates.insert(QStringLiteral("L"),
                                {QStringLiteral("h-sent"), NotesHTML::plainKey(u"# Written once\nbody")});
    state.pendingCreates.insert(QStringLiteral("gone"),
                                {QStringLiteral("h2"), NotesHTML::plainKey(u"# Deleted here")});
    // S1 matches L's key and is linked with the sent hash. S2 matches the create of a note that no
    // longer exists. S3 matches nothing and is imported.
    const AppliedResults applied =
        applyAll(notes,
                 {get("S1", html("# Written once\nbody"), ms(kNow)),
                  get("S2", html("# Deleted here"), ms(kNow)), get("S3", html("# Someone else's"), ms(kNow))},
                 {}, {}, state);
    EXPECT_EQ(notes[0].appleID, QStringLiteral("S1"));
    EXPECT_EQ(notes[0].syncHash, QStringLiteral("h-sent"));
    ASSERT_EQ(applied.added.size(), 1u);
    EXPECT_EQ(applied.added[0].appleID, QStringLiteral("S3"));
    // Both matched creates end, in the order of their notes' answers.
    EXPECT_EQ(applied.stateChange.createsEnded, (QStringList{QStringLiteral("L"), QStringLiteral("gone")}));
    EXPECT_EQ(applied.stateChange.queued, QStringList{QStringLiteral("S2")})
        << "a copy nobody owns is deleted";
    // All three fetched identifiers become known, including the one queued for deletion.
    EXPECT_EQ(applied.stateChange.known,
              (QStringList{QStringLiteral("S1"), QStringLiteral("S2"), QStringLiteral("S3")}));
}

TEST(SyncApplier, AFetchedNoteDeletedHereMeanwhileStaysDeleted) {
    std::vector<Note> notes; // its linked note was deleted for good while the batch was out
    const AppliedResults applied =
        SyncApplier::apply(notes, {get("A", html("# Old"), ms(kNow))}, {{}, {}, {}, {}, kNow});
    EXPECT_TRUE(applied.added.empty());
    EXPECT_TRUE(applied.stateChange.known.isEmpty());
}

TEST(SyncApplier, ATrashedNoteIsUnlinkedOnlyOnceItsDeletionIsConfirmed) {
    const struct {
        const char* name;
        bool ok;
        int failuresBefore;
        bool unlinked;
        bool gaveUp;
    } cases[] = {
        {"confirmed", true, 0, true, false},
        {"refused", false, 0, false, false},
        {"refused too often", false, SyncPlanner::kMaxDeleteFailures - 1, true, true},
    };
    for (const auto& c : cases) {
        std::vector<Note> notes{linkedNote("# Binned", "# Binned", kNow)};
        // Trashed here and still linked, so the run sent a delete for "A".
        notes[0].trashed = true;
        SyncState state;
        if (c.failuresBefore > 0)
            state.deleteFailures.insert(QStringLiteral("A"), c.failuresBefore);
        // The error text is present whatever the case; only "ok" decides.
        QJsonObject result = json(R"({"op":"delete","id":"A","error":"Error: busy"})");
        result.insert(QStringLiteral("ok"), c.ok);
        // State carries the earlier failure count. In the last case, this refusal reaches
        // kMaxDeleteFailures, so the applier gives up: the note is unlinked and the identifier
        // reported.
        const AppliedResults applied = applyAll(notes, {result}, {}, {}, state);
        EXPECT_EQ(!notes[0].appleID, c.unlinked) << c.name;
        EXPECT_EQ(applied.gaveUpDeletes.size(), c.gaveUp ? 1 : 0) << c.name;
        // value() returns 0 both for a cleared count and a missing one. A refusal that is not
        // given up raises the count to 1.
        EXPECT_EQ(applied.stateChange.deleteFailures.value(QStringLiteral("A")), c.unlinked ? 0 : 1)
            << c.name;
        // The local note stays in the trash in every case; only its link changes.
        EXPECT_TRUE(notes[0].trashed) << c.name;
    }
}

TEST(SyncApplier, ARefusedUpdateIsLookedAtAgain) {
    std::vector<Note> notes{linkedNote("# Mine", "# Before", kNow)};
    const AppliedResults applied = applyOne(
        notes,
        json(R"({"op":"update","ok":false,"local":"n","id":"A","error":"Error: The note is locked."})"));
    // The refused identifier is listed so it is looked at again.
    EXPECT_EQ(applied.failedUpdates, QStringList{QStringLiteral("A")});
    // syncHash is left alone, so the edit still counts as unsent.
    EXPECT_EQ(notes[0].syncHash, Note::syncHashOf(u"# Before"));
}

TEST(SyncApplier, ANewRemoteNoteIsImportedLinkedAndKnown) {
    std::vector<Note> notes;
    const double mod = ms(kNow - 30);
    // R1 has one attachment and so imports read-only; R2's creation time is null.
    const AppliedResults applied = applyAll(
        notes, {get("R1", html("# Imported\n- [ ] task #home"), mod, {{QStringLiteral("attachments"), 1}}),
                get("R2", html("Plain"), mod, {{QStringLiteral("created"), QJsonValue()}})});
    ASSERT_EQ(applied.added.size(), 2u);
    const Note& first = applied.added[0];
    // Imported text is the service body converted to Markdown, here with a task and a tag.
    EXPECT_EQ(first.text(), NotesHTML::toMarkdown(html("# Imported\n- [ ] task #home")));
    EXPECT_EQ(first.title(), QStringLiteral("Imported"));
    EXPECT_TRUE(first.hasOpenTodo());
    EXPECT_EQ(first.tags(), QStringList{QStringLiteral("home")});
    EXPECT_EQ(first.appleID, QStringLiteral("R1"));
    EXPECT_EQ(first.syncHash, Note::syncHashOf(first.text()));
    EXPECT_EQ(first.appleModified, mod);
    EXPECT_EQ(first.modified, kNow - 30);
    // The default creation time of mod - 5000 converts to five local units before modified.
    EXPECT_EQ(first.created, kNow - 35);
    EXPECT_TRUE(first.readOnly);
    // An import starts unpinned, unarchived and untrashed, with no trash date.
    EXPECT_FALSE(first.pinned || first.archived || first.trashed || first.trashedDate);
    EXPECT_EQ(applied.added[1].created, kNow - 30) << "no creation time: the modification time stands in";
    EXPECT_EQ(applied.stateChange.known, (QStringList{QStringLiteral("R1"), QStringLiteral("R2")}));
}

TEST(SyncApplier, FailedAndUnrelatedResultsChangeNothing) {
    std::vector<Note> notes{linkedNote("# Mine", "# Mine", kNow)};
    const Note before = notes[0];
    QJsonObject failedGet = get("A", html("# Theirs"), ms(kNow));
    failedGet.insert(QStringLiteral("ok"), false);
    QJsonObject stringOK = get("A", html("# Theirs"), ms(kNow));
    stringOK.insert(QStringLiteral("ok"), QStringLiteral("true"));
    // The failed get and the one whose "ok" is the string "true" both name linked "A", so neither
    // is new. A delete for an unlinked identifier, a list, and an id-less get follow; the id-less
    // get counts as a new fetch with an empty identifier, yet nothing is imported.
    const AppliedResults applied =
        applyAll(notes, {failedGet, stringOK, json(R"({"op":"delete","ok":true,"id":"other"})"),
                         json(R"({"op":"list","ok":true,"list":[]})"), json(R"({"op":"get","ok":true})")});
    EXPECT_EQ(notes[0], before);
    // No note change, no import and no state change of any kind.
    EXPECT_TRUE(applied.changed.isEmpty() && applied.added.empty() && applied.stateChange.isEmpty());
}

TEST(SyncApplier, AMissingTimeReadsAsZero) {
    std::vector<Note> notes{linkedNote("# Old", "# Old", kNow)};
    // With "mod" removed, the answer still pulls because the note is unedited.
    QJsonObject result = get("A", html("# New"), 0);
    result.remove(QStringLiteral("mod"));
    applyOne(notes, result);
    EXPECT_EQ(notes[0].text(), QStringLiteral("# New"));
    // A missing time reads as 0 rather than stopping the pull.
    EXPECT_EQ(notes[0].appleModified, 0);
}

TEST(SyncApplier, PullKeepsTheModificationTimeWhenTheTextIsTheSame) {
    Note note(QStringLiteral("n"), QStringLiteral("# Same"), kNow - 100, kNow - 100);
    // Same text as the note already holds, given with service time 777 at kNow.
    SyncApplier::pull(note, QStringLiteral("# Same"), 777, kNow);
    // An unchanged text leaves the local modification time alone, while the service time and hash
    // are still recorded.
    EXPECT_EQ(note.modified, kNow - 100);
    EXPECT_EQ(note.appleModified, 777);
    EXPECT_EQ(note.syncHash, Note::syncHashOf(u"# Same"));
}

} // namespace
} // namespace kelp
