// Renders each tab of the Settings window to docs/screenshots/settings-<tab>.png, over a store in a
// temporary folder with a few notes, for the README. Run by scripts/screenshots.sh.
#include "settings/settingswindow.h"
#include "store/notestore.h"
#include "sync/synccontroller.h"
#include "testenvironment.h"

#include "fakeplatform.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>

#include <cstdio>

int main(int argc, char** argv) {
    kelp::test::isolateEnvironment();
    QApplication app(argc, argv);
    // As a desktop without a theme of its own shows Kelp (the offscreen platform would pick another).
    QApplication::setStyle(QStringLiteral("Fusion"));
    if (argc != 2) {
        std::fprintf(stderr, "usage: kelp_settings_screenshots <output folder>\n");
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(output);

    kelp::test::FakePlatform platform;
    // A notes service that never answers: sync is on and quietly waiting, with no error to show.
    kelp::NoteStore store({.dataFolder = kelp::test::makeTempFolder(QStringLiteral("data")),
                           .preferencesPath = kelp::test::makeTempFolder(QStringLiteral("config")) +
                                              QStringLiteral("/preferences.json"),
                           .earlierPreferencesPath = QString(),
                           .clock = {},
                           .platform = &platform});
    kelp::SyncController sync(store, [](const QByteArray&, std::function<void(kelp::AppleNotes::Reply)>) {});
    for (const char* text : {"# Groceries\n- [ ] oat milk", "# Reading list#\n#books", "# Trip to Lisbon"}) {
        store.newNote();
        store.updateText(store.notes().back().id, QString::fromUtf8(text));
    }

    kelp::SettingsWindow window(store, sync, {});
    window.show();
    const QStringList names{QStringLiteral("general"), QStringLiteral("typography"), QStringLiteral("themes"),
                            QStringLiteral("app-icon"), QStringLiteral("sync")};
    int failures = 0;
    for (int i = 0; i < window.tabs()->count(); ++i) {
        window.tabs()->setCurrentIndex(i);
        QApplication::processEvents();
        const QString path = output + QStringLiteral("/settings-") + names[i] + QStringLiteral(".png");
        if (!window.grab().save(path)) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(path));
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
