#pragma once

#include "fakeplatform.h"
#include "store/notestore.h"

#include <QJsonObject>

#include <memory>

namespace kelp::test {

// A store over its own data folder and preferences file, with a fake platform. Sync starts off
// unless the preferences a test writes first say otherwise.
struct SettingsFixture {
    SettingsFixture();

    // Reads the preferences file as a later process would.
    QJsonObject storedPreferences() const;
    void writePreferences(const QJsonObject& values) const;
    // A new store over the same folder and preferences, as at the next launch.
    void relaunch();
    // Launches with sync off and no notes at all (the welcome note removed).
    void launchEmpty();
    // Adds a note with this text and returns its id.
    QString addNote(const QString& text);

    QString root;
    QString dataFolder;
    QString preferencesPath;
    QString earlierPreferencesPath;
    FakePlatform platform;
    std::unique_ptr<NoteStore> store;
};

} // namespace kelp::test
