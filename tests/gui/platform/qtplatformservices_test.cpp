/*
 * Tests the Qt-backed platform services inside a real QApplication. Dialogs are first built and
 * inspected directly. They are then driven through the blocking choose calls by a zero-delay timer
 * that acts on whichever modal file dialog is active. Preset answers stand in for exactly one
 * dialog each. A UrlCatcher registered for the file scheme records what would go to the desktop
 * file manager, so reveal and export can be checked without launching anything. The clipboard, the
 * window icon and the application-state signal are read back from the application itself.
 */
#include "appearance/appiconimage.h"
#include "platform/qtplatformservices.h"
#include "store/notestore.h"
#include "testenvironment.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>

using namespace kelp;
using namespace kelp::test;

namespace {

// Stands in for the desktop's file manager: QDesktopServices hands it every file: URL.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // "open" is passed by name, so the slot below must keep that exact name and signature for
    // QDesktopServices::openUrl on file: URLs to reach it instead of the system.
    UrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    // Unregistering restores the default handler, so a catcher only affects the test that owns it.
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    // Every received URL, in arrival order, duplicates kept.
    QList<QUrl> opened;
public Q_SLOTS:
    void open(const QUrl& url) { opened.append(url); }
};

// Acts on the modal file dialog as soon as it is shown.
void onNextDialog(std::function<void(QFileDialog*)> act) {
    // A zero-delay timer fires only once control is back in an event loop, which is the dialog's
    // own loop inside the blocking call, so this must be queued before that call. ASSERT_NE here
    // only leaves the lambda, not the test.
    QTimer::singleShot(0, qApp, [act = std::move(act)] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(dialog);
    });
}

// QIcon has no value equality, so icons are compared as pixels at one fixed size and format;
// differing formats would make equal pictures compare unequal.
QImage iconImage(const QIcon& icon) {
    return icon.pixmap(QSize(64, 64)).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

TEST(QtPlatformServices, SaveDialogProposesTheNameAsMarkdown) {
    QtPlatformServices platform;
    // Both export dialogs open in the documents folder (at home until it exists).
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Creating the documents folder first makes it, rather than the home fallback, the expected
    // starting directory of both dialogs.
    ASSERT_TRUE(QDir().mkpath(documents));
    const std::unique_ptr<QFileDialog> chooser(platform.makeFolderChooser(QStringLiteral("Export Here")));
    EXPECT_EQ(chooser->directory(), QDir(documents));
    std::unique_ptr<QFileDialog> dialog(platform.makeSaveDialog(QStringLiteral("Q3- plan-budget-.md")));
    // The proposed name appears as the first selected file, so its folder shows where the dialog
    // starts.
    EXPECT_EQ(QFileInfo(dialog->selectedFiles().value(0)).absolutePath(), QDir(documents).absolutePath());
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dialog->defaultSuffix(), QStringLiteral("md"));
    EXPECT_EQ(dialog->nameFilters().value(0), QStringLiteral("Markdown (*.md)"));
    // The proposed name comes back exactly as passed, spaces and dashes included.
    EXPECT_EQ(QFileInfo(dialog->selectedFiles().value(0)).fileName(), QStringLiteral("Q3- plan-budget-.md"));

    const QString folder = makeTempFolder(QStringLiteral("save"));
    onNextDialog([&](QFileDialog* shown) {
        shown->setDirectory(folder);
        // "picked" has no suffix; the dialog's default suffix adds ".md", giving folder +
        // "/picked.md".
        shown->selectFile(QStringLiteral("picked"));
        static_cast<QDialog*>(shown)->accept(); // QFileDialog hides accept()
    });
    EXPECT_EQ(platform.chooseSaveFile(QStringLiteral("x.md")), folder + QStringLiteral("/picked.md"));

    onNextDialog([](QFileDialog* shown) { shown->reject(); });
    // A cancelled dialog yields nullopt, not an empty path.
    EXPECT_EQ(platform.chooseSaveFile(QStringLiteral("x.md")), std::nullopt);
}

TEST(QtPlatformServices, FolderChooserConfirmsWithThePrompt) {
    QtPlatformServices platform;
    std::unique_ptr<QFileDialog> dialog(platform.makeFolderChooser(QStringLiteral("Export Here")));
    EXPECT_EQ(dialog->labelText(QFileDialog::Accept), QStringLiteral("Export Here"));
    EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
    EXPECT_TRUE(dialog->testOption(QFileDialog::ShowDirsOnly));
    EXPECT_FALSE(dialog->testOption(QFileDialog::ReadOnly));

    const QString folder = makeTempFolder(QStringLiteral("target"));
    onNextDialog([&](QFileDialog* shown) {
        EXPECT_EQ(shown->labelText(QFileDialog::Accept), QStringLiteral("Export Here"));
        shown->setDirectory(folder);
        // Selecting the folder itself makes it the chosen path the call returns.
        shown->selectFile(folder);
        static_cast<QDialog*>(shown)->accept(); // QFileDialog hides accept()
    });
    EXPECT_EQ(platform.chooseFolder(QStringLiteral("Export Here")), folder);
}

