/*
 * Tests the General settings pane over a SettingsViewFixture store. A parameterized test drives
 * each on/off preference through three paths: its switch, its row label, and a direct store
 * setter. Each step checks the store value, the preferences file on disk and the switch. Further
 * tests check the note count, the export and data-folder buttons against the fake platform, and
 * the icon preview.
 */
#include "settings/generalsettings.h"
#include "settings/toggleswitch.h"
#include "settingsfixture.h"
#include "testenvironment.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace kelp {
namespace {

// One toggle row: its label text, member pointers to the pane's switch accessor and the store's
// getter and setter, and the preferences key, which also names the test instance.
struct ToggleCase {
    const char* label;
    ToggleSwitch* (GeneralSettings::*control)() const;
    bool (NoteStore::*value)() const;
    void (NoteStore::*set)(bool);
    const char* key;
};

// Test names and failure messages show the case, not its bytes.
void PrintTo(const ToggleCase& c, std::ostream* out) {
    *out << c.key;
}

class GeneralToggle : public ::testing::TestWithParam<ToggleCase> {};

TEST_P(GeneralToggle, FollowsAndChangesItsSettingAndTheStoredPreference) {
    const ToggleCase& c = GetParam();
    test::SettingsViewFixture f;
    GeneralSettings pane(*f.store);
    // Member-pointer calls let one test body serve every row.
    ToggleSwitch* toggle = (pane.*c.control)();
    EXPECT_TRUE(toggle->isChecked()); // every one of these is on by default

    toggle->click();
    EXPECT_FALSE((f.store.get()->*c.value)());
    // The flip must already be on disk, since storedPreferences rereads the file each time.
    EXPECT_EQ(f.storedPreferences().value(QLatin1String(c.key)), QJsonValue(false));

    // Clicking the row's label toggles as well.
    const QList<QLabel*> labels = pane.findChildren<QLabel*>();
    const auto label = std::find_if(labels.begin(), labels.end(),
                                    [&](QLabel* l) { return l->text() == QLatin1String(c.label); });
    // Fails outright if the label text in the row no longer matches exactly.
    ASSERT_NE(label, labels.end());
    QTest::mouseClick(*label, Qt::LeftButton);
    EXPECT_TRUE((f.store.get()->*c.value)());
    EXPECT_EQ(f.storedPreferences().value(QLatin1String(c.key)), QJsonValue(true));

    // A change made elsewhere shows at once.
    (f.store.get()->*c.set)(false);
    // The switch follows a store change without being clicked.
    EXPECT_FALSE(toggle->isChecked());
}

INSTANTIATE_TEST_SUITE_P(
    Toggles, GeneralToggle,
    ::testing::Values(ToggleCase{"Check spelling while typing", &GeneralSettings::spellCheckSwitch,
                                 &NoteStore::spellCheck, &NoteStore::setSpellCheck, "spellCheck"},
                      ToggleCase{"Show note counts in the sidebar", &GeneralSettings::showCountsSwitch,
                                 &NoteStore::showCounts, &NoteStore::setShowCounts, "showCounts"},
                      ToggleCase{"Show the first tag on each note", &GeneralSettings::showListTagsSwitch,
                                 &NoteStore::showListTags, &NoteStore::setShowListTags, "showListTags"}),
    [](const auto& param) { return std::string(param.param.key); });

TEST(GeneralSettings, CountsNotesOutsideTheTrashIncludingArchivedOnes) {
    test::SettingsViewFixture f;
    GeneralSettings pane(*f.store);
    // Counting from whatever the fresh store holds keeps the test independent of the starting
    // notes.
    const int start = int(f.store->notes().size());
    EXPECT_EQ(pane.noteCountLabel()->text(), QString::number(start));

    const QString archived = f.addNote(QStringLiteral("# Kept"));
    const QString trashed = f.addNote(QStringLiteral("# Gone"));
    f.store->toggleArchive(archived);
    f.store->trash(trashed);
    // With start n: two notes added make n+2, the trashed one drops out and the archived one
    // stays, giving n+1; restoring brings back n+2.
    EXPECT_EQ(pane.noteCountLabel()->text(), QString::number(start + 1));
    f.store->restore(trashed);
    EXPECT_EQ(pane.noteCountLabel()->text(), QString::number(start + 2));
}

TEST(GeneralSettings, ExportsEveryNoteAndShowsTheDataFolder) {
    test::SettingsViewFixture f;
    f.addNote(QStringLiteral("# Shopping\nmilk"));
    GeneralSettings pane(*f.store);
    const QString target = test::makeTempFolder(QStringLiteral("export"));
    // The fake platform answers the next folder chooser with this folder.
    f.platform.nextFolder = target;

    pane.exportAllButton()->click();
    EXPECT_EQ(f.platform.folderPrompts.size(), 1);
    // The exported file takes its name from the note's title line, "# Shopping".
    EXPECT_TRUE(QDir(target).entryList(QDir::Files).contains(QStringLiteral("Shopping.md")))
        << QDir(target).entryList(QDir::Files).join(u' ').toStdString();

    pane.showDataFolderButton()->click();
    ASSERT_FALSE(f.platform.revealed.isEmpty());
    EXPECT_EQ(f.platform.revealed.last(), f.store->dataFolder());
}

TEST(GeneralSettings, ShowsTheChosenIconAt56Points) {
    test::SettingsViewFixture f;
    GeneralSettings pane(*f.store);
    const QImage before = pane.iconLabel()->pixmap().toImage();
    ASSERT_FALSE(before.isNull());
    // Dividing by the device pixel ratio gives the logical size, so 56x56 holds at any scale
    // factor.
    EXPECT_EQ(before.size() / before.devicePixelRatio(), QSize(56, 56));

    f.store->setAppIcon(QStringLiteral("Lime"));
    EXPECT_NE(pane.iconLabel()->pixmap().toImage(), before);
}

} // namespace
} // namespace kelp
