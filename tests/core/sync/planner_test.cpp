// Reading the listing and planning the work batch, over literal notes and result records.
#include "noteshtml/noteshtml.h"
#include "sync/syncplanner.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace kelp {
namespace {

// Fixed planning clock handed to every plan, so trashed dates set during planning can be compared
// exactly (the trusted-listing test expects kNow itself).
constexpr Timestamp kNow = 800000000; // 2026-05-10

// A malformed literal gives an empty object, because QJsonDocument::fromJson returns a null
// document on a parse error and object() of that is empty.
QJsonObject record(const char* json) {
    return QJsonDocument::fromJson(json).object();
}

// A linked note in agreement with the service unless `editedAfterSync`.
Note linked(const char* id, const char* text, const char* appleID, double appleModified,
            bool editedAfterSync = false) {
    // Created 5000 and modified 100 before kNow, the same times unlinked() uses, so the two kinds
    // of note differ only in their link fields.
    Note note(QString::fromUtf8(id), QString::fromUtf8(text), kNow - 5000, kNow - 100);
    note.appleID = QString::fromUtf8(appleID);
    note.appleModified = appleModified;
    // When editedAfterSync is set, the hash is of a different text, so it no longer matches
    // note.text(); the planner then sees a local edit ("edited in Kelp" expects an update).
    note.syncHash = Note::syncHashOf(editedAfterSync ? QStringLiteral("older text") : note.text());
    return note;
}

// No appleID and no syncHash: a candidate for a create if it is non-blank and untrashed.
Note unlinked(const char* id, const char* text) {
    return Note(QString::fromUtf8(id), QString::fromUtf8(text), kNow - 5000, kNow - 100);
}

// Pairs are added in the order given, and that order is what fetches follow (see the test with 120
// listed notes).
RemoteListing remote(std::initializer_list<std::pair<const char*, double>> pairs) {
    RemoteListing listing;
    for (const auto& [id, time] : pairs) {
        listing.add(QString::fromUtf8(id), time);
    }
    return listing;
}

// Plans over the notes with the given sync state and Kelp's own write times.
WorkBatch planFor(std::vector<Note>& notes, const RemoteListing& listing, const SyncState& state = {},
                  const QHash<QString, double>& ownWrites = {}, QHash<QString, QString>* pushed = nullptr,
                  SyncHashCache* hashes = nullptr) {
    // plan writes the pushed keys through a reference, so callers that pass no map still need a
    // place for them.
    QHash<QString, QString> ignored;
    // Notes go by non-const reference because planning edits them in place; several tests check
    // trashed, appleID and syncHash on the vector afterwards.
    return SyncPlanner::plan(notes, {listing, state, ownWrites, kNow}, pushed ? *pushed : ignored, hashes);
}

// Remote identifiers in known are not new, so they are not fetched; knowing r0 and r1 makes
// fetching start at r2.
SyncState knowing(std::initializer_list<const char*> ids) {
    SyncState state;
    for (const char* id : ids)
        state.known.insert(QString::fromUtf8(id));
    return state;
}

// "op id" or "op local" per operation, for comparing batches at a glance.
QStringList summary(const QJsonArray& ops) {
    // For example, an update with id A and local n reads "update A n", and a list op with neither
    // key reads just "list".
    QStringList lines;
    for (const QJsonValue& value : ops) {
        const QJsonObject op = value.toObject();
        QString line = op.value(QStringLiteral("op")).toString();
        for (const QString& key : {QStringLiteral("id"), QStringLiteral("local")}) {
            if (op.contains(key))
                line += u' ' + op.value(key).toString();
        }
        lines.append(line);
    }
    return lines;
}

// Only the last successful list counts: "stale" from the earlier list is absent. Pairs whose
// identifier is not a string, or with no time, are dropped; ["c","x",9] is still read with time 9.
TEST(SyncPlannerListing, TheLastListOfPairsBecomesTheRemoteMap) {
    const std::optional<RemoteListing> found = SyncPlanner::listing({
        record(R"({"op":"delete","ok":false,"id":"x","error":"gone"})"),
        record(R"({"op":"list","ok":true,"list":[["stale",1]]})"),
        record(R"({"op":"list","ok":true,"list":[["a",5],[7,5],["b"],[],["c","x",9],["a",8],["d",12.5]]})"),
    });
    ASSERT_TRUE(found);
    // Order follows first appearance: "a" stays first although its later repeat sets its time to
    // 8.
    EXPECT_EQ(found->order(), (QStringList{QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("d")}));
    EXPECT_EQ(found->time(QStringLiteral("a")), 8); // a repeated identifier keeps its last time
    EXPECT_EQ(found->time(QStringLiteral("c")), 9);
    EXPECT_EQ(found->time(QStringLiteral("d")), 12.5);
    EXPECT_FALSE(found->time(QStringLiteral("stale")));
}

// A listing that is missing or not an array of pairs gives the generic message; a list record with
// ok false gives "Apple Notes: " plus its error. An empty list is a valid listing, and a later bad
// get record does not spoil a good one.
TEST(SyncPlannerListing, AMissingOrMalformedListingFailsWithTheLastError) {
    const struct {
        AppleNotes::Results results;
        bool hasListing;
        QString message;
    } cases[] = {
        {{}, false, QStringLiteral("Couldn't read Apple Notes")},
        {{record(R"({"op":"delete","ok":true,"id":"x"})")},
         false,
         QStringLiteral("Couldn't read Apple Notes")},
        {{record(R"({"op":"list","ok":false,"error":"Error: Notes got stuck"})")},
         false,
         QStringLiteral("Apple Notes: Error: Notes got stuck")},
        {{record(R"({"op":"list","ok":true,"list":{}})")},
         false,
         QStringLiteral("Couldn't read Apple Notes")},
        {{record(R"({"op":"list","ok":true,"list":[["a",1],"b"]})")},
         false,
         QStringLiteral("Couldn't read Apple Notes")},
        {{record(R"({"op":"list","ok":true,"list":[]})")}, true, {}},
        {{record(R"({"op":"list","ok":true,"list":[["a",1]]})"), record(R"({"op":"get","error":7})")},
         true,
         {}},
    };
    // The failure message is checked only for the cases that expect no listing.
    for (const auto& c : cases) {
        const std::optional<RemoteListing> found = SyncPlanner::listing(c.results);
        EXPECT_EQ(found.has_value(), c.hasListing);
        if (!c.hasListing) {
            EXPECT_EQ(SyncPlanner::listResult(c.results).message, c.message);
        }
    }
}

// Deletions and the listing travel in one batch, deletions first; the fault tests rely on this
// when a held listing batch carries a queued deletion.
TEST(SyncPlannerListing, QueuedDeletionsGoBeforeTheListing) {
    EXPECT_EQ(
        summary(SyncPlanner::listingBatch({QStringLiteral("x1"), QStringLiteral("x2")})),
        (QStringList{QStringLiteral("delete x1"), QStringLiteral("delete x2"), QStringLiteral("list")}));
    EXPECT_EQ(summary(SyncPlanner::listingBatch({})), QStringList{QStringLiteral("list")});
}

// Empty, whitespace-only, title-only ("# ") and trashed notes are all skipped, so only "fresh" is
// sent.
TEST(SyncPlanner, OnlyNonBlankUntrashedUnlinkedNotesAreCreated) {
    std::vector<Note> notes{unlinked("blank", ""), unlinked("spaces", " \n\t\n"),
                            unlinked("title-only", "# "), unlinked("fresh", "# Fresh\nbody"),
                            unlinked("binned", "# Gone")};
    notes[4].trashed = true;
    QHash<QString, QString> pushed;
    // No known identifiers and an empty listing, so nothing is fetched and the batch holds only
    // creates.
    const WorkBatch batch = planFor(notes, remote({}), {}, {}, &pushed);
    ASSERT_EQ(summary(batch.ops), QStringList{QStringLiteral("create fresh")});
    EXPECT_EQ(batch.ops[0].toObject().value(QStringLiteral("html")).toString(),
              NotesHTML::fromMarkdown(u"# Fresh\nbody"));
    EXPECT_EQ(batch.pendingHashes.value(QStringLiteral("fresh")), Note::syncHashOf(u"# Fresh\nbody"));
    EXPECT_EQ(pushed.value(QStringLiteral("fresh")), NotesHTML::plainKey(u"# Fresh\nbody"));
    // Planning a create leaves every local note unchanged; the link is written only once the
    // service answers.
    EXPECT_TRUE(batch.changed.isEmpty());
    // Remembered before the batch leaves, so a lost answer can be recognised.
    EXPECT_EQ(batch.stateChange.createsSent.value(QStringLiteral("fresh")),
              (PendingCreate{Note::syncHashOf(u"# Fresh\nbody"), NotesHTML::plainKey(u"# Fresh\nbody")}));
}

// The operation depends on whether the local text still matches syncHash and whether the listed
// time differs from appleModified, earlier or later. The one 1 ms allowance applies only to a
// recorded own write: 1000 against 1001 with own write 1000 is no change, 1002 is.
TEST(SyncPlanner, LinkedNotesArePushedFetchedOrLeftByWhichSideChanged) {
    // Sentinel meaning that no own write is recorded, so no entry goes into ownWrites.
    constexpr double none = -1;
    const struct {
        const char* name;
        double appleModified;
        double listed;
        double ownWrite; // the time the service gave Kelp's last write, or none
        bool editedLocally;
        bool readOnly;
        bool hasHash;
        bool locked;
        const char* expected; // the note's operation, or "" for none
    } cases[] = {
        {"in agreement", 1000, 1000, none, false, false, true, false, ""},
        {"edited in Kelp", 1000, 1000, none, true, false, true, false, "update"},
        {"never agreed", 1000, 1000, none, false, false, false, false, "update"},
        {"read-only edit is settled against the service", 1000, 1000, none, true, true, true, false, "get"},
        {"read-only in agreement", 1000, 1000, none, false, true, true, false, ""},
        {"1 ms later from the service is a change", 1000, 1001, none, false, false, true, false, "get"},
        {"1 ms after Kelp's own write is not", 1000, 1001, 1000, false, false, true, false, ""},
        {"1 ms after Kelp's own write, edited in Kelp", 1000, 1001, 1000, true, false, true, false, "update"},
        {"2 ms after Kelp's own write is a change", 1000, 1002, 1000, false, false, true, false, "get"},
        {"both sides changed: fetched, decided later", 1000, 1002, none, true, false, true, false, "get"},
        {"read-only and changed remotely", 1000, 5000, none, false, true, true, false, "get"},
        {"an older listed time is a change too", 1000, 900, none, false, false, true, false, "get"},
        {"locked in the service: an edit is never sent", 1000, 1000, none, true, false, true, true, ""},
    };
    // Each case gets a fresh single note "n" linked to "A", so cases cannot influence one another.
    for (const auto& c : cases) {
        std::vector<Note> notes{linked("n", "# Note\ntext", "A", c.appleModified, c.editedLocally)};
        notes[0].readOnly = c.readOnly;
        // Without a hash the note never agreed with the service, which the table expects to send
        // as an update.
        if (!c.hasHash)
            notes[0].syncHash.reset();
        QHash<QString, double> ownWrites;
        if (c.ownWrite != none)
            ownWrites.insert(QStringLiteral("A"), c.ownWrite);
        // "A" is known, so it never counts as a new remote note and is never fetched for that
        // reason.
        SyncState state = knowing({"A"});
        if (c.locked)
            state.locked.insert(QStringLiteral("A"));
        QHash<QString, QString> pushed;
        const WorkBatch batch = planFor(notes, remote({{"A", c.listed}}), state, ownWrites, &pushed);
        const QString expected = QString::fromUtf8(c.expected);
        // Maps the table's word to the summary line: "update A n" for an update, "get A" for a
        // fetch.
        EXPECT_EQ(summary(batch.ops), expected.isEmpty() ? QStringList()
                                                         : QStringList{expected == QStringLiteral("update")
                                                                           ? QStringLiteral("update A n")
                                                                           : QStringLiteral("get A")})
            << c.name;
        // pushed gains an entry only when an update is planned, never for a fetch or for no
        // operation.
        EXPECT_EQ(pushed.contains(QStringLiteral("n")), expected == QStringLiteral("update")) << c.name;
        // While "A" is still listed, planning never unlinks the note, whatever operation it picks.
        EXPECT_EQ(notes[0].appleID, QStringLiteral("A")) << c.name;
        EXPECT_TRUE(batch.changed.isEmpty()) << c.name;
    }
}

// The hash cache must catch an edit that keeps the text length, and must not hand a cached entry
// to a different note after the vector shrinks.
TEST(SyncPlanner, RememberedHashesFollowEveryEdit) {
    std::vector<Note> notes{linked("a", "# Same size one", "A", 1000),
                            linked("b", "# Same size two", "B", 1000)};
    SyncHashCache hashes;
    QHash<QString, QString> pushed;
    const RemoteListing listing = remote({{"A", 1000}, {"B", 1000}});
    const SyncState known = knowing({"A", "B"});
    EXPECT_TRUE(planFor(notes, listing, known, {}, &pushed, &hashes).isEmpty());
    // Same length as "# Same size two", so only a content check can tell that the text changed.
    notes[1].setText(QStringLiteral("# Same size 2wo")); // an edit that keeps the length
    EXPECT_EQ(summary(planFor(notes, listing, known, {}, &pushed, &hashes).ops),
              QStringList{QStringLiteral("update B b")});
    // Note b now sits at index 0, where a used to be.
    notes.erase(notes.begin()); // positions shift: the entries no longer match their notes
    // Marks b's edited text as agreed with the service, so this plan expects no operation.
    notes[0].syncHash = Note::syncHashOf(notes[0].text());
    EXPECT_TRUE(planFor(notes, listing, known, {}, &pushed, &hashes).isEmpty());
    // Gives b the text that a had at index 0; it must still count as an edit to b and not match
    // a's old cache entry.
    notes[0].setText(QStringLiteral("# Same size one"));
    EXPECT_EQ(summary(planFor(notes, listing, known, {}, &pushed, &hashes).ops),
              QStringList{QStringLiteral("update B b")});
}

TEST(SyncPlanner, AnUpdateCarriesTheHtmlAndRemembersWhatWasSent) {
    // Edited after sync, with no sync state given; being linked and listed at the same time is
    // enough for an update.
    std::vector<Note> notes{linked("n", "# Plan\n- [ ] milk", "A", 1000, true)};
    QHash<QString, QString> pushed;
    const WorkBatch batch = planFor(notes, remote({{"A", 1000}}), {}, {}, &pushed);
    ASSERT_EQ(batch.ops.size(), 1);
    const QJsonObject update = batch.ops[0].toObject();
    // The update holds exactly four keys: op, id, local and the HTML built from the Markdown text.
    EXPECT_EQ(update, QJsonObject({{QStringLiteral("op"), QStringLiteral("update")},
                                   {QStringLiteral("id"), QStringLiteral("A")},
                                   {QStringLiteral("local"), QStringLiteral("n")},
                                   {QStringLiteral("html"), NotesHTML::fromMarkdown(notes[0].text())}}));
    EXPECT_EQ(batch.pendingHashes.value(QStringLiteral("n")), Note::syncHashOf(notes[0].text()));
    EXPECT_EQ(pushed.value(QStringLiteral("n")), NotesHTML::plainKey(notes[0].text()));
}

// Trashing wins over both the local edit and the changed listed time (9000 against 1000): only a
// delete is planned.
TEST(SyncPlanner, ATrashedLinkedNoteDeletesItsRemoteNoteAndStaysLinkedUntilThatIsConfirmed) {
    std::vector<Note> notes{linked("t", "# Trashed", "A", 1000, true)};
    notes[0].trashed = true;
    notes[0].trashedDate = kNow - 50;
    const WorkBatch batch = planFor(notes, remote({{"A", 9000}}), knowing({"A"}));
    EXPECT_EQ(summary(batch.ops), QStringList{QStringLiteral("delete A")});
    EXPECT_TRUE(batch.changed.isEmpty());
    EXPECT_EQ(notes[0].appleID, QStringLiteral("A"));
    EXPECT_EQ(notes[0].text(), QStringLiteral("# Trashed")); // the text stays in the local trash
    EXPECT_EQ(notes[0].trashedDate, kNow - 50);
    EXPECT_EQ(batch.newRemoteCount, 0) << "its identifier is linked, so it is not new";
}

// Two linked notes and an empty listing: 2 missing is within the small-library limit of 10, so the
// listing is trusted.
TEST(SyncPlanner, AFewLinkedNotesGoneFromTheListingMoveToTheLocalTrash) {
    std::vector<Note> notes{linked("live", "# Live", "A", 1000), linked("binned", "# Binned", "B", 1000)};
    notes[1].trashed = true;
    notes[1].trashedDate = kNow - 3600;
    const WorkBatch batch = planFor(notes, remote({}), knowing({"A", "B"}));
    EXPECT_TRUE(batch.ops.isEmpty());
    EXPECT_TRUE(batch.heldMissing.isEmpty());
    EXPECT_EQ(batch.changed, (QStringList{QStringLiteral("live"), QStringLiteral("binned")}));
    for (const Note& note : notes) {
        EXPECT_TRUE(note.trashed);
        EXPECT_FALSE(note.appleID);
        EXPECT_FALSE(note.syncHash);
    }
    // The live note takes the planning time as its trashed date.
    EXPECT_EQ(notes[0].trashedDate, kNow);
    EXPECT_EQ(notes[1].trashedDate, kNow - 3600); // an already trashed note keeps its date
}

// Up to 10 linked notes, or up to a quarter of them, may go missing at once; past that the listing is
// not trusted: nothing is trashed or unlinked, and the run reports which notes are missing.
TEST(SyncPlanner, ManyLinkedNotesGoneAtOnceAreKeptLinked) {
    // Held exactly when the missing count exceeds the larger of 10 and a quarter of the linked
    // notes. With 12 linked the quarter is 3, so 10 governs (11 missing is held); with 100 linked,
    // 25 missing passes and 26 is held.
    const struct {
        int linkedNotes;
        int listed;
        bool held;
    } cases[] = {
        {12, 2, false},   // 10 missing: the limit for small libraries
        {12, 1, true},    // 11 missing
        {12, 0, true},    // an empty listing
        {100, 75, false}, // a quarter
        {100, 74, true},  // just past a quarter
    };
    for (const auto& c : cases) {
        std::vector<Note> notes;
        RemoteListing listing;
        SyncState state;
        // Note i links to remote "A"+i and every one is known; only the first `listed` of them
        // appear in the listing.
        for (int i = 0; i < c.linkedNotes; ++i) {
            const QByteArray id = QByteArray::number(i);
            notes.push_back(linked(id.constData(), "# Text", ("A" + id).constData(), 1000));
            state.known.insert(QString::fromUtf8("A" + id));
            if (i < c.listed)
                listing.add(QString::fromUtf8("A" + id), 1000);
        }
        // "gone" is never listed, yet as a trashed note it is left out of the missing count; it is
        // unlinked only when the listing is trusted.
        Note binned = linked("binned", "# Binned", "gone", 1000);
        binned.trashed = true; // a trashed note's absence is expected: it never counts
        notes.push_back(binned);
        const WorkBatch batch = planFor(notes, listing, state);
        const int missing = c.linkedNotes - c.listed;
        SCOPED_TRACE(::testing::Message() << c.linkedNotes << " linked, " << missing << " missing");
        // When held, every missing note is reported, not just those past the limit.
        EXPECT_EQ(batch.heldMissing.size(), c.held ? missing : 0);
        int trashed = 0;
        for (const Note& note : notes)
            trashed += note.trashed && note.id != QStringLiteral("binned");
        EXPECT_EQ(trashed, c.held ? 0 : missing);
        EXPECT_EQ(!notes.back().appleID, !c.held) << "a listing that is not trusted unlinks nothing";
    }
}

// A remembered create may have reached the service with its answer lost; new service notes must be
// fetched and compared before it is sent again.
TEST(SyncPlanner, ACreateThatMayHaveGoneThroughWaitsForTheNewServiceNotes) {
    std::vector<Note> notes{unlinked("sent", "# Sent once"), unlinked("fresh", "# Fresh")};
    SyncState state;
    state.pendingCreates.insert(QStringLiteral("sent"),
                                {Note::syncHashOf(u"# Sent once"), NotesHTML::plainKey(u"# Sent once")});
    // A pending create whose local note no longer exists in the vector.
    state.pendingCreates.insert(QStringLiteral("deleted"), {QStringLiteral("h"), QStringLiteral("k")});
    // New service notes to compare with: the remembered create is held back, the new note goes out.
    WorkBatch batch = planFor(notes, remote({{"N", 5}}), state);
    // "N" is unknown and unlinked, so it is fetched ahead of the creates; "sent" is held back
    // while "fresh" still goes out.
    EXPECT_EQ(summary(batch.ops), (QStringList{QStringLiteral("get N"), QStringLiteral("create fresh")}));
    EXPECT_EQ(batch.heldCreates, 1);
    EXPECT_TRUE(batch.stateChange.createsEnded.isEmpty());
    // Nothing new in the service: the create never happened, so it goes out again; a create for a
    // note that is gone is forgotten.
    batch = planFor(notes, remote({}), state);
    // With no new service notes, "sent" is created again and the create for the vanished "deleted"
    // note is ended.
    EXPECT_EQ(summary(batch.ops),
              (QStringList{QStringLiteral("create sent"), QStringLiteral("create fresh")}));
    EXPECT_EQ(batch.stateChange.createsEnded, QStringList{QStringLiteral("deleted")});
    // Applying the change drops "deleted" and keeps "sent", which leaves two pending creates in
    // all.
    SyncState after = state;
    batch.stateChange.applyTo(after);
    EXPECT_EQ(after.pendingCreates.keys().size(), 2);
    EXPECT_TRUE(after.pendingCreates.contains(QStringLiteral("sent")));
}

// Outcomes per queued deletion: ok is confirmed; refused gets a first failure and stays; tired
// reaches the limit and is given up; gone counts as done from its "Can't get object." error;
// unanswered and unlisted have no record and stay.
TEST(SyncPlanner, QueuedDeletionsLeaveTheQueueOnlyOnceConfirmed) {
    SyncState state;
    state.deleteQueue = {QStringLiteral("ok"),         QStringLiteral("refused"), QStringLiteral("tired"),
                         QStringLiteral("unanswered"), QStringLiteral("gone"),    QStringLiteral("unlisted")};
    // One below the limit, so this run's refusal reaches kMaxDeleteFailures.
    state.deleteFailures.insert(QStringLiteral("tired"), SyncPlanner::kMaxDeleteFailures - 1);
    const AppleNotes::Results results{
        record(R"({"op":"delete","ok":true,"id":"ok"})"),
        record(R"({"op":"delete","ok":false,"id":"refused","error":"Error: busy"})"),
        record(R"({"op":"delete","ok":false,"id":"tired","error":"Error: busy"})"),
        record(R"({"op":"delete","ok":false,"id":"gone","error":"Error: Can't get object."})"),
        record(R"({"op":"list","ok":true,"list":[["ok",1],["refused",1],["tired",1],["unanswered",1]]})"),
    };
    const SyncPlanner::QueueOutcome outcome =
        SyncPlanner::settleDeletes(state.deleteQueue, results, *SyncPlanner::listing(results), state);
    EXPECT_EQ(outcome.change.dequeued,
              (QStringList{QStringLiteral("ok"), QStringLiteral("tired"), QStringLiteral("gone")}));
    EXPECT_EQ(outcome.change.deleteFailures, (QHash<QString, int>{{QStringLiteral("refused"), 1}}));
    // Only the deletion that hit the failure limit is reported as given up; "gone" is dequeued
    // without that report.
    EXPECT_EQ(outcome.gaveUp, QStringList{QStringLiteral("tired")});
    outcome.change.applyTo(state);
    EXPECT_EQ(state.deleteQueue, (QStringList{QStringLiteral("refused"), QStringLiteral("unanswered"),
                                              QStringLiteral("unlisted")}))
        << "a deletion without an answer stays queued, whatever the listing says";
}

// 121 listed: "linked" belongs to a note and r0 and r1 are known, which leaves 118 new; only the
// first 50, r2 to r51, are fetched, in listing order.
TEST(SyncPlanner, AtMostFiftyNewRemoteNotesAreFetchedInListingOrder) {
    RemoteListing listing;
    for (int i = 0; i < 120; ++i) {
        listing.add(QStringLiteral("r%1").arg(i), 1000 + i);
    }
    // A remote linked to a local note, so it is neither new nor fetched.
    listing.add(QStringLiteral("linked"), 1);
    std::vector<Note> notes{linked("n", "# N", "linked", 1)};
    const WorkBatch batch = planFor(notes, listing, knowing({"r0", "r1"}));
    EXPECT_EQ(batch.newRemoteCount, 118);
    ASSERT_EQ(batch.ops.size(), 50);
    EXPECT_EQ(summary(batch.ops).first(), QStringLiteral("get r2"));
    EXPECT_EQ(summary(batch.ops).last(), QStringLiteral("get r51"));
    EXPECT_EQ(batch.newFetches.size(), 50);
}

// Per-note work (b's update, then the delete for trashed a) comes in note order, then fetches in
// listing order (X, Y), then creates in note order.
TEST(SyncPlanner, OperationsComeInNoteOrderThenFetchesThenCreations) {
    std::vector<Note> notes{unlinked("new1", "# One"), linked("b", "# B", "B", 1000, true),
                            linked("a", "# A", "A", 1000), unlinked("new2", "# Two")};
    notes[2].trashed = true;
    // No state is given, so X and Y are new, while A and B are linked and therefore not treated as
    // new.
    const WorkBatch batch = planFor(notes, remote({{"X", 5}, {"A", 1000}, {"B", 1000}, {"Y", 6}}));
    EXPECT_EQ(
        summary(batch.ops),
        (QStringList{QStringLiteral("update B b"), QStringLiteral("delete A"), QStringLiteral("get X"),
                     QStringLiteral("get Y"), QStringLiteral("create new1"), QStringLiteral("create new2")}));
}

} // namespace
} // namespace kelp
