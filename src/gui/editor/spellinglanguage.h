#pragma once

#include <QLocale>
#include <QObject>
#include <QStringList>

class QWidget;

namespace kelp {

class PreferencesFile;

// Which installed Hunspell dictionary checks the spelling. The choice is kept in the preferences file
// under "spellingLanguage"; without a choice, or when the chosen dictionary has gone, the desktop's
// locale decides. Editors follow a change through `changed`.
class SpellingLanguage : public QObject {
    Q_OBJECT
public:
    static constexpr QStringView kKey = u"spellingLanguage";

    static SpellingLanguage& instance();

    // The languages ("en_US", "de_DE", …) with an .aff and .dic pair in the dictionary folders.
    static QStringList installed();
    // The desktop locale's own dictionary, else one of its language, else American English, else the
    // first installed one; empty when none is installed.
    static QString defaultFor(const QStringList& installed, const QLocale& locale = QLocale::system());
    // The language in use: the stored choice while it is installed, else the default.
    static QString current(const PreferencesFile& preferences, const QStringList& installed);
    // Stores the choice and tells the editors.
    void choose(PreferencesFile& preferences, const QString& language);

    // The Settings control: a menu of the installed languages, by name, showing the current one; or,
    // when none is installed, a line that says so and how to get one.
    static QWidget* makeChooser(PreferencesFile& preferences, const QStringList& installed,
                                QWidget* parent = nullptr);
    // "English (United States)" for "en_US".
    static QString displayName(const QString& language);

Q_SIGNALS:
    void changed(const QString& language);
};

} // namespace kelp
