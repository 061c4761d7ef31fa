/*
 * Gives each test its own store over a fresh temp root, with the data folder, the current
 * preferences file and the earlier preferences file all under that root, so tests share no files.
 * A test writes preferences first, then calls relaunch or launchEmpty to build a NoteStore that
 * reads them. storedPreferences reads back what the store saved, from disk rather than from the
 * store.
 */
#include "settingsfixture.h"

#include "testenvironment.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

namespace kelp::test {

SettingsFixture::SettingsFixture()
    : root(makeTempFolder(QStringLiteral("settings"))), dataFolder(root + QStringLiteral("/data/Kelp")),
      preferencesPath(root + QStringLiteral("/config/Kelp/preferences.json")),
      earlierPreferencesPath(root + QStringLiteral("/config/Vantle/preferences.json")) {}

// A missing or unreadable file yields an empty object, and so does text that does not parse as a
// JSON object.
QJsonObject SettingsFixture::storedPreferences() const {
    QFile file(preferencesPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

void SettingsFixture::writePreferences(const QJsonObject& values) const {
    // Creates the config folder first, since the temp root holds none until something is written
    // there.
    QDir().mkpath(QFileInfo(preferencesPath).absolutePath());
    QFile file(preferencesPath);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(QJsonDocument(values).toJson());
}

void SettingsFixture::relaunch() {
    // Destroys the old store before the new one is built, so the two never have the same folder
    // and files open at once.
    store.reset();
    store =
        std::make_unique<NoteStore>(NoteStore::Environment{.dataFolder = dataFolder,
                                                           .preferencesPath = preferencesPath,
                                                           .earlierPreferencesPath = earlierPreferencesPath,
                                                           .clock = {},
                                                           .platform = &platform});
}

void SettingsFixture::launchEmpty() {
    writePreferences({{QStringLiteral("syncEnabled"), false}});
    relaunch();
    // Asks for notes() again on each pass, since every deletion changes the list; the loop ends
    // when the list is empty.
    while (!store->notes().empty())
        store->deletePermanently(store->notes().front().id);
}

QString SettingsFixture::addNote(const QString& text) {
    store->newNote();
    // Takes the new note to be the last one in notes().
    const QString id = store->notes().back().id;
    store->updateText(id, text);
    return id;
}

} // namespace kelp::test
