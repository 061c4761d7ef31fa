/*
 * Tests the Themes pane against Theme::all(): one card per theme in catalogue order, "system"
 * selected on a fresh store, an existing appearance symbol for every theme, and the tooltips.
 * Clicking a card stores its id and moves the selection; an unknown id selects no card. Cards
 * follow the chosen font name and paint their theme's background.
 */
#include "icons/symbols.h"
#include "settings/themecard.h"
#include "settings/themepreview.h"
#include "settings/themesettings.h"
#include "settingsfixture.h"

#include <QTest>
#include <gtest/gtest.h>

namespace kelp {
namespace {

TEST(ThemeSettings, OneCardPerThemeInCatalogueOrderWithTheirMarksAndTooltips) {
    test::SettingsViewFixture f;
    ThemeSettings pane(*f.store);
    const QList<Theme>& themes = Theme::all();
    ASSERT_EQ(pane.cards().size(), themes.size());
    for (qsizetype i = 0; i < themes.size(); ++i) {
        const ThemeCard* card = pane.cards()[i];
        EXPECT_EQ(card->theme().id, themes[i].id);
        // A fresh store selects only the "system" card.
        EXPECT_EQ(card->isSelected(), themes[i].id == QStringLiteral("system"));
        // Every theme's symbol must name an existing symbol.
        EXPECT_TRUE(Symbols::exists(ThemeCard::appearanceSymbol(themes[i]))) << themes[i].id.toStdString();
    }
    const ThemeCard* system = pane.cards().front();
    // The "system" card's tooltip is a sentence, while other themes, Cobalt for one, use their
    // plain name.
    EXPECT_EQ(system->toolTip(), QStringLiteral("Vazir follows your desktop's light or dark style"));
    EXPECT_EQ(ThemeCard::appearanceSymbol(Theme::find(u"system")), QStringLiteral("contrast"));
    EXPECT_EQ(ThemeCard::appearanceSymbol(Theme::find(u"cobalt")), QStringLiteral("weather-clear-night"));
    EXPECT_EQ(ThemeCard::appearanceSymbol(Theme::find(u"paper")), QStringLiteral("weather-clear"));
    EXPECT_EQ(ThemeCard::toolTipFor(Theme::find(u"cobalt")), QStringLiteral("Cobalt"));
}

TEST(ThemeSettings, ClickingACardChoosesItsThemeAndMovesTheSelection) {
    test::SettingsViewFixture f;
    ThemeSettings pane(*f.store);
    pane.resize(620, 500);
    // Sized and shown so the click lands on a laid-out card.
    pane.show();
    ThemeCard* cobalt = *std::find_if(pane.cards().begin(), pane.cards().end(),
                                      [](ThemeCard* c) { return c->theme().id == QStringLiteral("cobalt"); });
    QTest::mouseClick(cobalt, Qt::LeftButton);
    EXPECT_EQ(f.store->themeID(), QStringLiteral("cobalt"));
    EXPECT_EQ(f.storedPreferences().value(QStringLiteral("themeID")), QJsonValue(QStringLiteral("cobalt")));
    EXPECT_TRUE(cobalt->isSelected());
    EXPECT_FALSE(pane.cards().front()->isSelected());

    // A stored id that names no theme selects no card.
    f.store->setThemeID(QStringLiteral("from-a-newer-version"));
    EXPECT_TRUE(
        std::none_of(pane.cards().begin(), pane.cards().end(), [](ThemeCard* c) { return c->isSelected(); }));
}

TEST(ThemeSettings, CardsShowTheirThemeInTheChosenFont) {
    test::SettingsViewFixture f;
    ThemeSettings pane(*f.store);
    f.store->setFontName(QStringLiteral("Monospaced"));
    // A font change made after the pane was built reaches every card.
    EXPECT_TRUE(std::all_of(pane.cards().begin(), pane.cards().end(),
                            [](ThemeCard* c) { return c->fontName() == QStringLiteral("Monospaced"); }));

    ThemeCard* cobalt = pane.cards()[8];
    // The index follows catalogue order; this guard fails first if it changes.
    ASSERT_EQ(cobalt->theme().id, QStringLiteral("cobalt"));
    // A fixed width places the sample point in a known spot.
    cobalt->resize(280, cobalt->height());
    const QImage image = cobalt->grab().toImage();
    // In the card's right padding, below the appearance mark: the theme's background.
    const QPoint inside(image.width() - ThemeCard::kShadow - 8, image.height() / 2);
    // The color name the test expects for Cobalt's background.
    EXPECT_EQ(image.pixelColor(inside).name(), QStringLiteral("#193549"));
}

TEST(ThemePreview, TheSampleReadsAsOneSentence) {
    // The sample must stay exactly this one sentence.
    EXPECT_EQ(
        ThemePreview::sampleText(),
        QStringLiteral(
            "Lorem ipsum dolor sit amet, consectetur adipiscing elit. Mauris iaculis semper pharetra."));
}

} // namespace
} // namespace kelp
