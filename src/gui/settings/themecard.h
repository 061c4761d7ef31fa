#pragma once

#include "appearance/theme.h"

#include <QAbstractButton>

namespace kelp {

// One card of the theme grid: a small preview of the theme in the chosen font, its appearance mark
// (follows the desktop, dark or light) in the top corner, and a border that is thick in the theme's
// accent colour when it is the chosen theme. Clicking it chooses the theme.
class ThemeCard : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kPreviewHeight = 140;
    // Room around the card for its shadow.
    static constexpr int kShadow = 3;

    ThemeCard(const Theme& theme, QWidget* parent = nullptr);

    const Theme& theme() const { return m_theme; }
    void setFontName(const QString& fontName);
    const QString& fontName() const { return m_fontName; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

    // The card's tooltip: the name, and for a theme that follows the desktop, a word on that.
    static QString toolTipFor(const Theme& theme);
    // The appearance mark's symbol name.
    static QString appearanceSymbol(const Theme& theme);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Theme m_theme;
    QString m_fontName = QStringLiteral("System");
    bool m_selected = false;
};

} // namespace kelp
