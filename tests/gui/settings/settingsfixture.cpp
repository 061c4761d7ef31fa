/*
 * Gives each test a store over a fresh temp folder, with its own preferences file seeded only with
 * syncEnabled. It then builds a SyncController whose transport counts every batch and answers it
 * with the fixture's current reply on a later event-loop turn.
 */
#include "settingsfixture.h"

#include "testenvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTimer>

namespace kelp::test {

SettingsViewFixture::SettingsViewFixture(bool syncEnabled) {
    const QString root = makeTempFolder(QStringLiteral("settingsview"));
    dataFolder = root + QStringLiteral("/data/Kelp");
    preferencesPath = root + QStringLiteral("/config/Kelp/preferences.json");
    // The config folder must exist before the preferences file can be written into it.
    QDir().mkpath(QFileInfo(preferencesPath).absolutePath());
    QFile file(preferencesPath);
    if (file.open(QIODevice::WriteOnly))
        file.write(QJsonDocument(QJsonObject{{QStringLiteral("syncEnabled"), syncEnabled}}).toJson());
    file.close();

    // `reply` is read when the answer fires, not when the batch is sent, so a test may change
    // f.reply at any point before starting a sync.
    SyncTransport transport = [this](const QByteArray&, std::function<void(AppleNotes::Reply)> done) {
        ++batches;
        // Answering on a later turn keeps replies asynchronous, which is why tests wait with
        // qWaitFor; using the store as context drops a pending answer if the store is destroyed
        // first.
        QTimer::singleShot(0, store.get(), [this, done = std::move(done)] { done(reply); });
    };
    store = std::make_unique<NoteStore>(
        NoteStore::Environment{.dataFolder = dataFolder,
                               .preferencesPath = preferencesPath,
                               .earlierPreferencesPath = root + QStringLiteral("/none"),
                               .clock = {},
                               .platform = &platform});
    sync = std::make_unique<SyncController>(*store, std::move(transport));
}

SettingsViewFixture::~SettingsViewFixture() {
    // Destroys the controller while the store it was built over still exists.
    sync.reset();
}

QJsonObject SettingsViewFixture::storedPreferences() const {
    QFile file(preferencesPath);
    // A missing or unreadable file gives an empty object; invalid JSON also ends as an empty
    // object.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

QString SettingsViewFixture::addNote(const QString& text) {
    store->newNote();
    // The new note's id is taken from the back of the list.
    const QString id = store->notes().back().id;
    store->updateText(id, text);
    return id;
}

} // namespace kelp::test
