/*
 * Drives a KelpApplication in-process through its real windows, menus and store. Each test covers
 * one behaviour: start-up and quitting, hand-over from a later launch, the help dialogs, window
 * state kept across restarts, keyboard focus moves, theme colours, format commands, writing on
 * destruction, and refusing a database that cannot be opened. Every test builds an AppFixture
 * first, so each app gets its own temporary data folder and a preferences file with sync off. Most
 * tests install a quit handler before start(), so closing the window only runs a lambda the test
 * controls.
 */
#include "appearance/themecolors.h"
#include "appmenus.h"
#include "editor/kelptextview.h"
#include "editor/markdowneditor.h"
#include "kelpapplication.h"
#include "main/editorpane.h"
#include "main/mainwindow.h"
#include "main/notelistview.h"
#include "main/sidebartree.h"
#include "main/sidebarview.h"
#include "settings/settingswindow.h"
#include "singleinstance.h"
#include "storage/notedatabase.h"
#include "testenvironment.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSplitter>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <future>

namespace kelp {
namespace {

// Gives each test a fresh temporary root and the environment that KelpApplication is built from.
struct AppFixture {
    AppFixture() {
        const QString root = test::makeTempFolder(QStringLiteral("app"));
        environment.dataFolder = root + QStringLiteral("/data/Kelp");
        environment.preferencesPath = root + QStringLiteral("/config/preferences.json");
        // Points inside the temporary root at a path that the fixture never creates.
        environment.earlierPreferencesPath = root + QStringLiteral("/none");
        // QFile::open does not create parent folders, so the config folder must exist before the
        // preferences are written.
        QDir().mkpath(root + QStringLiteral("/config"));
        QFile file(environment.preferencesPath);
        // Sync is turned off and an app icon is stored, which the first test checks is applied at
        // launch.
        if (file.open(QIODevice::WriteOnly))
            file.write(QJsonDocument(QJsonObject{{QStringLiteral("syncEnabled"), false},
                                                 {QStringLiteral("appIcon"), QStringLiteral("Cobalt")}})
                           .toJson());
    }
    // Where the store looks for its database, so a test can plant a file there before start().
    QString databasePath() const { return environment.dataFolder + u'/' + NoteDatabase::fileName(); }

