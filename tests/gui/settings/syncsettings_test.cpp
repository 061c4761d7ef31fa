/*
 * Tests the Sync pane against a SettingsViewFixture whose fake transport counts batches and
 * answers with f.reply. Sync Now must still run with sync off. The switch and the interval picker
 * must write through to the store and the preferences file. The error label must show only while
 * the status is an error. Notes the service no longer lists must wait for the person's choice. The
 * last-sync text is checked, and the open-service button appears only when given a callback.
 */
#include "settings/syncsettings.h"
#include "settings/toggleswitch.h"
#include "settingsfixture.h"

#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace kelp {
namespace {

TEST(SyncSettings, WithSyncOffThePickerIsDisabledButSyncNowStillRuns) {
    test::SettingsViewFixture f(false);
    SyncSettings pane(*f.store, *f.sync, {});
    EXPECT_FALSE(pane.syncSwitch()->isChecked());
    EXPECT_FALSE(pane.intervalPicker()->isEnabled());
    EXPECT_TRUE(pane.syncNowButton()->isEnabled());
    EXPECT_EQ(pane.lastSyncLabel()->text(), QStringLiteral("Never"));

    pane.syncNowButton()->click();
    // Waits, up to 5000 ms, until a batch went out and the run is over.
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.batches > 0 && !f.sync->isSyncing(); }, 5000));
    // Exactly one click gives exactly one batch.
    EXPECT_EQ(f.batches, 1);
}

// The service stopped listing many linked notes at once: the pane says so and offers the two ways out.
TEST(SyncSettings, NotesTheServiceNoLongerListsWaitForThePersonsChoice) {
    for (const bool trash : {true, false}) {
        test::SettingsViewFixture f(false);
        for (int i = 0; i < 12; ++i)
            f.addNote(QStringLiteral("# Note %1").arg(i));
        QStringList ids;
        // Each note gets a service id and the sync hash of its current text.
        for (Note& note : f.store->notesForSync()) {
            ids.append(note.id);
            note.appleID = QStringLiteral("gone-") + note.id;
            note.syncHash = Note::syncHashOf(note.text());
        }
        SyncStateChange known;
        // The known set holds the service id of only the first note.
        known.known = {QStringLiteral("gone-") + ids.first()};
        ASSERT_TRUE(f.store->commitSync(ids, {}, known));
        // A successful list with no entries, so none of the twelve linked notes is listed.
        f.reply = AppleNotes::Results{QJsonObject{{QStringLiteral("op"), QStringLiteral("list")},
                                                  {QStringLiteral("ok"), true},
                                                  {QStringLiteral("list"), QJsonArray()}}};
        SyncSettings pane(*f.store, *f.sync, {});
        pane.show();
        // The pane is shown, so isVisible here reflects the pane's own choice.
        EXPECT_FALSE(pane.trashMissingButton()->isVisible());
        pane.syncNowButton()->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.batches > 0 && !f.sync->isSyncing(); }, 5000));
        // The message is the one for twelve missing notes.
        EXPECT_EQ(pane.errorLabel()->text(), SyncController::missingMessage(ids.size()));
        ASSERT_TRUE(pane.trashMissingButton()->isVisible());
        ASSERT_TRUE(pane.resendMissingButton()->isVisible());

        (trash ? pane.trashMissingButton() : pane.resendMissingButton())->click();
        EXPECT_FALSE(pane.trashMissingButton()->isVisible());
        for (const QString& id : ids) {
            EXPECT_EQ(f.store->note(id)->trashed, trash);
            // Either choice clears every note's appleID.
            EXPECT_FALSE(f.store->note(id)->appleID) << "unlinked either way";
        }
    }
}

