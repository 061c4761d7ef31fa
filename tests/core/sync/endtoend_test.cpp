// Kelp against kelp-notes-host run as a child process through the bridge, with the host's store and
// the exchange files in this test's temporary folders: a full cycle of changes on both sides, every
// failure the bridge can report, and two Kelp data folders syncing through one host.
#include "noteshtml/noteshtml.h"
#include "sync/notesbridge.h"
#include "syncfixture.h"
#include "testenvironment.h"

#include <QDir>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

namespace kelp::test {
namespace {

// Each test gets its own host folder through the environment, and each open() gets its own Kelp
// data folder and bridge. The bridges are held by the fixture, so each one outlives the stores
// made in the test body.
class EndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        hostFolder = makeTempFolder(QStringLiteral("host"));
        // This is set before any host process starts, so every child process started afterwards
        // inherits it and uses this test's store rather than a shared one.
        qputenv("KELP_NOTES_HOST_DIR", hostFolder.toUtf8());
    }

    std::unique_ptr<SyncStore> open() {
        const QString folder = makeTempFolder(QStringLiteral("kelp"));
        // The bridge is pushed first so that bridges.back() is the new one. Each bridge lives
        // behind a unique_ptr, so a later push_back that reallocates the vector moves only the
        // pointer and not the bridge the transport was given.
        bridges.push_back(std::make_unique<NotesBridge>(QStringLiteral(KELP_NOTES_HOST_PATH)));
        auto made = std::make_unique<SyncStore>(hostProcessTransport(*bridges.back(), folder), false, nullptr,
                                                nullptr, folder);
        // notes() is read again on every pass because each deletion changes it. The store
        // therefore starts with zero notes, which the size checks in the tests rely on.
        while (!made->store->notes().empty()) // the welcome note of a fresh store with sync off
            made->store->deletePermanently(made->store->notes().front().id);
        return made;
    }

    // A person using the notes service: runs a kelp-notes-host subcommand and returns its output.
    static QString host(const QStringList& arguments) {
        QProcess process;
        process.start(QStringLiteral(KELP_NOTES_HOST_PATH), arguments);
        // EXPECT rather than ASSERT lets a timeout or failed exit be reported while the test goes
        // on with whatever output there is.
        EXPECT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitCode(), 0)
            << arguments.join(u' ').toStdString() << ": " << process.readAllStandardError().toStdString();
        // Trimming drops the trailing newline, so a returned ID from "add" compares equal to IDs
        // read from "list".
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }
    static QString hostMarkdown(const QString& id) {
        // "show" prints the note's HTML body; converting it to Markdown lets tests compare it with
        // Kelp's text.
        return NotesHTML::toMarkdown(host({QStringLiteral("show"), id}));
    }
    static QStringList listed() {
        QStringList ids;
        // Each listing line starts with the ID before the first tab. SkipEmptyParts makes an empty
        // listing give an empty list, not one empty ID.
        for (const QString& line : host({QStringLiteral("list")}).split(u'\n', Qt::SkipEmptyParts))
            ids.append(line.section(u'\t', 0, 0));
        return ids;
    }
    static QStringList exchangeFiles() {
        // Only files matching ops-* and result-* count, so anything else in the exchange folder is
        // ignored.
        return QDir(AppleNotes::exchangeFolder())
            .entryList({QStringLiteral("ops-*"), QStringLiteral("result-*")}, QDir::Files);
    }
    // A run, checked to leave no exchange file behind.
    static QString sync(SyncStore& s) {
        const QString error = s.sync();
        // The check runs after failed runs too, which is what the failure tests rely on.
        EXPECT_EQ(exchangeFiles(), QStringList());
        return error;
    }
    static QStringList plainKeys(const NoteStore& store) {
        QStringList keys;
        for (const Note& note : store.notes()) {
            // Trashed notes are left out, so a note trashed locally does not count against the
            // other store.
            if (!note.trashed)
                keys.append(NotesHTML::plainKey(note.text()));
        }
        // Sorting makes two stores compare equal whatever order their notes are in.
        keys.sort();
        return keys;
    }

    QString hostFolder;
    std::vector<std::unique_ptr<NotesBridge>> bridges;
};

