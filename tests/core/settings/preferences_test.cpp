/*
 * Tests the preferences that NoteStore keeps in a JSON file: its getters and setters, the file
 * written through PreferencesFile, and Preferences::read, which turns the stored object into
 * values. A fresh start uses defaults and writes nothing; a setter writes and signals only when
 * its value changes; reading falls back to the default for a value of the wrong type and holds
 * typography sizes inside fixed ranges, but leaves the file as it is. A damaged file is moved
 * aside under a new name, and on a first launch a flag can be copied over from an earlier
 * release's preferences. Each test relaunches the fixture to check what survives a restart.
 */
#include "settingsfixture.h"
#include "store/preferences.h"
#include "store/preferencesfile.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace kelp;
using namespace kelp::test;

namespace {

// Lists the files, sorted by name, in the folder that holds path; the tests count them to see
// set-aside copies.
QStringList entriesBeside(const QString& path) {
    return QFileInfo(path).dir().entryList(QDir::Files, QDir::Name);
}

// Parent folders are made first; Truncate drops any longer earlier contents; and the ASSERT is
// allowed only because this helper returns void, so a failure returns from here.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

// Reading alone must create no file; the defaults come from the code, not from a file.
TEST(Preferences, FreshStartHoldsTheDefaultsAndWritesNothing) {
    SettingsFixture f;
    f.relaunch();
    const NoteStore& s = *f.store;
    EXPECT_EQ(s.themeID(), QStringLiteral("system"));
    EXPECT_EQ(s.fontName(), QStringLiteral("System"));
    EXPECT_EQ(s.fontSize(), 15.0);
    EXPECT_EQ(s.lineHeight(), 1.45);
    EXPECT_EQ(s.lineWidth(), 740.0);
    EXPECT_EQ(s.paragraphSpacing(), 4.0);
    EXPECT_TRUE(s.spellCheck());
    EXPECT_TRUE(s.showCounts());
    EXPECT_TRUE(s.showListTags());
    EXPECT_EQ(s.appIcon(), QStringLiteral("Vazir"));
    EXPECT_TRUE(s.syncEnabled()); // the registered default, with nothing stored
    EXPECT_EQ(s.syncInterval(), 3.0);
    EXPECT_EQ(s.editorStyle(), EditorStyle{});
    EXPECT_FALSE(QFileInfo::exists(f.preferencesPath));
    // Registered defaults answer later reads of the sync keys, until the process ends.
    EXPECT_EQ(s.preferences().numberValue(QStringLiteral("syncInterval")), 3.0);
    EXPECT_EQ(s.preferences().boolValue(QStringLiteral("syncEnabled")), true);
}

// A setter stores each value as its own JSON type, so the string "true" stays a string and "15"
// stays a font name rather than becoming a bool or number.
TEST(Preferences, ValuesKeepTheirTypesAcrossALaunch) {
    SettingsFixture f;
    f.relaunch();
    NoteStore& s = *f.store;
    s.setThemeID(QStringLiteral("true")); // a string that looks like a bool stays a string
    s.setFontName(QStringLiteral("15"));
    s.setFontSize(18);
    s.setLineHeight(1.6);
    s.setLineWidth(900);
    s.setParagraphSpacing(0);
    s.setSpellCheck(false);
    s.setShowCounts(false);
    s.setShowListTags(false);
    s.setAppIcon(QStringLiteral("Grape"));
    s.setSyncEnabled(false);
    s.setSyncInterval(60);

    const QJsonObject stored = f.storedPreferences();
    EXPECT_TRUE(stored.value(QStringLiteral("themeID")).isString());
    EXPECT_TRUE(stored.value(QStringLiteral("fontSize")).isDouble());
    EXPECT_TRUE(stored.value(QStringLiteral("spellCheck")).isBool());
    EXPECT_TRUE(stored.value(QStringLiteral("syncEnabled")).isBool());

    f.relaunch();
    const NoteStore& r = *f.store;
    EXPECT_EQ(r.themeID(), QStringLiteral("true"));
    EXPECT_EQ(r.fontName(), QStringLiteral("15"));
    EXPECT_EQ(r.fontSize(), 18.0);
    EXPECT_EQ(r.lineHeight(), 1.6);
    EXPECT_EQ(r.lineWidth(), 900.0);
    EXPECT_EQ(r.paragraphSpacing(), 0.0);
    EXPECT_FALSE(r.spellCheck());
    EXPECT_FALSE(r.showCounts());
    EXPECT_FALSE(r.showListTags());
    EXPECT_EQ(r.appIcon(), QStringLiteral("Grape"));
    EXPECT_FALSE(r.syncEnabled());
    EXPECT_EQ(r.syncInterval(), 60.0);
    // An unknown theme id is kept as stored; the style falls back to the first theme.
    EXPECT_EQ(r.editorStyle().theme.id, QStringLiteral("system"));
}

// Every key holds the wrong JSON type, including numbers and bools written as strings and null,
// and the whole read equals a default Preferences.
TEST(Preferences, AValueOfTheWrongTypeReadsAsTheDefault) {
    SettingsFixture f;
    f.writePreferences({
        {QStringLiteral("themeID"), 7},
        {QStringLiteral("fontName"), true},
        {QStringLiteral("fontSize"), QStringLiteral("20")},
        {QStringLiteral("lineHeight"), QJsonValue::Null},
        {QStringLiteral("lineWidth"), QJsonObject{{QStringLiteral("w"), 1}}},
        {QStringLiteral("paragraphSpacing"), false},
        {QStringLiteral("spellCheck"), QStringLiteral("false")},
        {QStringLiteral("showCounts"), 0},
        {QStringLiteral("showListTags"), QStringLiteral("no")},
        {QStringLiteral("appIcon"), 3},
        {QStringLiteral("syncEnabled"), QStringLiteral("false")},
        {QStringLiteral("syncInterval"), QStringLiteral("60")},
    });
    PreferencesFile file(f.preferencesPath);
    EXPECT_EQ(Preferences::read(file), Preferences{});
}

// Each stored size is held inside what the Typography sliders offer; the file keeps what it holds.
TEST(Preferences, StoredSizesAreHeldInsideTheRangeTheirSettingsOffer) {
    struct Case {
        const char* key;
        double stored;
        double expected;
        // A pointer to member lets one loop check whichever field the key maps to, through
        // read.*c.field.
        double Preferences::*field;
    };
    // The ranges shown are lineHeight 1.0 to 2.2, fontSize 11 to 26, paragraphSpacing 0 to 20 and
    // lineWidth 480 to 1400; 0 and -4 for fontSize both give 11.
    const Case cases[] = {
        {"lineHeight", 1e6, 2.2, &Preferences::lineHeight},
        {"lineHeight", 0.2, 1.0, &Preferences::lineHeight},
        {"lineHeight", 1.6, 1.6, &Preferences::lineHeight},
        {"fontSize", 0, 11, &Preferences::fontSize},
        {"fontSize", -4, 11, &Preferences::fontSize},
        {"fontSize", 26, 26, &Preferences::fontSize},
        {"fontSize", 300, 26, &Preferences::fontSize},
        {"fontSize", 12.5, 12.5, &Preferences::fontSize}, // between steps: kept as it is
        {"paragraphSpacing", -1, 0, &Preferences::paragraphSpacing},
        {"paragraphSpacing", 1e300, 20, &Preferences::paragraphSpacing},
        {"lineWidth", 10, 480, &Preferences::lineWidth},
        {"lineWidth", 1e9, 1400, &Preferences::lineWidth},
        {"lineWidth", 900, 900, &Preferences::lineWidth},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
        // A fresh fixture per case keeps one stored file from leaking into the next.
        SettingsFixture f;
        f.writePreferences({{QString::fromUtf8(c.key), c.stored}, {QStringLiteral("syncInterval"), 9999.0}});
        PreferencesFile file(f.preferencesPath);
        const Preferences read = Preferences::read(file);
        EXPECT_EQ(read.*c.field, c.expected);
        EXPECT_EQ(read.syncInterval, 9999.0); // sync scheduling bounds its own interval
        // Reading never rewrites the file, so the out-of-range value is still stored as written.
        EXPECT_EQ(f.storedPreferences().value(QString::fromUtf8(c.key)).toDouble(), c.stored);
    }
}

// 15 is the default font size and true the default for counts, so these first calls change
// nothing: no file and no signal.
TEST(Preferences, OnlyChangedSettingsAreWrittenAndAnnounced) {
    SettingsFixture f;
    f.relaunch();
    NoteStore& s = *f.store;
    QSignalSpy styleChanged(&s, &NoteStore::editorStyleChanged);
    QSignalSpy sizeChanged(&s, &NoteStore::fontSizeChanged);

    s.setFontSize(15); // unchanged
    s.setShowCounts(true);
    EXPECT_FALSE(QFileInfo::exists(f.preferencesPath));
    EXPECT_EQ(styleChanged.count(), 0);

    // A font size change sends both its own signal and the editor style signal.
    s.setFontSize(16);
    EXPECT_EQ(sizeChanged.count(), 1);
    EXPECT_EQ(styleChanged.count(), 1);
    EXPECT_EQ(s.editorStyle().fontSize, 16.0);
    s.setShowCounts(false); // not part of the editor style
    EXPECT_EQ(styleChanged.count(), 1);
    s.setThemeID(QStringLiteral("cobalt"));
    EXPECT_EQ(styleChanged.count(), 2);
    EXPECT_EQ(s.editorStyle().theme.name, QStringLiteral("Cobalt"));

    // Only the three settings that changed are in the file, not the defaults, and QJsonObject
    // returns its keys sorted.
    const QJsonObject stored = f.storedPreferences();
    EXPECT_EQ(stored.keys(), (QStringList{QStringLiteral("fontSize"), QStringLiteral("showCounts"),
                                          QStringLiteral("themeID")}));
}

// Font name, size, line height, line width and paragraph spacing return to the defaults; theme,
// spell check and list tags keep their values, and the reset is stored across a relaunch.
TEST(Preferences, ResetToDefaultsRestoresTypographyOnly) {
    SettingsFixture f;
    f.relaunch();
    NoteStore& s = *f.store;
    s.setThemeID(QStringLiteral("paper"));
    s.setSpellCheck(false);
    s.setShowListTags(false);
    s.setFontName(QStringLiteral("Serif"));
    s.setFontSize(20);
    s.setLineHeight(2);
    s.setLineWidth(500);
    s.setParagraphSpacing(12);

    s.resetTypography();

    EditorStyle expected;
    expected.theme = Theme::find(QStringLiteral("paper"));
    expected.spellCheck = false;
    EXPECT_EQ(s.editorStyle(), expected);
    EXPECT_FALSE(s.showListTags());
    f.relaunch();
    EXPECT_EQ(f.store->editorStyle(), expected);
}

// Each setAppIcon applies the icon right away; after a relaunch nothing is applied until
// applyAppIcon, which uses the stored name.
TEST(Preferences, ChoosingAnAppIconStoresAndAppliesIt) {
    SettingsFixture f;
    f.relaunch();
    NoteStore& s = *f.store;
    s.setAppIcon(QStringLiteral("Grape"));
    s.setAppIcon(QStringLiteral("Vazir"));
    s.setAppIcon(QStringLiteral("Nebula")); // unknown names are stored all the same
    EXPECT_EQ(f.platform.appliedIcons,
              (QStringList{QStringLiteral("Grape"), QStringLiteral("Vazir"), QStringLiteral("Nebula")}));
    EXPECT_EQ(f.storedPreferences().value(QStringLiteral("appIcon")).toString(), QStringLiteral("Nebula"));

    f.platform.appliedIcons.clear();
    f.relaunch();
    EXPECT_TRUE(f.platform.appliedIcons.isEmpty()); // start-up applies it, not the store's creation
    f.store->applyAppIcon();
    EXPECT_EQ(f.platform.appliedIcons, QStringList{QStringLiteral("Nebula")});
}

TEST(Preferences, ADamagedFileIsSetAsideAndTheDefaultsApply) {
    // A cut-off object, an array instead of an object, and bytes that are not valid text.
    const QByteArray damaged[] = {"{\"fontSize\": 18,", "[1, 2]", "\xff\xfe garbage"};
    for (const QByteArray& bytes : damaged) {
        SCOPED_TRACE(bytes.toStdString());
        SettingsFixture f;
        writeFile(f.preferencesPath, bytes);
        f.relaunch();
        EXPECT_EQ(f.store->fontSize(), 15.0);
        EXPECT_FALSE(f.store->preferences().loadProblem().isEmpty());
        // The damaged file is the only one left, renamed with the "preferences.json.corrupt-"
        // prefix and holding the original bytes.
        const QStringList files = entriesBeside(f.preferencesPath);
        ASSERT_EQ(files.size(), 1);
        EXPECT_TRUE(files.front().startsWith(QStringLiteral("preferences.json.corrupt-")));
        QFile aside(QFileInfo(f.preferencesPath).dir().filePath(files.front()));
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
        EXPECT_EQ(aside.readAll(), bytes);

        // A later setting starts a fresh file that the next launch reads.
        f.store->setFontSize(17);
        f.relaunch();
        EXPECT_EQ(f.store->fontSize(), 17.0);
    }
}

// Each PreferencesFile sets its damaged file aside, and the three names differ even when made back
// to back, so none overwrites another.
TEST(Preferences, DamagedFilesInQuickSuccessionAreAllKept) {
    SettingsFixture f;
    for (const QByteArray& bytes : {QByteArray("{one"), QByteArray("{two"), QByteArray("{three")}) {
        writeFile(f.preferencesPath, bytes);
        PreferencesFile file(f.preferencesPath);
    }
    EXPECT_EQ(entriesBeside(f.preferencesPath).size(), 3);
}

// The earlier release's folder is made as a sibling of the data folder; only a stored boolean true
// is copied, so a string "true", a missing or damaged file, or no earlier folder leave the flag
// undefined.
TEST(Preferences, BaselineFlagIsCopiedFromTheEarlierReleaseWhenItsFolderMoves) {
    const struct {
        const char* name;
        bool earlierFolder;
        QByteArray earlierPreferences; // empty: no file
        bool expectFlag;
    } cases[] = {
        {"flag true", true, R"({"appleNotesBaselineDone": true})", true},
        {"flag false", true, R"({"appleNotesBaselineDone": false})", false},
        {"flag as string", true, R"({"appleNotesBaselineDone": "true"})", false},
        {"no earlier preferences", true, "", false},
        {"damaged earlier preferences", true, "{oops", false},
        {"no earlier folder", false, R"({"appleNotesBaselineDone": true})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsFixture f;
        if (c.earlierFolder)
            writeFile(QFileInfo(f.dataFolder).absolutePath() + QStringLiteral("/Vantle/readme.txt"),
                      "earlier");
        if (!c.earlierPreferences.isEmpty())
            writeFile(f.earlierPreferencesPath, c.earlierPreferences);
        f.relaunch();
        const QJsonValue flag = f.storedPreferences().value(QStringLiteral("appleNotesBaselineDone"));
        if (c.expectFlag)
            EXPECT_EQ(flag, QJsonValue(true));
        else
            EXPECT_TRUE(flag.isUndefined());
        if (!c.earlierPreferences.isEmpty()) {
            // The earlier release's file is read, never changed or moved.
            QFile earlier(f.earlierPreferencesPath);
            ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
            EXPECT_EQ(earlier.readAll(), c.earlierPreferences);
            // No set-aside copy is made beside the earlier file, even when it is damaged.
            EXPECT_EQ(entriesBeside(f.earlierPreferencesPath).size(), 1);
        }
    }
}

// The first relaunch creates the data folder, so the earlier folder and preferences made
// afterwards are ignored on the second.
TEST(Preferences, BaselineFlagIsNotCopiedOnceTheDataFolderExists) {
    SettingsFixture f;
    f.relaunch(); // the data folder now exists
    writeFile(QFileInfo(f.dataFolder).absolutePath() + QStringLiteral("/Vantle/readme.txt"), "earlier");
    writeFile(f.earlierPreferencesPath, R"({"appleNotesBaselineDone": true})");
    f.relaunch();
    EXPECT_FALSE(f.storedPreferences().contains(QStringLiteral("appleNotesBaselineDone")));
}
