#pragma once

#include "fakeplatform.h"
#include "main/mainwindow.h"
#include "storefixture.h"
#include "sync/synccontroller.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace kelp::test {

// A main window over a store of seeded notes (a fake clock at local noon, sync off unless asked),
// with fake platform services; shown, so focus and popups behave as on a desktop.
struct WindowFixture {
    // `transport` serves sync runs; without one, runs go to the bridge (keep sync off then).
    explicit WindowFixture(const std::vector<SeedNote>& seed = {}, bool syncEnabled = false,
                           SyncTransport transport = {});
    ~WindowFixture();

    NoteStore& store() const { return *notes.store; }
    SyncController& sync() const { return *syncController; }
    // The ids the note list shows, in order.
    QStringList listedIDs() const;
    // Marks a note read-only, as sync does for notes with attachments.
    void setReadOnly(const QString& id, bool readOnly = true);
    // Lets queued work (layouts, deferred focus) run.
    static void settle();

    StoreFixture notes;
    FakePlatform platform;
    std::unique_ptr<SyncController> syncController;
    std::unique_ptr<MainWindow> window;
};

} // namespace kelp::test