TEST_F(EndToEndTest, ChangesTravelBothWays) {
    // Added before Kelp's first run, so it belongs to the baseline: it is marked known and not
    // imported.
    const QString before = host({QStringLiteral("add"), QStringLiteral("Already here")});
    auto s = open();
    const QString mine = s->add(QStringLiteral("# Shopping\n- [ ] milk\n**eggs** 🥚"));
    ASSERT_EQ(sync(*s), QString());
    EXPECT_TRUE(s->store->syncState().known.contains(before));
    ASSERT_EQ(s->store->notes().size(), 1u) << "notes there before the first run are left alone";
    // value_or gives an empty ID when there is no link, so the listing check below fails cleanly
    // instead of dereferencing an empty optional.
    const QString remote = s->store->note(mine)->appleID.value_or(QString());
    ASSERT_TRUE(listed().contains(remote));
    // The pushed body is exactly the HTML that NotesHTML makes from Kelp's Markdown.
    EXPECT_EQ(host({QStringLiteral("show"), remote}), NotesHTML::fromMarkdown(s->store->note(mine)->text()));

    s->store->updateText(mine, QStringLiteral("# Shopping\n- [x] milk\n**eggs** 🥚\nbread"));
    ASSERT_EQ(sync(*s), QString());
    // Plain keys ignore markup, spacing and case (for example "# Trip\npack the tent" gives
    // "trippackthetent"), so the host's HTML round trip need not reproduce the Markdown exactly.
    EXPECT_EQ(NotesHTML::plainKey(hostMarkdown(remote)), NotesHTML::plainKey(s->store->note(mine)->text()));

    // A few milliseconds pass so the host's edit gets a later modification time than the one the
    // previous run recorded.
    QTest::qWait(5);
    host({QStringLiteral("edit"), remote, QStringLiteral("Shopping\nmilk, bread and butter")});
    ASSERT_EQ(sync(*s), QString());
    // The host note's first line comes back as a heading: "Shopping\nmilk, bread and butter"
    // becomes "# Shopping\nmilk, bread and butter".
    EXPECT_EQ(s->store->note(mine)->text(), QStringLiteral("# Shopping\nmilk, bread and butter"));

    const QString imported =
        host({QStringLiteral("add"), QStringLiteral("Written on the phone\nsecond line")});
    ASSERT_EQ(sync(*s), QString());
    const Note* fromPhone = s->linkedTo(imported);
    ASSERT_TRUE(fromPhone);
    EXPECT_EQ(fromPhone->text(), QStringLiteral("# Written on the phone\nsecond line"));
    const QString phoneNote = fromPhone->id;

    // Both sides delete before one run. Kelp's trashed note goes to the service's Recently
    // Deleted, and the note deleted in the service is trashed in Kelp and loses its link.
    s->store->trash(mine);
    host({QStringLiteral("delete"), imported});
    ASSERT_EQ(sync(*s), QString());
    EXPECT_FALSE(listed().contains(remote));
    EXPECT_TRUE(host({QStringLiteral("list"), QStringLiteral("--all")})
                    .contains(remote + QStringLiteral("\tiCloud/Recently Deleted")));
    const Note* gone = s->store->note(phoneNote);
    ASSERT_TRUE(gone);
    EXPECT_TRUE(gone->trashed);
    EXPECT_FALSE(gone->appleID);
}

