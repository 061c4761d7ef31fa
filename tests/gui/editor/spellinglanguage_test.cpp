// The choice of spelling dictionary: the default from the desktop's locale, the stored choice, the
// Settings control with and without dictionaries. The lists of languages are given, so nothing here
// depends on which dictionaries the machine has.
#include "editor/spellinglanguage.h"
#include "store/preferencesfile.h"
#include "testenvironment.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace kelp;
using namespace kelp::test;

// The default is judged only from the list and locale passed in. de_AT has no exact dictionary and
// is expected to get de_DE, which shares its language. en_AU is expected to get en_GB rather than
// en_US. ja_JP has no Japanese dictionary at all, so en_US is expected.
TEST(SpellingLanguage, DefaultFollowsTheDesktopLocale) {
    const QStringList installed = {QStringLiteral("de_DE"), QStringLiteral("en_GB"), QStringLiteral("en_US"),
                                   QStringLiteral("fr")};
    struct Case {
        const char* locale;
        const char* expected;
    };
    for (const Case& c :
         {Case{"de_DE", "de_DE"}, Case{"de_AT", "de_DE"}, Case{"en_AU", "en_GB"}, Case{"ja_JP", "en_US"}}) {
        // The locale is streamed into the failure message, so a failing row names its own case.
        EXPECT_EQ(SpellingLanguage::defaultFor(installed, QLocale(QString::fromLatin1(c.locale))),
                  QString::fromLatin1(c.expected))
            << c.locale;
    }
    // When only nl_NL is installed and nothing matches the locale, that dictionary is still
    // expected. An empty list yields an empty string rather than a guess.
    EXPECT_EQ(SpellingLanguage::defaultFor({QStringLiteral("nl_NL")}, QLocale(QStringLiteral("ja_JP"))),
              QStringLiteral("nl_NL"));
    EXPECT_EQ(SpellingLanguage::defaultFor({}, QLocale(QStringLiteral("en_US"))), QString());
}

TEST(SpellingLanguage, SettingsChooseAmongTheInstalledOnesOrSayThereAreNone) {
    // The preferences live in a fresh temporary folder, so a choice stored by another run cannot
    // change the outcome.
    PreferencesFile preferences(
        QDir(makeTempFolder(QStringLiteral("prefs"))).filePath(QStringLiteral("p.json")));
    const QStringList installed = {QStringLiteral("de_DE"), QStringLiteral("en_US")};
    // A stored choice whose dictionary has gone counts for nothing.
    preferences.setValue(SpellingLanguage::kKey.toString(), QStringLiteral("sv_SE"));
    // sv_SE is stored but absent from the installed list, so current() is expected to give exactly
    // what defaultFor gives for that list.
    EXPECT_EQ(SpellingLanguage::current(preferences, installed), SpellingLanguage::defaultFor(installed));

    // The widget's type depends on the list: a combo box here, with dictionaries, and a label
    // further down, with none. The unique_ptr owns it for the length of the test.
    std::unique_ptr<QWidget> chooser(SpellingLanguage::makeChooser(preferences, installed));
    auto* menu = qobject_cast<QComboBox*>(chooser.get());
    ASSERT_NE(menu, nullptr);
    // There is one entry per installed dictionary. The visible text is the language's display name
    // and the code is kept as item data.
    ASSERT_EQ(menu->count(), 2);
    EXPECT_EQ(menu->itemText(0), QStringLiteral("German (Germany)"));
    EXPECT_EQ(menu->currentData().toString(), SpellingLanguage::current(preferences, installed));
    // The spy is attached to the shared instance before the pick, so it counts only the change the
    // pick makes.
    QSignalSpy changed(&SpellingLanguage::instance(), &SpellingLanguage::changed);
    const int german = menu->findData(QStringLiteral("de_DE"));
    menu->setCurrentIndex(german);
    // setCurrentIndex alone does not emit activated, which Qt sends only on user interaction, so
    // the test emits it as a real pick would.
    Q_EMIT menu->activated(german);
    // The pick is written under kKey, read back by current(), and announced once with the code as
    // the signal's argument.
    EXPECT_EQ(preferences.stringValue(SpellingLanguage::kKey.toString()), QStringLiteral("de_DE"));
    EXPECT_EQ(SpellingLanguage::current(preferences, installed), QStringLiteral("de_DE"));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.front().front().toString(), QStringLiteral("de_DE"));

    std::unique_ptr<QWidget> none(SpellingLanguage::makeChooser(preferences, {}));
    auto* note = qobject_cast<QLabel*>(none.get());
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->text().startsWith(QStringLiteral("No spelling dictionaries are installed")));
}
