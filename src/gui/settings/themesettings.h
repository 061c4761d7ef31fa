#pragma once

#include <QList>
#include <QScrollArea>

namespace kelp {

class NoteStore;
class ThemeCard;

// The Themes pane: a two-column grid with a preview card for each theme of the catalogue; clicking a
// card chooses that theme.
class ThemeSettings : public QScrollArea {
    Q_OBJECT
public:
    explicit ThemeSettings(NoteStore& store, QWidget* parent = nullptr);

    const QList<ThemeCard*>& cards() const { return m_cards; }

private:
    void refresh();

    NoteStore& m_store;
    QList<ThemeCard*> m_cards;
};

} // namespace kelp