TEST_F(EndToEndTest, AConflictKeepsBothTexts) {
    auto s = open();
    const QString id = s->add(QStringLiteral("# Plan\nfirst draft"));
    ASSERT_EQ(sync(*s), QString());
    const QString remote = *s->store->note(id)->appleID;

    host({QStringLiteral("edit"), remote, QStringLiteral("Plan\nedited on the phone")});
    // The pause makes Kelp's edit the newer one, so Kelp's text stays under the original ID and
    // the phone's text becomes the conflict copy.
    QTest::qWait(20);
    s->store->updateText(id, QStringLiteral("# Plan\nedited in Kelp")); // the newer edit
    ASSERT_EQ(sync(*s), QString());
    ASSERT_EQ(s->store->notes().size(), 2u);
    EXPECT_EQ(s->store->note(id)->text(), QStringLiteral("# Plan\nedited in Kelp"));
    // The conflict copy is appended as the last note; it holds the other side's text followed by a
    // quoted conflict line.
    const Note& copy = s->store->notes().back();
    EXPECT_TRUE(copy.text().startsWith(
        QStringLiteral("# Plan\nedited on the phone\n\n> Conflict copy from Apple Notes, ")));

    // Further runs send the copy out as a note of its own and push the newer text, so the host
    // ends with two notes.
    ASSERT_TRUE(s->syncUntilQuiet());
    EXPECT_EQ(NotesHTML::plainKey(hostMarkdown(remote)),
              NotesHTML::plainKey(QStringLiteral("# Plan\nedited in Kelp")));
    ASSERT_TRUE(s->store->notes().back().appleID);
    EXPECT_EQ(listed().size(), 2);
}

TEST_F(EndToEndTest, EveryBridgeFailureBecomesTheStatusAndLeavesNoFileBehind) {
    auto s = open();
    // A first clean run comes before the faults, so each case fails a run that would otherwise
    // succeed.
    ASSERT_EQ(sync(*s), QString());
    const QString permission = AppleNotes::kPermissionMessage;
    const struct {
        QStringList failNext;
        QString message; // empty: the JSON parser's own message
    } cases[] = {
        {{QStringLiteral("exit"),
          QStringLiteral("execution error: Not authorized to send Apple events to Notes. (-1743)")},
         permission},
        {{QStringLiteral("exit"), QStringLiteral("Kelp is NOT ALLOWED to send keystrokes")}, permission},
        {{QStringLiteral("exit"), QStringLiteral("  Notes could not be reached.\n")},
         QStringLiteral("Apple Notes: Notes could not be reached.")},
        {{QStringLiteral("no-result")}, AppleNotes::kUnexpectedReply},
        {{QStringLiteral("not-array")}, AppleNotes::kUnexpectedReply},
        {{QStringLiteral("malformed")}, QString()},
    };
    for (const auto& c : cases) {
        host(QStringList{QStringLiteral("fail-next")} + c.failNext);
        const QString error = sync(*s);
        if (c.message.isEmpty())
            EXPECT_FALSE(error.isEmpty());
        else
            EXPECT_EQ(error, c.message);
        // The controller's status, rendered with the last sync time, reads exactly as the error
        // the run returned.
        EXPECT_EQ(s->controller->status().text(s->controller->lastSync()), error);
    }
    // After the last fault, a clean run alone puts the status back to ok.
    ASSERT_EQ(sync(*s), QString());
    EXPECT_EQ(s->controller->status(), SyncStatus::ok());
}