TEST(SyncSettings, TheSwitchAndThePickerWriteThrough) {
    test::SettingsViewFixture f(false);
    SyncSettings pane(*f.store, *f.sync, {});
    pane.syncSwitch()->click();
    EXPECT_TRUE(f.store->syncEnabled());
    EXPECT_EQ(f.storedPreferences().value(QStringLiteral("syncEnabled")), QJsonValue(true));
    // Turning sync on also enables the picker it disabled.
    EXPECT_TRUE(pane.intervalPicker()->isEnabled());

    QStringList labels;
    for (int i = 0; i < pane.intervalPicker()->count(); ++i)
        labels.append(pane.intervalPicker()->itemText(i));
    EXPECT_EQ(labels, (QStringList{QStringLiteral("3 seconds (instant)"), QStringLiteral("10 seconds"),
                                   QStringLiteral("30 seconds"), QStringLiteral("1 minute")}));
    EXPECT_EQ(pane.intervalPicker()->currentIndex(), 0);
    pane.intervalPicker()->setCurrentIndex(3);
    // QComboBox emits activated only on user interaction, not on setCurrentIndex, so the test
    // emits it to act as a user's choice.
    Q_EMIT pane.intervalPicker()->activated(3);
    // Index 3, "1 minute", stores 60 seconds.
    EXPECT_EQ(f.store->syncInterval(), 60.0);
    EXPECT_EQ(f.storedPreferences().value(QStringLiteral("syncInterval")), QJsonValue(60.0));

    f.store->setSyncInterval(10);
    // Store to picker: 10 selects "10 seconds".
    EXPECT_EQ(pane.intervalPicker()->currentText(), QStringLiteral("10 seconds"));
    f.store->setSyncInterval(0); // not a choice: no choice shows
    // An interval with no matching item leaves index -1, so no item shows.
    EXPECT_EQ(pane.intervalPicker()->currentIndex(), -1);
}

TEST(SyncSettings, AnErrorShowsOnlyWhileTheStatusIsAnError) {
    test::SettingsViewFixture f(true);
    SyncSettings pane(*f.store, *f.sync, {});
    pane.show();
    EXPECT_FALSE(pane.errorLabel()->isVisible());
    f.reply = ScriptError{QStringLiteral("Notes got confused")};
    f.sync->syncNow(true);
    // Polls the controller's status rather than the batch count, since the label follows the
    // status.
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.sync->status().kind() == SyncStatus::Kind::error; }, 5000));
    EXPECT_TRUE(pane.errorLabel()->isVisible());
    EXPECT_EQ(pane.errorLabel()->text(), QStringLiteral("Notes got confused"));
    // A failed run leaves the last sync at "Never".
    EXPECT_EQ(pane.lastSyncLabel()->text(), QStringLiteral("Never"));

    f.store->setSyncEnabled(false); // the status becomes "off"
    EXPECT_FALSE(pane.errorLabel()->isVisible());
}

TEST(SyncSettings, LastSyncShowsADateAndATimeToTheSecond) {
    // A fixed local time; the checks accept "05:09" or "5:09", so any locale's time format passes
    // as long as seconds are shown.
    const QDateTime when(QDate(2026, 3, 14), QTime(14, 5, 9));
    const QString text = SyncSettings::lastSyncText(timestampFromDateTime(when));
    EXPECT_TRUE(text.contains(QStringLiteral("2026"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("05:09")) || text.contains(QStringLiteral("5:09")))
        << text.toStdString();
    // No timestamp reads "Never".
    EXPECT_EQ(SyncSettings::lastSyncText(std::nullopt), QStringLiteral("Never"));
}

TEST(SyncSettings, OpenAppleNotesAsksForTheNotesService) {
    test::SettingsViewFixture f(false);
    int opened = 0;
    SyncSettings pane(*f.store, *f.sync, [&] { ++opened; });
    pane.openServiceButton()->click();
    EXPECT_EQ(opened, 1);
    // isHidden, because the pane is never shown.
    EXPECT_FALSE(pane.openServiceButton()->isHidden());
    SyncSettings without(*f.store, *f.sync, {});
    EXPECT_TRUE(without.openServiceButton()->isHidden()); // nothing to open: no button
}

} // namespace
} // namespace kelp
