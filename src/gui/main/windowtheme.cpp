/*
 * Builds the QPalette for Kelp's windows from a theme and keeps a window in it. palette() starts
 * from either the desktop's palette or themed(), which derives every role from the theme's
 * background and text colours. It then lays the resolved accent over the selection and link roles.
 * follow() attaches a Follower to the window, which calls palette() right away, again on each
 * themeIDChanged from the store, and again when the window receives an ApplicationPaletteChange,
 * each time passing the current application palette as the desktop one.
 */
#include "windowtheme.h"

#include "appearance/themecolors.h"
#include "store/notestore.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

namespace kelp::WindowTheme {
namespace {

using ThemeColors::mix;
using ThemeColors::readable;

// Black or white, whichever reads better on `background`.
QColor textOn(const QColor& background) {
    // Ties go to the near-black: it wins when its contrast is equal to or higher than white's.
    const QColor dark(0x1D, 0x1D, 0x1F);
    return ThemeColors::contrast(dark, background) >= ThemeColors::contrast(Qt::white, background)
               ? dark
               : QColor(Qt::white);
}

// A palette made of a theme's fixed colours.
QPalette themed(const Theme& theme) {
    // Reached only for themes whose isDark holds a value; background and text are read with
    // value(), so such a theme is expected to carry both.
    const QColor base = ThemeColors::toQColor(theme.background.value());
    const QColor ink = ThemeColors::toQColor(theme.text.value());
    const bool dark = theme.isDark.value_or(false);
    // Window and buttons are the background pulled toward the ink; dark themes pull buttons
    // further (0.12 against 0.07) so they still stand apart from the window.
    const QColor window = mix(base, ink, 0.05);
    const QColor button = mix(base, ink, dark ? 0.12 : 0.07);
    QColor placeholder = ink;
    placeholder.setAlphaF(0.6f);
    // Disabled text is the ink at 40% opacity put through ThemeColors::over against the colour it
    // sits on, and is not raised by readable.
    QColor disabled = ink;
    disabled.setAlphaF(0.4f);

    QPalette p;
    // Every group gets the same colours except the text roles of Disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool off = group == QPalette::Disabled;
        p.setColor(group, QPalette::Window, window);
        p.setColor(group, QPalette::WindowText,
                   off ? ThemeColors::over(disabled, window) : readable(ink, window));
        p.setColor(group, QPalette::Base, base);
        p.setColor(group, QPalette::AlternateBase, mix(base, ink, 0.03));
        p.setColor(group, QPalette::Text, off ? ThemeColors::over(disabled, base) : readable(ink, base));
        p.setColor(group, QPalette::Button, button);
        p.setColor(group, QPalette::ButtonText,
                   off ? ThemeColors::over(disabled, button) : readable(ink, button));
        p.setColor(group, QPalette::BrightText, dark ? QColor(Qt::white) : QColor(Qt::black));
        p.setColor(group, QPalette::Light, mix(button, Qt::white, dark ? 0.12 : 0.6));
        p.setColor(group, QPalette::Midlight, mix(button, Qt::white, dark ? 0.06 : 0.3));
        p.setColor(group, QPalette::Mid, mix(base, ink, 0.25));
        p.setColor(group, QPalette::Dark, mix(base, ink, 0.4));
        p.setColor(group, QPalette::Shadow, mix(base, Qt::black, 0.7));
        p.setColor(group, QPalette::PlaceholderText, readable(placeholder, base));
        p.setColor(group, QPalette::ToolTipBase, base);
        p.setColor(group, QPalette::ToolTipText, readable(ink, base));
    }
    return p;
}

} // namespace

QColor accent(const Theme& theme, const QPalette& palette) {
    return ThemeColors::resolve(theme.accent, palette);
}

QPalette palette(const Theme& theme, const QPalette& desktop) {
    // A theme with no isDark value follows the desktop and keeps its palette; any set value, dark
    // or light, gets a palette of its own colours.
    QPalette p = theme.isDark ? themed(theme) : desktop;
    const QColor tint = accent(theme, p);
    // Highlight and links are set for Active and Inactive only; Disabled keeps its link and
    // highlighted-text colours from the starting palette and gets a faded highlight below.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Highlight, tint);
        // Selected text starts as near-black or white, whichever contrasts more with the accent,
        // then goes through readable.
        p.setColor(group, QPalette::HighlightedText, readable(textOn(tint), tint));
        p.setColor(group, QPalette::Link, readable(tint, p.color(group, QPalette::Base)));
        // darker(115) divides the accent's brightness by 1.15, so visited links are a shade
        // deeper; each is checked against that group's Base.
        p.setColor(group, QPalette::LinkVisited, readable(tint.darker(115), p.color(group, QPalette::Base)));
    }
    QColor disabledTint = tint;
    disabledTint.setAlphaF(0.4f);
    p.setColor(QPalette::Disabled, QPalette::Highlight, disabledTint);
    return p;
}

namespace {

// Re-applies the palette when the desktop's changes (a switch between light and dark); the change
// it makes itself is told apart by the flag.
class Follower : public QObject {
public:
    // Parented to the window, so it is deleted with it; the constructor applies once so the window
    // is themed before any change arrives.
    Follower(QWidget* window, NoteStore& store) : QObject(window), m_window(window), m_store(store) {
        window->installEventFilter(this);
        connect(&store, &NoteStore::themeIDChanged, this, &Follower::apply);
        apply();
    }

    void apply() {
        m_applying = true;
        m_window->setPalette(palette(Theme::find(m_store.themeID()), QGuiApplication::palette()));
        m_applying = false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_window && event->type() == QEvent::ApplicationPaletteChange && !m_applying)
            apply();
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* m_window;
    NoteStore& m_store;
    // True only during apply(), so an ApplicationPaletteChange arriving while the palette is being
    // set does not start a second apply.
    bool m_applying = false;
};

} // namespace

void follow(QWidget* window, NoteStore& store) {
    // The window owns the Follower through its QObject parent, so nothing is returned; calling
    // this twice on one window attaches two followers.
    new Follower(window, store);
}

} // namespace kelp::WindowTheme