TEST_F(EndToEndTest, TwoDataFoldersSyncThroughOneHost) {
    // Both stores talk to the same host store through the shared environment setting, but keep
    // separate data folders and bridges.
    auto laptop = open();
    auto desktop = open();
    ASSERT_EQ(sync(*laptop), QString()); // both take their baseline before either writes
    ASSERT_EQ(sync(*desktop), QString());

    const QString written = laptop->add(QStringLiteral("# Trip\npack the tent"));
    ASSERT_EQ(sync(*laptop), QString());
    ASSERT_EQ(sync(*desktop), QString());
    ASSERT_EQ(desktop->store->notes().size(), 1u);
    // The desktop's only note is its import of the laptop's note, under its own local ID.
    const QString onDesktop = desktop->store->notes().front().id;
    EXPECT_EQ(NotesHTML::plainKey(desktop->store->note(onDesktop)->text()),
              QStringLiteral("trippackthetent"));

    // The pause makes the desktop's edit newer than the time the laptop recorded when it created
    // the note.
    QTest::qWait(5);
    desktop->store->updateText(onDesktop, QStringLiteral("# Trip\npack the tent and the stove"));
    ASSERT_EQ(sync(*desktop), QString());
    ASSERT_EQ(sync(*laptop), QString());
    EXPECT_EQ(NotesHTML::plainKey(laptop->store->note(written)->text()),
              QStringLiteral("trippackthetentandthestove"));

    // Both stores edit the same note, the desktop 20 ms later. The laptop pushes first, so the
    // desktop finds both sides changed.
    laptop->store->updateText(written, QStringLiteral("# Trip\nlaptop buy gas"));
    QTest::qWait(20);
    desktop->store->updateText(onDesktop, QStringLiteral("# Trip\ndesktop check tyres"));
    ASSERT_EQ(sync(*laptop), QString());
    ASSERT_EQ(sync(*desktop), QString()); // both edited: one conflict copy on the desktop
    ASSERT_EQ(desktop->store->notes().size(), 2u);
    // Several rounds let the desktop's conflict copy reach the host and then the laptop, and let
    // each side's settled text travel back.
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(desktop->syncUntilQuiet());
        ASSERT_TRUE(laptop->syncUntilQuiet());
    }
    // Both stores end with the same two texts, the desktop's and the laptop's edits, one per note,
    // and the host holds exactly two notes.
    const QStringList keys = plainKeys(*laptop->store);
    EXPECT_EQ(keys, plainKeys(*desktop->store));
    ASSERT_EQ(keys.size(), 2) << keys.join(u'\n').toStdString();
    EXPECT_TRUE(keys.join(u'|').contains(QStringLiteral("laptopbuygas"))) << keys.join(u'\n').toStdString();
    EXPECT_TRUE(keys.join(u'|').contains(QStringLiteral("desktopchecktyres")));
    EXPECT_EQ(listed().size(), 2);
}

// A runner that never answers is stopped at its time limit; the run fails in words a person
// understands and the next run goes ahead.
TEST_F(EndToEndTest, AHungRunnerIsStoppedAndTheNextRunWorks) {
    auto s = open();
    // The 1500 here is the same figure the expected time-limit message is built from below.
    bridges.back()->setTimeLimit(1500, 0);
    ASSERT_EQ(sync(*s), QString());
    const QString id = s->add(QStringLiteral("# Waiting\nfor the service"));
    host({QStringLiteral("fail-next"), QStringLiteral("hang")});
    EXPECT_EQ(sync(*s), AppleNotes::timeLimitMessage(1500));
    EXPECT_EQ(s->controller->status(), SyncStatus::error(AppleNotes::timeLimitMessage(1500)));
    // The run ends fully even though the runner never answered, so a new run can start.
    EXPECT_FALSE(s->controller->isSyncing());
    // The hung batch created nothing in the host, so the new note waits for the next run.
    EXPECT_TRUE(listed().isEmpty());

    ASSERT_EQ(sync(*s), QString());
    ASSERT_TRUE(s->store->note(id)->appleID);
    EXPECT_EQ(listed(), QStringList{*s->store->note(id)->appleID});
}

// The service applied the creates but the answer was lost (and Kelp quit before the next run): the
// next runs find the service's copies by their content and link them, so nothing exists twice.
TEST_F(EndToEndTest, ALostReplyDoublesNothing) {
    auto s = open();
    ASSERT_EQ(sync(*s), QString());
    for (const char* text : {"# One\nalpha", "# Two\nbeta", "# Three\ngamma"})
        s->add(QString::fromUtf8(text));
    // With --work the host applies the batch but loses the reply, so the three notes exist in the
    // service while Kelp holds no link for them.
    host({QStringLiteral("fail-next"), QStringLiteral("lose-reply"), QStringLiteral("--work")});
    EXPECT_EQ(sync(*s), AppleNotes::kUnexpectedReply);
    EXPECT_EQ(listed().size(), 3) << "the service applied the batch";
    // The relaunch drops whatever the running store kept in memory about the unanswered creates.
    s->relaunch();
    // A note written in the service after the lost reply must still be imported as new rather than
    // matched to a Kelp note.
    const QString later = host({QStringLiteral("add"), QStringLiteral("Written in the service")});
    ASSERT_TRUE(s->syncUntilQuiet());

    EXPECT_EQ(listed().size(), 4);
    ASSERT_EQ(s->store->notes().size(), 4u);
    QSet<QString> links;
    for (const Note& note : s->store->notes()) {
        ASSERT_TRUE(note.appleID) << note.text().toStdString();
        links.insert(*note.appleID);
        EXPECT_EQ(NotesHTML::plainKey(hostMarkdown(*note.appleID)), NotesHTML::plainKey(note.text()));
    }
    // Four distinct links for four notes means no local note was linked twice and none was created
    // twice.
    EXPECT_EQ(links.size(), 4);
    EXPECT_TRUE(links.contains(later));
    EXPECT_TRUE(s->store->syncState().pendingCreates.isEmpty());
}

