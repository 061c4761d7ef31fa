/*
 * Turns the preferences file into one Preferences value by asking for each key with its expected
 * type and falling back to the struct's own defaults, then holding the four sizes inside their
 * spans. Reading writes nothing to disk. The editor style is built from a Preferences value alone,
 * and the baseline migration is the one place here that sets a key in the file.
 */
#include "preferences.h"

#include "appearance/editorstyle.h"
#include "appearance/theme.h"
#include "preferencesfile.h"

#include <QJsonObject>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>

namespace kelp {
namespace {

QString readString(const PreferencesFile& file, QStringView key, const QString& fallback) {
    return file.stringValue(key.toString()).value_or(fallback);
}

double readNumber(const PreferencesFile& file, QStringView key, double fallback) {
    return file.numberValue(key.toString()).value_or(fallback);
}

// A stored size outside its span is pulled to the nearest end, so a font size of 40 reads as 26
// and 8 reads as 11; a value of another type reads as the fallback before clamping.
double readSize(const PreferencesFile& file, QStringView key, double fallback, Preferences::Span span) {
    return span.clamped(readNumber(file, key, fallback), fallback);
}

bool readBool(const PreferencesFile& file, QStringView key, bool fallback) {
    return file.boolValue(key.toString()).value_or(fallback);
}

} // namespace

Preferences Preferences::read(PreferencesFile& file) {
    const Preferences defaults;
    // Only these two keys get registered defaults, so only they also answer plain value() lookups;
    // every other key relies on the fallback passed to its reader.
    file.registerDefaults({
        {Key::syncEnabled.toString(), defaults.syncEnabled},
        {Key::syncInterval.toString(), defaults.syncInterval},
    });

    Preferences p;
    p.themeID = readString(file, Key::themeID, defaults.themeID);
    p.fontName = readString(file, Key::fontName, defaults.fontName);
    p.appIcon = readString(file, Key::appIcon, defaults.appIcon);
    p.fontSize = readSize(file, Key::fontSize, defaults.fontSize, fontSizeSpan);
    p.lineHeight = readSize(file, Key::lineHeight, defaults.lineHeight, lineHeightSpan);
    p.lineWidth = readSize(file, Key::lineWidth, defaults.lineWidth, lineWidthSpan);
    p.paragraphSpacing =
        readSize(file, Key::paragraphSpacing, defaults.paragraphSpacing, paragraphSpacingSpan);
    p.spellCheck = readBool(file, Key::spellCheck, defaults.spellCheck);
    p.showCounts = readBool(file, Key::showCounts, defaults.showCounts);
    p.showListTags = readBool(file, Key::showListTags, defaults.showListTags);
    // A sync key holding a value of another type reads as its registered default.
    p.syncEnabled = readBool(file, Key::syncEnabled, defaults.syncEnabled);
    // Unlike the sizes, the interval is taken as stored, with no span applied.
    p.syncInterval = readNumber(file, Key::syncInterval, defaults.syncInterval);
    return p;
}

double Preferences::Span::clamped(double value, double fallback) const {
    // NaN is tested first because std::clamp leaves it unchanged, as every comparison with NaN is
    // false.
    if (std::isnan(value))
        return fallback;
    // For example, a line height of 0.5 becomes 1.0 and one of 3 becomes 2.2.
    return std::clamp(value, minimum, maximum);
}

EditorStyle Preferences::editorStyle() const {
    EditorStyle style;
    style.theme = Theme::find(themeID);
    style.fontName = fontName;
    style.fontSize = fontSize;
    style.lineHeight = lineHeight;
    style.lineWidth = lineWidth;
    style.paragraphSpacing = paragraphSpacing;
    style.spellCheck = spellCheck;
    return style;
}

QString Preferences::earlierReleasePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Vantle/preferences.json");
}

bool Preferences::migrateBaselineFlag(PreferencesFile& file, const QString& earlierPath) {
    const std::optional<QJsonObject> earlier = PreferencesFile::readOnly(earlierPath);
    const QString key = Key::appleNotesBaselineDone.toString();
    // The earlier file must parse as a JSON object and hold a real bool true; a string "true" or
    // the number 1 does not count, and the current file is then left untouched.
    if (!earlier || !earlier->value(key).isBool() || !earlier->value(key).toBool())
        return false;
    file.setValue(key, true);
    return true;
}

} // namespace kelp
