#pragma once

#include "model/note.h"
#include "store/clock.h"
#include "store/notestore.h"

#include <memory>
#include <vector>

namespace kelp::test {

// A clock that stands still until a test moves it.
class FakeClock final : public Clock {
public:
    explicit FakeClock(Timestamp start) : m_now(start) {}
    Timestamp now() const override { return m_now; }
    void set(Timestamp t) { m_now = t; }
    void advance(double seconds) { m_now += seconds; }

private:
    Timestamp m_now;
};

// Local noon of 2026-03-14, far from any time-zone edge.
Timestamp referenceNoon();

// Store settings for a data folder, its own preferences file and a fake clock.
NoteStore::Environment testEnvironment(const QString& dataFolder, const QString& preferencesPath,
                                       std::shared_ptr<Clock> clock);

// A note as a test states it: id, text, and the flags that matter to the case at hand.
struct SeedNote {
    const char* id;
    const char* text;
    double ageSeconds = 0; // modified this long before the clock's start
    bool pinned = false;
    bool archived = false;
    bool trashed = false;
    const char* appleID = nullptr;
};

// A store over its own data folder and preferences file, with a fake clock. Sync starts off so the
// store schedules nothing unless a test turns it on.
struct StoreFixture {
    explicit StoreFixture(const std::vector<SeedNote>& seed = {}, bool syncEnabled = false);

    // The ids of the visible notes, in order.
    QStringList visibleIDs() const;
    // Rows in the database file right now, read through a separate connection.
    QStringList storedIDs() const;
    QString storedText(const QString& id) const;

    QString folder;
    QString preferencesPath;
    std::shared_ptr<FakeClock> clock;
    std::unique_ptr<NoteStore> store;
};

} // namespace kelp::test
