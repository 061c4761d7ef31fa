// NoteStore's mirror of the preferences: one property per key, written through on change.
#include "notestore.h"

#include "platformservices.h"
#include "preferencesfile.h"

#include <QJsonValue>

namespace kelp {
namespace {

// Takes the new value and writes it under its key, keeping its JSON type (string, number or bool).
// False when the value is unchanged: then nothing is written and nothing is announced.
template <typename T> bool assign(T& field, const T& value, PreferencesFile& file, QStringView key) {
    // Doubles are compared exactly, so a value differing only in its last bit still counts as a
    // change and is written.
    if (field == value)
        return false;
    field = value;
    // QJsonValue keeps the C++ type, so strings, doubles and bools are stored as JSON strings,
    // numbers and booleans.
    file.setValue(key.toString(), QJsonValue(value));
    return true;
}

} // namespace

// The theme is part of the editor style, so a change also emits editorStyleChanged for views that
// restyle the editor.
void NoteStore::setThemeID(const QString& id) {
    if (assign(m_prefs.themeID, id, *m_preferences, Preferences::Key::themeID)) {
        Q_EMIT themeIDChanged();
        Q_EMIT editorStyleChanged();
    }
}

void NoteStore::setFontName(const QString& name) {
    if (assign(m_prefs.fontName, name, *m_preferences, Preferences::Key::fontName)) {
        Q_EMIT fontNameChanged();
        Q_EMIT editorStyleChanged();
    }
}

void NoteStore::setFontSize(double points) {
    if (assign(m_prefs.fontSize, points, *m_preferences, Preferences::Key::fontSize)) {
        Q_EMIT fontSizeChanged();
        Q_EMIT editorStyleChanged();
    }
}

void NoteStore::setLineHeight(double multiple) {
    if (assign(m_prefs.lineHeight, multiple, *m_preferences, Preferences::Key::lineHeight)) {
        Q_EMIT lineHeightChanged();
        Q_EMIT editorStyleChanged();
    }
}

void NoteStore::setLineWidth(double points) {
    if (assign(m_prefs.lineWidth, points, *m_preferences, Preferences::Key::lineWidth)) {
        Q_EMIT lineWidthChanged();
        Q_EMIT editorStyleChanged();
    }
}

void NoteStore::setParagraphSpacing(double points) {
    if (assign(m_prefs.paragraphSpacing, points, *m_preferences, Preferences::Key::paragraphSpacing)) {
        Q_EMIT paragraphSpacingChanged();
        Q_EMIT editorStyleChanged();
    }
}

void NoteStore::setSpellCheck(bool on) {
    if (assign(m_prefs.spellCheck, on, *m_preferences, Preferences::Key::spellCheck)) {
        Q_EMIT spellCheckChanged();
        Q_EMIT editorStyleChanged();
    }
}

// Counts are a list setting outside editorStyle, so only their own signal is emitted.
void NoteStore::setShowCounts(bool on) {
    if (assign(m_prefs.showCounts, on, *m_preferences, Preferences::Key::showCounts))
        Q_EMIT showCountsChanged();
}

void NoteStore::setShowListTags(bool on) {
    if (assign(m_prefs.showListTags, on, *m_preferences, Preferences::Key::showListTags))
        Q_EMIT showListTagsChanged();
}

// The icon is applied only when the stored choice actually changed; an identical choice neither
// touches the platform nor emits a signal.
void NoteStore::setAppIcon(const QString& name) {
    if (!assign(m_prefs.appIcon, name, *m_preferences, Preferences::Key::appIcon))
        return;
    applyAppIcon();
    Q_EMIT appIconChanged();
}

// This does not write the preference, so start-up can call it to reapply the saved icon.
void NoteStore::applyAppIcon() {
    if (m_platform)
        m_platform->setApplicationIcon(m_prefs.appIcon);
}

void NoteStore::setSyncInterval(double seconds) {
    if (assign(m_prefs.syncInterval, seconds, *m_preferences, Preferences::Key::syncInterval))
        Q_EMIT syncIntervalChanged();
}

// A fresh EditorStyle is built from the current preferences on every read, so it cannot go stale
// between change signals.
EditorStyle NoteStore::editorStyle() const {
    return m_prefs.editorStyle();
}

// Each setter writes and emits only for a value that differs from its default, so
// editorStyleChanged can fire up to five times here, or not at all when typography is already at
// its defaults.
void NoteStore::resetTypography() {
    const Preferences defaults;
    setFontName(defaults.fontName);
    setFontSize(defaults.fontSize);
    setLineHeight(defaults.lineHeight);
    setParagraphSpacing(defaults.paragraphSpacing);
    setLineWidth(defaults.lineWidth);
}

} // namespace kelp
