#pragma once

#include <QString>
#include <QStringView>

namespace kelp {

class PreferencesFile;
struct EditorStyle;

// The user's settings as the store holds them for one run, with the defaults of a fresh install.
// Reading applies the type rules (a value of the wrong type reads as the default); writing is the
// store's, one key at a time, when a setting changes — values read at start-up are never written back.
struct Preferences {
    // The keys, as stored in the preferences file.
    struct Key {
        static constexpr QStringView themeID = u"themeID";
        static constexpr QStringView fontName = u"fontName";
        static constexpr QStringView fontSize = u"fontSize";
        static constexpr QStringView lineHeight = u"lineHeight";
        static constexpr QStringView lineWidth = u"lineWidth";
        static constexpr QStringView paragraphSpacing = u"paragraphSpacing";
        static constexpr QStringView spellCheck = u"spellCheck";
        static constexpr QStringView showCounts = u"showCounts";
        static constexpr QStringView showListTags = u"showListTags";
        static constexpr QStringView appIcon = u"appIcon";
        static constexpr QStringView syncEnabled = u"syncEnabled";
        static constexpr QStringView syncInterval = u"syncInterval";
        // The sync engine's own flag; no store field mirrors it.
        static constexpr QStringView appleNotesBaselineDone = u"appleNotesBaselineDone";
    };

    // The span each stored size may take: what the Typography settings' sliders offer. A number read
    // from the file is held inside it (a line height of 10⁶ would freeze the editor), while the file
    // keeps its value until a person changes the setting.
    struct Span {
        double minimum;
        double maximum;
        double clamped(double value, double fallback) const;
    };
    static constexpr Span fontSizeSpan{11, 26};
    static constexpr Span lineHeightSpan{1.0, 2.2};
    static constexpr Span paragraphSpacingSpan{0, 20};
    static constexpr Span lineWidthSpan{480, 1400};

    QString themeID = QStringLiteral("system");
    QString fontName = QStringLiteral("System");
    double fontSize = 15.0;
    double lineHeight = 1.45;
    double lineWidth = 740.0;
    double paragraphSpacing = 4.0;
    bool spellCheck = true;
    bool showCounts = true;
    bool showListTags = true;
    QString appIcon = QStringLiteral("Vazir");
    bool syncEnabled = true;
    double syncInterval = 3.0;

    // Registers the defaults of the two sync keys with the file (they answer every later read of a
    // key that holds no value of its type), then reads every key. Writes nothing.
    static Preferences read(PreferencesFile& file);

    // The editor style these settings describe: the theme looked up by id (unknown ids give the
    // first theme), the font choice, the four sizes and spell checking.
    EditorStyle editorStyle() const;

    // The earlier release's preferences: "preferences.json" in the XDG config folder "Vantle".
    static QString earlierReleasePath();
    // Copies the earlier release's sync baseline flag: when the file at `earlierPath` holds true
    // under "appleNotesBaselineDone", that key is set to true in `file`. The earlier file is only
    // read, never changed or set aside. Returns whether the flag was copied.
    static bool migrateBaselineFlag(PreferencesFile& file, const QString& earlierPath);

    friend bool operator==(const Preferences&, const Preferences&) = default;
};

} // namespace kelp
