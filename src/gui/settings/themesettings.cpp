/*
 * Builds the Themes pane, a scrolling grid of preview cards with one card per theme in
 * Theme::all(), laid out in two columns. Clicking a card writes that theme's id to the NoteStore.
 * The pane does not mark the card itself. The store's themeIDChanged and fontNameChanged signals
 * call refresh, and refresh sets which card is selected and passes the store's font to every card.
 * The store stays the only record of the choice, and the cards follow it.
 */
#include "themesettings.h"

#include "settingslook.h"
#include "store/notestore.h"
#include "themecard.h"

#include <QGridLayout>

namespace kelp {
namespace {

constexpr int kColumns = 2;
constexpr int kSpacing = 14;
constexpr int kMargin = 20;

} // namespace

ThemeSettings::ThemeSettings(NoteStore& store, QWidget* parent) : QScrollArea(parent), m_store(store) {
    auto* content = new QWidget(this);
    auto* grid = new QGridLayout(content);
    // Each card keeps room for its shadow inside its own rectangle; the gaps are measured between cards.
    const int shadow = ThemeCard::kShadow;
    // The margin is reduced by the shadow room so that the visible card edges sit kMargin from the
    // pane's edge. For example, were the shadow 3, the layout margin would be 17 and the visible
    // margin 20.
    grid->setContentsMargins(kMargin - shadow, kMargin - shadow, kMargin - shadow, kMargin - shadow);
    // Two neighbouring cards each hold shadow room, so the shadow is taken off twice. Were the
    // shadow 3, the layout gap would be 8 and the gap between visible cards 14.
    grid->setSpacing(kSpacing - 2 * shadow);
    const QList<Theme>& themes = Theme::all();
    for (qsizetype i = 0; i < themes.size(); ++i) {
        auto* card = new ThemeCard(themes[i], content);
        // The id is captured by value, so the handler does not read the theme list after the
        // constructor ends. The handler only writes to the store, and the selection changes later
        // through refresh.
        connect(card, &ThemeCard::clicked, this, [this, id = themes[i].id] { m_store.setThemeID(id); });
        // Cards fill the grid row by row. For example, i = 4 gives row 2, column 0, and i = 5
        // gives row 2, column 1.
        grid->addWidget(card, int(i / kColumns), int(i % kColumns));
        m_cards.append(card);
    }
    // The stretch goes on the first row below the cards, which keeps them packed at the top. With
    // 5 themes the rows are 0 to 2, and (5 + 1) / 2 puts the stretch on row 3.
    grid->setRowStretch(int((themes.size() + kColumns - 1) / kColumns), 1);
    SettingsLook::setUpPane(this, content);

    connect(&m_store, &NoteStore::themeIDChanged, this, &ThemeSettings::refresh);
    connect(&m_store, &NoteStore::fontNameChanged, this, &ThemeSettings::refresh);
    // Runs once at construction so the cards show the stored theme and font before the store emits
    // anything.
    refresh();
}

void ThemeSettings::refresh() {
    for (ThemeCard* card : m_cards) {
        // Each card is selected only if its theme id equals the stored id, so moving the choice
        // also clears the card chosen before.
        card->setSelected(card->theme().id == m_store.themeID());
        card->setFontName(m_store.fontName());
    }
}

} // namespace kelp
