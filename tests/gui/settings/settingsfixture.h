#pragma once

#include "fakeplatform.h"
#include "store/notestore.h"
#include "sync/synccontroller.h"

#include <QJsonObject>
#include <QList>

#include <memory>

namespace kelp::test {

// A store over its own data folder and preferences file, with a fake platform and a notes service
// that answers every batch with `reply` (a failure unless a test says otherwise), counting them.
struct SettingsViewFixture {
    explicit SettingsViewFixture(bool syncEnabled = false);

    // The preferences file as the next process would read it.
    QJsonObject storedPreferences() const;
    QString addNote(const QString& text);

    QString dataFolder;
    QString preferencesPath;
    FakePlatform platform;
    AppleNotes::Reply reply = ScriptError{QStringLiteral("The notes service is not there")};
    int batches = 0;
    std::unique_ptr<NoteStore> store;
    std::unique_ptr<SyncController> sync;

    SettingsViewFixture(const SettingsViewFixture&) = delete;
    SettingsViewFixture& operator=(const SettingsViewFixture&) = delete;
    ~SettingsViewFixture();
};

} // namespace kelp::test
