/*
 * Builds a MainWindow over a seeded note store for GUI tests. The seeded store is rebuilt with a
 * fake platform, then the sync controller and the window are created over it in that order. Tests
 * drive the fixture through store() and settle(), which drains the event queue so signals and
 * repaints land before checks.
 */
#include "windowfixture.h"

#include "main/notelistmodel.h"
#include "main/notelistview.h"

#include <QApplication>
#include <QTest>

namespace kelp::test {

WindowFixture::WindowFixture(const std::vector<SeedNote>& seed, bool syncEnabled, SyncTransport transport)
    : notes(seed, syncEnabled) {
    // The seeded store again, now with the fake platform services the window's actions reach.
    notes.store.reset();
    NoteStore::Environment environment = testEnvironment(notes.folder, notes.preferencesPath, notes.clock);
    environment.platform = &platform;
    notes.store = std::make_unique<NoteStore>(environment);
    syncController = std::make_unique<SyncController>(*notes.store, std::move(transport));
    window = std::make_unique<MainWindow>(*notes.store, *syncController, platform);
    window->show();
    window->activateWindow();
    settle();
}

// The window goes first, then the controller, since the window was built over the controller.
WindowFixture::~WindowFixture() {
    window.reset();
    syncController.reset();
}

QStringList WindowFixture::listedIDs() const {
    QStringList ids;
    const NoteListModel* model = window->noteList()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        ids.append(model->idAt(row));
    return ids;
}

void WindowFixture::setReadOnly(const QString& id, bool readOnly) {
    for (Note& note : store().notesForSync()) {
        if (note.id == id)
            note.readOnly = readOnly;
    }
    store().commitSync({id}, {}, {});
}

void WindowFixture::settle() {
    QApplication::processEvents();
    QTest::qWait(1);
    QApplication::processEvents();
}

} // namespace kelp::test
