/*
 * Helpers for the store tests: a fixed reference time, an Environment builder, and StoreFixture.
 * The fixture writes the sync preference and seeds a database file in a fresh temporary folder
 * before it constructs the NoteStore, so the store loads the seed when it starts. The stored-row
 * helpers open their own connection each call, so they show what reached the file rather than the
 * store's memory.
 */
#include "storefixture.h"

#include "storage/notedatabase.h"
#include "store/preferencesfile.h"
#include "testenvironment.h"

#include <QHash>
#include <QTimeZone>

namespace kelp::test {

// Built in the system time zone, so day boundaries in the Today tests follow the machine's local
// days.
Timestamp referenceNoon() {
    return timestampFromDateTime(QDateTime(QDate(2026, 3, 14), QTime(12, 0), QTimeZone::systemTimeZone()));
}

NoteStore::Environment testEnvironment(const QString& dataFolder, const QString& preferencesPath,
                                       std::shared_ptr<Clock> clock) {
    NoteStore::Environment environment;
    environment.dataFolder = dataFolder;
    environment.preferencesPath = preferencesPath;
    environment.clock = std::move(clock);
    return environment;
}

StoreFixture::StoreFixture(const std::vector<SeedNote>& seed, bool syncEnabled)
    : folder(makeTempFolder(QStringLiteral("store"))),
      preferencesPath(folder + QStringLiteral("/prefs.json")),
      clock(std::make_shared<FakeClock>(referenceNoon())) {
    // Written before the store exists, so the store starts with this sync setting.
    PreferencesFile preferences(preferencesPath);
    preferences.setValue(QStringLiteral("syncEnabled"), syncEnabled);
    if (!seed.empty()) {
        QString error;
        std::unique_ptr<NoteDatabase> database = NoteDatabase::open(folder, &error);
        QHash<QString, Note> notes;
        for (const SeedNote& s : seed) {
            // ageSeconds 30 gives modified = now − 30 and created = now − 1030.
            const Timestamp modified = clock->now() - s.ageSeconds;
            Note note(QString::fromUtf8(s.id), QString::fromUtf8(s.text), modified - 1000, modified);
            note.pinned = s.pinned;
            note.archived = s.archived;
            note.trashed = s.trashed;
            // A trashed seed note gets its modified time as its trash date.
            if (s.trashed)
                note.trashedDate = modified;
            if (s.appleID)
                note.appleID = QString::fromUtf8(s.appleID);
            notes.insert(note.id, note);
        }
        const QList<QString> keys = notes.keys();
        // The lookup returns pointers into notes, which stays unmodified for the whole call.
        database->write(QSet<QString>(keys.begin(), keys.end()),
                        [&](const QString& id) { return &notes.find(id).value(); });
        // Rows load in insertion order; re-insert in the order the test gave so "load order" is known.
        database->db().exec(QStringLiteral("BEGIN; CREATE TABLE ordered AS SELECT * FROM notes;"
                                           "CREATE INDEX ordered_id ON ordered (id); DELETE FROM notes;"));
        // Copying the rows out and reinserting them one by one in seed order, all inside one
        // transaction, fixes the order in which the store loads them.
        for (const SeedNote& s : seed)
            database->db().run(QStringLiteral("INSERT INTO notes SELECT * FROM ordered WHERE id = ?"),
                               {QString::fromUtf8(s.id)});
        database->db().exec(QStringLiteral("DROP TABLE ordered; COMMIT"));
    }
    // The store is built last, over the seeded folder, the preferences file and the shared fake
    // clock.
    store = std::make_unique<NoteStore>(testEnvironment(folder, preferencesPath, clock));
}

QStringList StoreFixture::visibleIDs() const {
    QStringList ids;
    for (const Note& note : store->visibleNotes())
        ids.append(note.id);
    return ids;
}

QStringList StoreFixture::storedIDs() const {
    SQLiteDB db(folder + u'/' + NoteDatabase::fileName());
    QStringList ids;
    for (const Row& row : db.query(QStringLiteral("SELECT id FROM notes ORDER BY id")))
        ids.append(row.string(u"id").value_or(QString()));
    return ids;
}

QString StoreFixture::storedText(const QString& id) const {
    SQLiteDB db(folder + u'/' + NoteDatabase::fileName());
    const QList<Row> rows = db.query(QStringLiteral("SELECT text FROM notes WHERE id = ?"), {id});
    // Empty when there is no row for the id or its text is NULL.
    return rows.isEmpty() ? QString() : rows.first().string(u"text").value_or(QString());
}

} // namespace kelp::test