    NoteStore::Environment environment;
};

// The quits counter proves that closing the window and the Quit action each run the handler
// exactly once.
TEST(KelpApplication, StartsWithItsWindowAndClosingItWritesAndQuits) {
    AppFixture f;
    KelpApplication app(f.environment);
    int quits = 0;
    app.setQuitHandler([&] { ++quits; });
    // Only after a successful start() are mainWindow(), menus() and store() usable; a failed start
    // leaves them null.
    ASSERT_TRUE(app.start());
    MainWindow* window = app.mainWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Kelp"));
    EXPECT_EQ(window->minimumSize(), QSize(900, 560));
    EXPECT_EQ(window->size(), MainWindow::firstSize(window->screen()->availableGeometry().size()));
    EXPECT_FALSE(QApplication::windowIcon().isNull()); // the stored choice, applied at launch
    EXPECT_NE(window->menuBar()->actions().size(), 0);
    app.menus()->action(QStringLiteral("actionSettings"))->trigger();
    ASSERT_NE(app.settingsWindow(), nullptr);
    EXPECT_TRUE(app.settingsWindow()->isVisible());

    // The new note is edited so the store holds a dirty note when the window closes.
    app.store()->newNote();
    const QString id = app.store()->notes().back().id;
    app.store()->updateText(id, QStringLiteral("# Written at the close"));
    window->close();
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(app.settingsWindow()->isVisible()); // Settings goes with it
    EXPECT_TRUE(app.store()->dirtyIDs().isEmpty());  // written before quitting

    // Quitting from the menu goes the same way.
    app.menus()->action(QStringLiteral("actionQuit"))->trigger();
    // The handler runs again even though the window is already closed, so the count goes from 1 to
    // 2.
    EXPECT_EQ(quits, 2);
}

TEST(KelpApplication, AnotherLaunchBringsTheWindowForward) {
    AppFixture f;
    KelpApplication app(f.environment);
    app.setQuitHandler([] {});
    ASSERT_TRUE(app.start());
    const QString runtime = test::makeTempFolder(QStringLiteral("runtime"));
    // The test claims the primary role itself in a fresh runtime folder and relays activation
    // requests to app.activate().
    SingleInstance instance(runtime);
    ASSERT_EQ(instance.claim(), SingleInstance::Role::primary);
    QString token;
    QObject::connect(&instance, &SingleInstance::activationRequested, &app,
                     [&](const QStringList&, const QString& activationToken) {
                         token = activationToken;
                         app.activate(activationToken);
                     });
    // Hiding the window first means its visibility can only come from the forwarded activation.
    app.mainWindow()->hide();

    const SingleInstance later(runtime);
    // forward() runs on another thread so this thread stays free to run the event loop inside
    // qWaitFor, where the request is delivered.
    std::future<bool> sent =
        std::async(std::launch::async, [&] { return later.forward({}, QStringLiteral("launch-1_TIME42")); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return app.mainWindow()->isVisible(); }, 15000));
    // get() is called only after the window shows, so the forwarding thread has finished by then.
    EXPECT_TRUE(sent.get());
    EXPECT_EQ(token, QStringLiteral("launch-1_TIME42"));
}

TEST(KelpApplication, HelpItemsOpenOverTheWindow) {
    AppFixture f;
    KelpApplication app(f.environment);
    app.setQuitHandler([] {});
    ASSERT_TRUE(app.start());
    app.menus()->action(QStringLiteral("actionKeyboardShortcuts"))->trigger();
    // The dialogs are looked up as children of the main window by object name.
    auto* shortcuts = app.mainWindow()->findChild<QDialog*>(QStringLiteral("shortcutsDialog"));
    ASSERT_NE(shortcuts, nullptr);
    EXPECT_TRUE(shortcuts->isVisible());
    // Every shortcut of the menus is listed, the strikethrough one among them.
    const auto* table = shortcuts->findChild<QTreeWidget*>(QStringLiteral("shortcutsTable"));
    ASSERT_NE(table, nullptr);
    // Column 1 holds the shortcut in native text form, and column 0 holds the matching action's
    // text.
    const QList<QTreeWidgetItem*> strike =
        table->findItems(QKeySequence(QStringLiteral("Ctrl+Shift+X")).toString(QKeySequence::NativeText),
                         Qt::MatchExactly | Qt::MatchRecursive, 1);
    ASSERT_EQ(strike.size(), 1);
    EXPECT_EQ(strike.front()->text(0), app.menus()->action(QStringLiteral("actionStrikethrough"))->text());
    shortcuts->close();

    app.menus()->action(QStringLiteral("actionAbout"))->trigger();
    auto* about = app.mainWindow()->findChild<QMessageBox*>(QStringLiteral("aboutDialog"));
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->text().contains(QCoreApplication::applicationVersion()));
    about->close();
}

// Three app lifetimes share one fixture, so everything checked later must come back from what the
// earlier app wrote.
TEST(KelpApplication, TheWindowComesBackAsItWasLeft) {
    AppFixture f;
    QString projects;
    {
        KelpApplication app(f.environment);
        app.setQuitHandler([] {});
        ASSERT_TRUE(app.start());
        NoteStore& store = *app.store();
        store.newNote();
        projects = store.notes().back().id;
        // A nested tag, so the sidebar has a "work" node that can be expanded.
        store.updateText(projects, QStringLiteral("# Plans\n#work/projects"));
        store.newNote();
        store.updateText(store.notes().back().id, QStringLiteral("# Other\n#work/other #home"));
        MainWindow& window = *app.mainWindow();
        window.resize(1100, 700);
        // Three columns are set, but only the first two widths are checked after the restart.
        window.splitter()->setSizes({250, 300, 550});
        window.sidebar()->setExpandedTags({QStringLiteral("work")});
        store.setSidebarSelection(SidebarItem::tag(QStringLiteral("work")));
        store.setSelectedNoteID(projects);
        window.close();
    }
    {
        KelpApplication app(f.environment);
        app.setQuitHandler([] {});
        ASSERT_TRUE(app.start());
        MainWindow& window = *app.mainWindow();
        EXPECT_EQ(window.size(), QSize(1100, 700));
        EXPECT_EQ(window.splitter()->sizes().value(0), 250);
        EXPECT_EQ(window.splitter()->sizes().value(1), 300);
        EXPECT_EQ(window.sidebar()->expandedTags(), QStringList{QStringLiteral("work")});
        EXPECT_EQ(app.store()->sidebarSelection(), SidebarItem::tag(QStringLiteral("work")));
        EXPECT_EQ(app.store()->selectedNoteID(), projects);
        EXPECT_TRUE(window.isSidebarShown());

        // Maximizing, hiding the sidebar and selecting the empty trash are each checked by the
        // third launch.
        window.showMaximized();
        window.toggleSidebar();
        app.store()->setSidebarSelection(SidebarItem::trash()); // empty: no note stays selected
        window.close();
    }
    KelpApplication app(f.environment);
    app.setQuitHandler([] {});
    ASSERT_TRUE(app.start());
    EXPECT_TRUE(app.mainWindow()->isMaximized());
    EXPECT_FALSE(app.mainWindow()->isSidebarShown());
    EXPECT_EQ(app.store()->sidebarSelection(), SidebarItem::trash());
}

