/*
 * Picks and stores the Hunspell dictionary used for spelling. defaultFor falls back from the
 * locale's exact name to any dictionary of the same language, then to American English, then to
 * the first installed one. current prefers the stored choice while that dictionary is still
 * installed. choose writes the preferences and announces the change through the shared instance,
 * which the menu built by makeChooser calls into.
 */
#include "spellinglanguage.h"

#include "hunspellchecker.h"
#include "store/preferencesfile.h"

#include <QComboBox>
#include <QLabel>

namespace kelp {

// A function-local static, so every caller connects to and emits from the same object, created on
// first use.
SpellingLanguage& SpellingLanguage::instance() {
    static SpellingLanguage language;
    return language;
}

QStringList SpellingLanguage::installed() {
    return HunspellChecker::installedLanguages();
}

QString SpellingLanguage::defaultFor(const QStringList& installed, const QLocale& locale) {
    const QString name = locale.name();
    if (installed.contains(name))
        return name;
    // For a locale named "de_AT" with only "de_DE" installed, the exact match fails, the prefix
    // becomes "de_", and "de_DE" is returned. With an empty list, value(0) below yields an empty
    // string.
    const QString languagePrefix = name.section(u'_', 0, 0) + u'_';
    for (const QString& language : installed) {
        if (language.startsWith(languagePrefix))
            return language;
    }
    if (installed.contains(QStringLiteral("en_US")))
        return QStringLiteral("en_US");
    return installed.value(0);
}

QString SpellingLanguage::current(const PreferencesFile& preferences, const QStringList& installed) {
    // A stored name whose dictionary is no longer installed is ignored, so the default is used
    // rather than a language that cannot be loaded.
    const std::optional<QString> chosen = preferences.stringValue(kKey.toString());
    if (chosen && installed.contains(*chosen))
        return *chosen;
    return defaultFor(installed);
}

void SpellingLanguage::choose(PreferencesFile& preferences, const QString& language) {
    // Choosing the language already stored neither rewrites the file nor emits, so no listener is
    // told of a change that did not happen.
    if (preferences.stringValue(kKey.toString()) == language)
        return;
    preferences.setValue(kKey.toString(), language);
    Q_EMIT changed(language);
}

QString SpellingLanguage::displayName(const QString& language) {
    const QLocale locale(language);
    // A name QLocale cannot place gives the C locale, and the raw name is shown instead.
    if (locale.language() == QLocale::C)
        return language;
    const QString name = QLocale::languageToString(locale.language());
    // A bare language such as "de" gets no territory in brackets.
    if (!language.contains(u'_'))
        return name;
    return QStringLiteral("%1 (%2)").arg(name, QLocale::territoryToString(locale.territory()));
}

QWidget* SpellingLanguage::makeChooser(PreferencesFile& preferences, const QStringList& installed,
                                       QWidget* parent) {
    if (installed.isEmpty()) {
        auto* none = new QLabel(tr("No spelling dictionaries are installed, so spelling is not checked. "
                                   "Install one with your package manager (hunspell-en-us, say)."),
                                parent);
        none->setObjectName(QStringLiteral("spellingLanguageNone"));
        none->setWordWrap(true);
        return none;
    }
    auto* menu = new QComboBox(parent);
    menu->setObjectName(QStringLiteral("spellingLanguage"));
    for (const QString& language : installed)
        menu->addItem(displayName(language), language);
    // The list is not empty here, so current returns one of its entries and findData finds that
    // row.
    menu->setCurrentIndex(menu->findData(current(preferences, installed)));
    // activated fires only on a user's pick, not on setCurrentIndex above, so building the menu
    // stores nothing. The menu is the connection's context, so the connection ends with it.
    QObject::connect(menu, &QComboBox::activated, menu, [menu, &preferences](int index) {
        instance().choose(preferences, menu->itemData(index).toString());
    });
    return menu;
}

} // namespace kelp
