// Writes screenshots of the main window in the states a person sees most, for review:
//   kelp_screenshots <output folder>
// Run it on a real X server (scripts/screenshots.sh starts Xvfb), so popups and fonts are drawn as
// on a desktop.
#include "main/editorpane.h"
#include "main/emptytrashdialog.h"
#include "main/mainwindow.h"
#include "main/notelistview.h"
#include "main/sidebarview.h"
#include "samplenotes.h"
#include "testenvironment.h"
#include "windowfixture.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

#include <cstdio>
#include <functional>

using namespace kelp;
using namespace kelp::test;

namespace {

// Grabs the window's frame area from the screen and falls back to the widget's own rendering when
// that grab is null or the platform is offscreen. It writes the image under folder as name,
// reports the outcome on stderr and returns false when the file could not be written.
bool save(const WindowFixture& f, const QString& folder, const QString& name) {
    WindowFixture::settle();
    // A further 150 ms after settling lets timers and repaints queued by settle() run before the
    // grab.
    QTest::qWait(150);
    MainWindow& window = *f.window;
    // The screen, not the widget, so open popups are in the picture.
    const QRect frame = window.frameGeometry();
    QPixmap shot = window.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    if (shot.isNull() || QGuiApplication::platformName() == QStringLiteral("offscreen"))
        shot = window.grab();
    const QString path = QDir(folder).filePath(name);
    const bool ok = shot.save(path);
    std::fprintf(stderr, "%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
    return ok;
}

// A fixed origin and a 1280x800 size give every shot the same frame, and raising and activating
// keeps other windows from covering the screen area that save() grabs.
void prepare(WindowFixture& f) {
    f.window->move(0, 0);
    f.window->resize(1280, 800);
    f.window->raise();
    f.window->activateWindow();
    WindowFixture::settle();
}

} // namespace

int main(int argc, char** argv) {
    isolateEnvironment();
    QApplication app(argc, argv);
    // Checked after QApplication is built, because its constructor takes argc by reference and
    // strips Qt's own options from argv first.
    if (argc < 2) {
        std::fprintf(stderr, "usage: kelp_screenshots <output folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    // Failures are folded in with &= so every shot is still attempted; the exit code is 1 if any
    // file failed.
    bool ok = true;

    {
        WindowFixture f; // an empty database: the welcome note
        prepare(f);
        ok &= save(f, folder, QStringLiteral("main-welcome.png"));
        f.window->noteList()->searchField()->setText(QStringLiteral("zebra crossing"));
        ok &= save(f, folder, QStringLiteral("main-search-no-results.png"));
    }
    {
        WindowFixture f(sampleNotes());
        f.setReadOnly(QStringLiteral("S7"));
        prepare(f);
        f.store().setSelectedNoteID(QStringLiteral("S1"));
        ok &= save(f, folder, QStringLiteral("main-notes.png"));
        f.store().setSelectedNoteID(QStringLiteral("S7"));
        ok &= save(f, folder, QStringLiteral("main-read-only.png"));
        f.store().setSelectedNoteID(QStringLiteral("S1"));
        f.window->editorPane()->setShowInfo(true);
        ok &= save(f, folder, QStringLiteral("main-note-info.png"));
        f.window->editorPane()->setShowInfo(false);
        f.store().setSidebarSelection(SidebarItem::trash());
        f.store().setSelectedNoteID(QStringLiteral("S9"));
        ok &= save(f, folder, QStringLiteral("main-trash.png"));
        // The dialog stays open through settle() and the screen grab so it appears in the shot. It
        // is then rejected so the trashed note survives for the next views.
        EmptyTrashDialog* question = f.window->sidebar()->confirmEmptyTrash();
        WindowFixture::settle();
        ok &= save(f, folder, QStringLiteral("main-empty-trash-question.png"));
        question->reject();
        f.store().setSidebarSelection(SidebarItem::all());
        f.store().setSelectedNoteID(QStringLiteral("S1"));
        f.store().copyMarkdown();
        WindowFixture::settle();
        ok &= save(f, folder, QStringLiteral("main-copied-notice.png"));
        f.store().setSidebarSelection(SidebarItem::all());
        f.store().setThemeID(QStringLiteral("vazir-dark"));
        f.store().setSelectedNoteID(QStringLiteral("S2"));
        ok &= save(f, folder, QStringLiteral("main-dark.png"));
        f.store().setThemeID(QStringLiteral("solar-light"));
        f.store().setSidebarSelection(SidebarItem::tag(QStringLiteral("work")));
        ok &= save(f, folder, QStringLiteral("main-tag-solar-light.png"));
        // Emptying the trash last leaves the earlier trash shots unaffected.
        f.store().emptyTrash();
        f.store().setSidebarSelection(SidebarItem::trash());
        ok &= save(f, folder, QStringLiteral("main-trash-empty.png"));
    }
    {
        // Declared before the fixture so it is destroyed after it, since the generated notes point
        // into its bytes.
        QByteArrayList storage;
        WindowFixture f(generatedNotes(1000, storage));
        prepare(f);
        ok &= save(f, folder, QStringLiteral("main-1000-notes.png"));
    }
    return ok ? 0 : 1;
}