// A listing without most of the linked notes trashes nothing: the status says how many are missing and
// the Sync pane's two actions settle them, as the person chooses.
TEST_F(EndToEndTest, AnEmptyListingTrashesNothingAndAsksThePerson) {
    auto s = open();
    ASSERT_EQ(sync(*s), QString());
    // Twelve linked notes give the listing fault something to hide.
    for (int i = 0; i < 12; ++i)
        s->add(QStringLiteral("# Note %1\nbody").arg(i));
    ASSERT_EQ(sync(*s), QString());
    const QStringList original = listed();
    ASSERT_EQ(original.size(), 12);

    // A passing fault: the person moves the notes to the Trash after all.
    host({QStringLiteral("fail-next"), QStringLiteral("empty-list")});
    // The whole listing is empty, so all twelve linked notes are missing and the run reports their
    // count instead of trashing them.
    EXPECT_EQ(sync(*s), SyncController::missingMessage(12));
    EXPECT_EQ(s->controller->missingNotes().size(), 12);
    for (const Note& note : s->store->notes()) {
        EXPECT_FALSE(note.trashed);
        EXPECT_TRUE(note.appleID);
    }
    ASSERT_TRUE(s->syncUntilQuiet()) << "a later full listing ends the question by itself";
    EXPECT_TRUE(s->controller->missingNotes().isEmpty());
    host({QStringLiteral("fail-next"), QStringLiteral("empty-list")});
    EXPECT_EQ(sync(*s), SyncController::missingMessage(12));
    // The person trashes the missing notes. The action runs in the background, so the test waits
    // for the controller to stop syncing.
    s->controller->trashMissingNotes();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s->controller->isSyncing(); }, 20000));
    for (const Note& note : s->store->notes()) {
        EXPECT_TRUE(note.trashed);
        EXPECT_FALSE(note.appleID);
    }
    ASSERT_TRUE(s->syncUntilQuiet());
    // The twelve remote IDs are still known, so a listing that shows them again imports nothing.
    EXPECT_EQ(s->store->notes().size(), 12u) << "the service's notes stay known and are not imported again";
    EXPECT_EQ(listed(), original) << "the service keeps its copies: nothing was decided for it";

    // The service really lost its notes: the person keeps them and sends them again.
    for (Note note : s->store->notes())
        s->store->restore(note.id);
    ASSERT_TRUE(s->syncUntilQuiet());
    // Each note is deleted twice so it is gone from the service entirely, not just moved to
    // Recently Deleted.
    for (const QString& id : listed()) {
        host({QStringLiteral("delete"), id});
        host({QStringLiteral("delete"), id}); // out of Recently Deleted too
    }
    // Now the listing really lacks the twelve linked notes, and the run asks again with the same
    // count.
    EXPECT_EQ(sync(*s), SyncController::missingMessage(12));
    // Resending, once settled, links every note to a listed note and leaves the status ok.
    s->controller->resendMissingNotes();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s->controller->isSyncing(); }, 20000));
    ASSERT_TRUE(s->syncUntilQuiet());
    EXPECT_EQ(listed().size(), 12);
    for (const Note& note : s->store->notes()) {
        EXPECT_FALSE(note.trashed);
        ASSERT_TRUE(note.appleID);
        EXPECT_TRUE(listed().contains(*note.appleID));
    }
    EXPECT_EQ(s->controller->status(), SyncStatus::ok());
}

} // namespace
} // namespace kelp::test