TEST(KelpApplication, KeysLeadFromTheSearchThroughTheListToTheEditor) {
    AppFixture f;
    KelpApplication app(f.environment);
    app.setQuitHandler([] {});
    ASSERT_TRUE(app.start());
    MainWindow& window = *app.mainWindow();
    // hasFocus() only turns true once the window is active, so every focus check below depends on
    // this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QLineEdit* search = window.noteList()->searchField();
    QWidget* list = window.noteList()->list();
    QWidget* text = window.editorPane()->editor()->textView();
    // Focus moves through the event loop, so each check polls for up to 5 seconds.
    auto focused = [](QWidget* widget) { return QTest::qWaitFor([&] { return widget->hasFocus(); }, 5000); };

    app.menus()->action(QStringLiteral("actionSearch"))->trigger();
    ASSERT_TRUE(focused(search));
    QTest::keyClicks(search, QStringLiteral("welcome"));
    // Each typed key reaches the store's search text at once, with no further step.
    EXPECT_EQ(app.store()->searchText(), QStringLiteral("welcome"));
    // Escape clears both the field and the store's search.
    QTest::keyClick(search, Qt::Key_Escape);
    EXPECT_TRUE(search->text().isEmpty());
    EXPECT_TRUE(app.store()->searchText().isEmpty());

    // Down leaves the search field for the list, Return on the list moves to the editor, and Tab
    // from the list does too.
    QTest::keyClick(search, Qt::Key_Down);
    ASSERT_TRUE(focused(list));
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_TRUE(focused(text));
    app.menus()->action(QStringLiteral("actionFocusList"))->trigger();
    ASSERT_TRUE(focused(list));
    QTest::keyClick(list, Qt::Key_Tab);
    ASSERT_TRUE(focused(text));

    app.menus()->action(QStringLiteral("actionFocusSidebar"))->trigger();
    EXPECT_TRUE(focused(window.sidebar()->tree()));
    // Hiding the sidebar while its tree has focus must move the focus to the list.
    app.menus()->action(QStringLiteral("actionToggleSidebar"))->trigger();
    EXPECT_FALSE(window.isSidebarShown());
    EXPECT_TRUE(focused(list)); // the focus left the hidden column
    app.menus()->action(QStringLiteral("actionFocusEditor"))->trigger();
    EXPECT_TRUE(focused(text));
    app.menus()->action(QStringLiteral("actionToggleSidebar"))->trigger();
    EXPECT_TRUE(window.isSidebarShown());
}

TEST(KelpApplication, ADarkThemeReachesTheMenusTheSettingsAndTheDialogs) {
    AppFixture f;
    KelpApplication app(f.environment);
    app.setQuitHandler([] {});
    ASSERT_TRUE(app.start());
    // Settings is opened before the theme changes, so an already open window must follow the
    // change.
    app.openSettings();
    app.store()->setThemeID(QStringLiteral("vazir-dark"));
    app.menus()->action(QStringLiteral("actionAbout"))->trigger();
    const auto* about = app.mainWindow()->findChild<QMessageBox*>(QStringLiteral("aboutDialog"));
    ASSERT_NE(about, nullptr);
    // The Base colour expected from the dark theme.
    const QColor background(0x1F, 0x20, 0x23);
    // The first menu, the Settings window and the About box must each carry the dark palette; a
    // failure prints the class name.
    for (const QWidget* widget :
         {static_cast<const QWidget*>(app.menus()->menus().front()),
          static_cast<const QWidget*>(app.settingsWindow()), static_cast<const QWidget*>(about)}) {
        EXPECT_TRUE(ThemeColors::isDark(widget->palette())) << widget->metaObject()->className();
        EXPECT_EQ(widget->palette().color(QPalette::Base), background) << widget->metaObject()->className();
    }
    // Switching back to the system theme must restore the application palette on the Settings
    // window.
    app.store()->setThemeID(QStringLiteral("system"));
    EXPECT_EQ(app.settingsWindow()->palette().color(QPalette::Window),
              QGuiApplication::palette().color(QPalette::Window));
}

