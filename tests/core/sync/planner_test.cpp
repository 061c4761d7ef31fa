// Reading the listing and planning the work batch, over literal notes and result records.
#include "noteshtml/noteshtml.h"
#include "sync/syncplanner.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace kelp {
namespace {

constexpr Timestamp kNow = 800000000; // 2026-05-10

QJsonObject record(const char* json) {
    return QJsonDocument::fromJson(json).object();
}

// A linked note in agreement with the service unless `editedAfterSync`.
Note linked(const char* id, const char* text, const char* appleID, double appleModified,
            bool editedAfterSync = false) {
    Note note(QString::fromUtf8(id), QString::fromUtf8(text), kNow - 5000, kNow - 100);
    note.appleID = QString::fromUtf8(appleID);
    note.appleModified = appleModified;
    note.syncHash = Note::syncHashOf(editedAfterSync ? QStringLiteral("older text") : note.text());
    return note;
}

Note unlinked(const char* id, const char* text) {
    return Note(QString::fromUtf8(id), QString::fromUtf8(text), kNow - 5000, kNow - 100);
}

RemoteListing remote(std::initializer_list<std::pair<const char*, double>> pairs) {
    RemoteListing listing;
    for (const auto& [id, time] : pairs) {
        listing.add(QString::fromUtf8(id), time);
    }
    return listing;
}

// "op id" or "op local" per operation, for comparing batches at a glance.
QStringList summary(const QJsonArray& ops) {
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

TEST(SyncPlannerListing, TheLastListOfPairsBecomesTheRemoteMap) {
    const std::optional<RemoteListing> found = SyncPlanner::listing({
        record(R"({"op":"delete","ok":false,"id":"x","error":"gone"})"),
        record(R"({"op":"list","ok":true,"list":[["stale",1]]})"),
        record(R"({"op":"list","ok":true,"list":[["a",5],[7,5],["b"],[],["c","x",9],["a",8],["d",12.5]]})"),
    });
    ASSERT_TRUE(found);
    EXPECT_EQ(found->order(), (QStringList{QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("d")}));
    EXPECT_EQ(found->time(QStringLiteral("a")), 8); // a repeated identifier keeps its last time
    EXPECT_EQ(found->time(QStringLiteral("c")), 9);
    EXPECT_EQ(found->time(QStringLiteral("d")), 12.5);
    EXPECT_FALSE(found->time(QStringLiteral("stale")));
}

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
    for (const auto& c : cases) {
        const std::optional<RemoteListing> found = SyncPlanner::listing(c.results);
        EXPECT_EQ(found.has_value(), c.hasListing);
        if (!c.hasListing) {
            EXPECT_EQ(SyncPlanner::listResult(c.results).message, c.message);
        }
    }
}

TEST(SyncPlannerListing, QueuedDeletionsGoBeforeTheListing) {
    EXPECT_EQ(
        summary(SyncPlanner::listingBatch({QStringLiteral("x1"), QStringLiteral("x2")})),
        (QStringList{QStringLiteral("delete x1"), QStringLiteral("delete x2"), QStringLiteral("list")}));
    EXPECT_EQ(summary(SyncPlanner::listingBatch({})), QStringList{QStringLiteral("list")});
}

TEST(SyncPlanner, OnlyNonBlankUntrashedUnlinkedNotesAreCreated) {
    std::vector<Note> notes{unlinked("blank", ""), unlinked("spaces", " \n\t\n"),
                            unlinked("title-only", "# "), unlinked("fresh", "# Fresh\nbody"),
                            unlinked("binned", "# Gone")};
    notes[4].trashed = true;
    QHash<QString, QString> pushed;
    const WorkBatch batch = SyncPlanner::plan(notes, remote({}), {}, pushed, kNow);
    ASSERT_EQ(summary(batch.ops), QStringList{QStringLiteral("create fresh")});
    EXPECT_EQ(batch.ops[0].toObject().value(QStringLiteral("html")).toString(),
              NotesHTML::fromMarkdown(u"# Fresh\nbody"));
    EXPECT_EQ(batch.pendingHashes.value(QStringLiteral("fresh")), Note::syncHashOf(u"# Fresh\nbody"));
    EXPECT_EQ(pushed.value(QStringLiteral("fresh")), NotesHTML::plainKey(u"# Fresh\nbody"));
    EXPECT_TRUE(batch.changed.isEmpty());
}

TEST(SyncPlanner, LinkedNotesArePushedFetchedOrLeftByWhichSideChanged) {
    const struct {
        const char* name;
        double appleModified;
        double listed;
        bool editedLocally;
        bool readOnly;
        bool hasHash;
        const char* expected; // the note's operation, or "" for none
    } cases[] = {
        {"in agreement", 1000, 1000, false, false, true, ""},
        {"edited in Kelp", 1000, 1000, true, false, true, "update"},
        {"never agreed", 1000, 1000, false, false, false, "update"},
        {"read-only edit stays local", 1000, 1000, true, true, true, ""},
        {"1 ms later is not a change", 1000, 1001, false, false, true, ""},
        {"1 ms later, edited in Kelp", 1000, 1001, true, false, true, "update"},
        {"2 ms later is a change", 1000, 1002, false, false, true, "get"},
        {"both sides changed: fetched, decided later", 1000, 1002, true, false, true, "get"},
        {"read-only and changed remotely", 1000, 5000, false, true, true, "get"},
        {"an older listed time is no change", 1000, 900, false, false, true, ""},
    };
    for (const auto& c : cases) {
        std::vector<Note> notes{linked("n", "# Note\ntext", "A", c.appleModified, c.editedLocally)};
        notes[0].readOnly = c.readOnly;
        if (!c.hasHash)
            notes[0].syncHash.reset();
        QHash<QString, QString> pushed;
        const WorkBatch batch = SyncPlanner::plan(notes, remote({{"A", c.listed}}), {}, pushed, kNow);
        const QString expected = QString::fromUtf8(c.expected);
        EXPECT_EQ(summary(batch.ops), expected.isEmpty() ? QStringList()
                                                         : QStringList{expected == QStringLiteral("update")
                                                                           ? QStringLiteral("update A n")
                                                                           : QStringLiteral("get A")})
            << c.name;
        EXPECT_EQ(pushed.contains(QStringLiteral("n")), expected == QStringLiteral("update")) << c.name;
        EXPECT_EQ(notes[0].appleID, QStringLiteral("A")) << c.name;
        EXPECT_TRUE(batch.changed.isEmpty()) << c.name;
    }
}

TEST(SyncPlanner, RememberedHashesFollowEveryEdit) {
    std::vector<Note> notes{linked("a", "# Same size one", "A", 1000),
                            linked("b", "# Same size two", "B", 1000)};
    SyncHashCache hashes;
    QHash<QString, QString> pushed;
    const RemoteListing listing = remote({{"A", 1000}, {"B", 1000}});
    const QSet<QString> known{QStringLiteral("A"), QStringLiteral("B")};
    EXPECT_TRUE(SyncPlanner::plan(notes, listing, known, pushed, kNow, &hashes).isEmpty());
    notes[1].setText(QStringLiteral("# Same size 2wo")); // an edit that keeps the length
    EXPECT_EQ(summary(SyncPlanner::plan(notes, listing, known, pushed, kNow, &hashes).ops),
              QStringList{QStringLiteral("update B b")});
    notes.erase(notes.begin()); // positions shift: the entries no longer match their notes
    notes[0].syncHash = Note::syncHashOf(notes[0].text());
    EXPECT_TRUE(SyncPlanner::plan(notes, listing, known, pushed, kNow, &hashes).isEmpty());
    notes[0].setText(QStringLiteral("# Same size one"));
    EXPECT_EQ(summary(SyncPlanner::plan(notes, listing, known, pushed, kNow, &hashes).ops),
              QStringList{QStringLiteral("update B b")});
}

TEST(SyncPlanner, AnUpdateCarriesTheHtmlAndRemembersWhatWasSent) {
    std::vector<Note> notes{linked("n", "# Plan\n- [ ] milk", "A", 1000, true)};
    QHash<QString, QString> pushed;
    const WorkBatch batch = SyncPlanner::plan(notes, remote({{"A", 1000}}), {}, pushed, kNow);
    ASSERT_EQ(batch.ops.size(), 1);
    const QJsonObject update = batch.ops[0].toObject();
    EXPECT_EQ(update, QJsonObject({{QStringLiteral("op"), QStringLiteral("update")},
                                   {QStringLiteral("id"), QStringLiteral("A")},
                                   {QStringLiteral("local"), QStringLiteral("n")},
                                   {QStringLiteral("html"), NotesHTML::fromMarkdown(notes[0].text())}}));
    EXPECT_EQ(batch.pendingHashes.value(QStringLiteral("n")), Note::syncHashOf(notes[0].text()));
    EXPECT_EQ(pushed.value(QStringLiteral("n")), NotesHTML::plainKey(notes[0].text()));
}

TEST(SyncPlanner, ATrashedLinkedNoteDeletesItsRemoteNoteAndIsUnlinked) {
    std::vector<Note> notes{linked("t", "# Trashed", "A", 1000, true)};
    notes[0].trashed = true;
    notes[0].trashedDate = kNow - 50;
    QHash<QString, QString> pushed;
    const WorkBatch batch = SyncPlanner::plan(notes, remote({{"A", 9000}}), {}, pushed, kNow);
    EXPECT_EQ(summary(batch.ops), QStringList{QStringLiteral("delete A")});
    EXPECT_EQ(batch.remoteDeletes, QStringList{QStringLiteral("A")});
    EXPECT_EQ(batch.changed, QStringList{QStringLiteral("t")});
    EXPECT_FALSE(notes[0].appleID);
    EXPECT_FALSE(notes[0].syncHash);
    EXPECT_EQ(notes[0].text(), QStringLiteral("# Trashed")); // the text stays in the local trash
    EXPECT_EQ(notes[0].trashedDate, kNow - 50);
    EXPECT_EQ(batch.newRemoteCount, 0) << "its identifier is linked, so it is not new";
}

TEST(SyncPlanner, ALinkedNoteGoneFromTheListingMovesToTheLocalTrash) {
    std::vector<Note> notes{linked("live", "# Live", "A", 1000), linked("binned", "# Binned", "B", 1000)};
    notes[1].trashed = true;
    notes[1].trashedDate = kNow - 3600;
    QHash<QString, QString> pushed;
    const WorkBatch batch = SyncPlanner::plan(notes, remote({}), {}, pushed, kNow);
    EXPECT_TRUE(batch.ops.isEmpty());
    EXPECT_EQ(batch.changed, (QStringList{QStringLiteral("live"), QStringLiteral("binned")}));
    for (const Note& note : notes) {
        EXPECT_TRUE(note.trashed);
        EXPECT_FALSE(note.appleID);
        EXPECT_FALSE(note.syncHash);
    }
    EXPECT_EQ(notes[0].trashedDate, kNow);
    EXPECT_EQ(notes[1].trashedDate, kNow - 3600); // an already trashed note keeps its date
}

TEST(SyncPlanner, AtMostFiftyNewRemoteNotesAreFetchedInListingOrder) {
    RemoteListing listing;
    for (int i = 0; i < 120; ++i) {
        listing.add(QStringLiteral("r%1").arg(i), 1000 + i);
    }
    listing.add(QStringLiteral("linked"), 1);
    const QSet<QString> known{QStringLiteral("r0"), QStringLiteral("r1")};
    std::vector<Note> notes{linked("n", "# N", "linked", 1)};
    QHash<QString, QString> pushed;
    const WorkBatch batch = SyncPlanner::plan(notes, listing, known, pushed, kNow);
    EXPECT_EQ(batch.newRemoteCount, 118);
    ASSERT_EQ(batch.ops.size(), 50);
    EXPECT_EQ(summary(batch.ops).first(), QStringLiteral("get r2"));
    EXPECT_EQ(summary(batch.ops).last(), QStringLiteral("get r51"));
}

TEST(SyncPlanner, OperationsComeInNoteOrderThenFetchesThenCreations) {
    std::vector<Note> notes{unlinked("new1", "# One"), linked("b", "# B", "B", 1000, true),
                            linked("a", "# A", "A", 1000), unlinked("new2", "# Two")};
    notes[2].trashed = true;
    QHash<QString, QString> pushed;
    const WorkBatch batch =
        SyncPlanner::plan(notes, remote({{"X", 5}, {"A", 1000}, {"B", 1000}, {"Y", 6}}), {}, pushed, kNow);
    EXPECT_EQ(
        summary(batch.ops),
        (QStringList{QStringLiteral("update B b"), QStringLiteral("delete A"), QStringLiteral("get X"),
                     QStringLiteral("get Y"), QStringLiteral("create new1"), QStringLiteral("create new2")}));
}

} // namespace
} // namespace kelp