TEST(QtPlatformServices, PresetAnswersStandInForOneDialogEach) {
    QtPlatformServices platform;
    // A preset of nullopt answers the chooser as if it had been cancelled, still without showing
    // it.
    platform.answerNextSaveDialog(QStringLiteral("/tmp/a.md"));
    platform.answerNextFolderChooser(std::nullopt);
    EXPECT_EQ(platform.chooseSaveFile(QStringLiteral("x.md")), QStringLiteral("/tmp/a.md"));
    EXPECT_EQ(platform.chooseFolder(QStringLiteral("Export Here")), std::nullopt);
    // Used up: the next call shows the dialog again.
    onNextDialog([](QFileDialog* shown) { shown->reject(); });
    // Both presets are spent, so this call opens a real dialog, which the queued callback rejects.
    EXPECT_EQ(platform.chooseSaveFile(QStringLiteral("x.md")), std::nullopt);
}

TEST(QtPlatformServices, ClipboardAndFileManager) {
    QtPlatformServices platform;
    // The emoji with a skin-tone modifier needs surrogate pairs, so the round trip checks that no
    // UTF-16 units are lost.
    platform.setClipboardText(QStringLiteral("# Title\n👍🏽"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("# Title\n👍🏽"));

    UrlCatcher catcher;
    const QString folder = makeTempFolder(QStringLiteral("reveal"));
    QFile file(folder + QStringLiteral("/note.md"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    platform.revealInFileManager(folder);
    platform.revealInFileManager(file.fileName());
    // Revealing the folder and revealing a file inside it both open the folder's URL; the file
    // itself is never opened.
    EXPECT_EQ(catcher.opened, (QList<QUrl>{QUrl::fromLocalFile(folder), QUrl::fromLocalFile(folder)}));
}

TEST(QtPlatformServices, ApplicationIconFollowsTheChoice) {
    QtPlatformServices platform;
    platform.setApplicationIcon(QStringLiteral("Grape"));
    EXPECT_EQ(iconImage(QApplication::windowIcon()), iconImage(AppIconImage::icon(QStringLiteral("Grape"))));
    EXPECT_NE(iconImage(QApplication::windowIcon()), iconImage(AppIconImage::defaultIcon()));
    // Each name is set right after Cobalt, so getting the default icon can only come from that
    // name, not from a leftover earlier choice.
    for (const QString& name : {QStringLiteral("Vazir"), QStringLiteral("Nebula")}) {
        platform.setApplicationIcon(QStringLiteral("Cobalt"));
        platform.setApplicationIcon(name);
        EXPECT_EQ(iconImage(QApplication::windowIcon()), iconImage(AppIconImage::defaultIcon()))
            << name.toStdString();
    }
}

TEST(QtPlatformServices, StoreExportsAndCopiesThroughTheDesktop) {
    QtPlatformServices platform;
    UrlCatcher catcher;
    const QString root = makeTempFolder(QStringLiteral("store"));
    {
        // The prefs file is written inside a block so QFile closes it before the store reads it;
        // sync starts off.
        QDir().mkpath(root + QStringLiteral("/config"));
        QFile prefs(root + QStringLiteral("/config/preferences.json"));
        ASSERT_TRUE(prefs.open(QIODevice::WriteOnly));
        prefs.write(R"({"syncEnabled": false})");
    }
    NoteStore store({.dataFolder = root + QStringLiteral("/Kelp"),
                     .preferencesPath = root + QStringLiteral("/config/preferences.json"),
                     .earlierPreferencesPath = {},
                     .clock = {},
                     .platform = &platform});
    ASSERT_EQ(store.notes().size(), 1u); // the welcome note
    const Note welcome = store.notes().front();
    store.setSelectedNoteID(welcome.id);

    // Copying acts on the selected note, hence the selection just above.
    store.copyMarkdown();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), welcome.text());

    const QString folder = makeTempFolder(QStringLiteral("exported"));
    platform.answerNextFolderChooser(folder);
    EXPECT_TRUE(store.exportAll().succeeded());
    // The export names the file after the note's display title plus ".md" and writes its text with
    // one trailing newline.
    QFile exported(folder + u'/' + welcome.displayTitle() + QStringLiteral(".md"));
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    EXPECT_EQ(exported.readAll(), welcome.text().toUtf8() + '\n');
    // A successful export reveals the target folder exactly once.
    EXPECT_EQ(catcher.opened, QList<QUrl>{QUrl::fromLocalFile(folder)});

    store.setAppIcon(QStringLiteral("Jade"));
    EXPECT_EQ(iconImage(QApplication::windowIcon()), iconImage(AppIconImage::icon(QStringLiteral("Jade"))));
}

TEST(QtPlatformServices, ReportsWhenTheApplicationBecomesActive) {
    QtPlatformServices platform;
    QSignalSpy activated(&platform, &PlatformServices::applicationBecameActive);
    // The offscreen platform never leaves the active state, so the state changes are played here.
    for (Qt::ApplicationState state :
         {Qt::ApplicationInactive, Qt::ApplicationActive, Qt::ApplicationHidden, Qt::ApplicationActive})
        Q_EMIT qGuiApp->applicationStateChanged(state);
    // Only the two changes into ApplicationActive count; Inactive and Hidden emit nothing.
    EXPECT_EQ(activated.count(), 2);

    QWidget window;
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Checked after a real window activation, independent of the signals played above.
    EXPECT_TRUE(platform.isApplicationActive());
}

#include "qtplatformservices_test.moc"