TEST(KelpApplication, FormatItemsReachTheNoteOpenInTheWindow) {
    AppFixture f;
    KelpApplication app(f.environment);
    ASSERT_TRUE(app.start());
    // On a fresh database the selected note is the welcome note, which the editor must show word
    // for word.
    const std::optional<Note> note = app.store()->selectedNote(); // the welcome note
    ASSERT_TRUE(note);
    KelpTextView* view = app.mainWindow()->editorPane()->editor()->textView();
    ASSERT_EQ(view->text(), note->text());
    ASSERT_TRUE(QTest::qWaitForWindowActive(app.mainWindow()));

    // With the text view unfocused, Bold leaves the note unchanged.
    app.menus()->action(QStringLiteral("actionBold"))->trigger(); // the focus is elsewhere: nothing happens
    EXPECT_EQ(app.store()->selectedNote()->text(), note->text());

    view->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->hasFocus(); }, 5000));
    // Start 2 skips "# ", and length 7 covers "Welcome", so Bold gives "# **Welcome** to Kelp".
    view->setSelection(TextSelection{2, 7}); // "Welcome" in "# Welcome to Kelp"
    app.menus()->action(QStringLiteral("actionBold"))->trigger();
    EXPECT_TRUE(app.store()->selectedNote()->text().startsWith(QStringLiteral("# **Welcome** to Kelp")))
        << app.store()->selectedNote()->text().left(40).toStdString();
}

TEST(KelpApplication, PendingChangesAreWrittenWhenItEnds) {
    AppFixture f;
    QString id;
    {
        KelpApplication app(f.environment);
        ASSERT_TRUE(app.start());
        app.store()->newNote();
        id = app.store()->notes().back().id;
        app.store()->updateText(id, QStringLiteral("# Last words"));
        // The change is still dirty here, so only destroying the app at the end of the scope can
        // write it.
        ASSERT_TRUE(app.store()->dirtyIDs().contains(id)); // still waiting for the delayed save
    }
    QString error;
    // The database is opened afresh after the app is gone, so the note can only be found if it
    // reached disk.
    const auto database = NoteDatabase::open(f.environment.dataFolder, &error);
    ASSERT_TRUE(database) << error.toStdString();
    const std::vector<Note> notes = database->loadNotes(0);
    EXPECT_TRUE(std::any_of(notes.begin(), notes.end(), [&](const Note& n) {
        return n.id == id && n.text() == QStringLiteral("# Last words");
    }));
}

TEST(KelpApplication, AnUnopenableDatabaseIsReportedAndNotTouched) {
    AppFixture f;
    QDir().mkpath(f.environment.dataFolder);
    // Bytes that cannot be opened as a database, kept so the file can be compared afterwards.
    const QByteArray junk(2048, '\x7f');
    {
        QFile file(f.databasePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(junk);
    }
    KelpApplication app(f.environment);
    QStringList reports;
    // Collects failure messages instead of showing them; exactly one must arrive, and it must name
    // the database path.
    app.setFailureReport([&](const QString& message) { reports.append(message); });
    EXPECT_FALSE(app.start());
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports.front().contains(f.databasePath())) << reports.front().toStdString();
    EXPECT_EQ(app.store(), nullptr);
    EXPECT_EQ(app.mainWindow(), nullptr);
    // Waiting gives any start-up work time to touch the folder before the file is checked.
    QTest::qWait(800); // a start-up sync would have begun by now
    QFile file(f.databasePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The junk must be byte for byte unchanged, and no other file may appear beside it.
    EXPECT_EQ(file.readAll(), junk);
    EXPECT_EQ(QDir(f.environment.dataFolder).entryList(QDir::Files), QStringList{NoteDatabase::fileName()});
}

} // namespace
} // namespace kelp
