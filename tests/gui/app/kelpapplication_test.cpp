#include "appmenus.h"
#include "editor/kelptextview.h"
#include "editor/markdowneditor.h"
#include "kelpapplication.h"
#include "main/editorpane.h"
#include "main/mainwindow.h"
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
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

#include <future>

namespace kelp {
namespace {

struct AppFixture {
    AppFixture() {
        const QString root = test::makeTempFolder(QStringLiteral("app"));
        environment.dataFolder = root + QStringLiteral("/data/Kelp");
        environment.preferencesPath = root + QStringLiteral("/config/preferences.json");
        environment.earlierPreferencesPath = root + QStringLiteral("/none");
        QDir().mkpath(root + QStringLiteral("/config"));
        QFile file(environment.preferencesPath);
        if (file.open(QIODevice::WriteOnly))
            file.write(QJsonDocument(QJsonObject{{QStringLiteral("syncEnabled"), false},
                                                 {QStringLiteral("appIcon"), QStringLiteral("Cobalt")}})
                           .toJson());
    }
    QString databasePath() const { return environment.dataFolder + u'/' + NoteDatabase::fileName(); }

    NoteStore::Environment environment;
};

TEST(KelpApplication, StartsWithItsWindowAndKeepsRunningWhenItIsClosed) {
    AppFixture f;
    KelpApplication app(f.environment);
    ASSERT_TRUE(app.start());
    MainWindow* window = app.mainWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Kelp"));
    EXPECT_EQ(window->minimumSize(), QSize(900, 560));
    EXPECT_EQ(window->size(), QSize(1280, 800));
    EXPECT_FALSE(QApplication::quitOnLastWindowClosed());
    EXPECT_FALSE(QApplication::windowIcon().isNull()); // the stored choice, applied at launch
    EXPECT_NE(window->menuBar()->actions().size(), 0);

    window->close();
    EXPECT_FALSE(window->isVisible());
    app.activate();
    EXPECT_TRUE(window->isVisible());
}

TEST(KelpApplication, AnotherLaunchBringsTheClosedWindowBack) {
    AppFixture f;
    KelpApplication app(f.environment);
    ASSERT_TRUE(app.start());
    const QString runtime = test::makeTempFolder(QStringLiteral("runtime"));
    SingleInstance instance(runtime);
    ASSERT_EQ(instance.claim(), SingleInstance::Role::primary);
    QObject::connect(&instance, &SingleInstance::activationRequested, &app, [&] { app.activate(); });
    app.mainWindow()->close();

    const SingleInstance later(runtime);
    std::future<bool> sent = std::async(std::launch::async, [&] { return later.forward({}); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return app.mainWindow()->isVisible(); }, 15000));
    EXPECT_TRUE(sent.get());
}

TEST(KelpApplication, SettingsOpenFromTheMenu) {
    AppFixture f;
    KelpApplication app(f.environment);
    ASSERT_TRUE(app.start());
    EXPECT_EQ(app.settingsWindow(), nullptr);
    app.menus()->action(QStringLiteral("Settings…"))->trigger();
    ASSERT_NE(app.settingsWindow(), nullptr);
    EXPECT_TRUE(app.settingsWindow()->isVisible());
    app.mainWindow()->close(); // the windows are independent
    EXPECT_TRUE(app.settingsWindow()->isVisible());
}

TEST(KelpApplication, FormatItemsReachTheNoteOpenInTheWindow) {
    AppFixture f;
    KelpApplication app(f.environment);
    ASSERT_TRUE(app.start());
    const std::optional<Note> note = app.store()->selectedNote(); // the welcome note
    ASSERT_TRUE(note);
    KelpTextView* view = app.mainWindow()->editorPane()->editor()->textView();
    ASSERT_EQ(view->text(), note->text());
    ASSERT_TRUE(QTest::qWaitForWindowActive(app.mainWindow()));

    app.menus()->action(QStringLiteral("Bold"))->trigger(); // the focus is elsewhere: nothing happens
    EXPECT_EQ(app.store()->selectedNote()->text(), note->text());

    view->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->hasFocus(); }, 5000));
    view->setSelection(TextSelection{2, 7}); // "Welcome" in "# Welcome to Kelp"
    app.menus()->action(QStringLiteral("Bold"))->trigger();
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
        ASSERT_TRUE(app.store()->dirtyIDs().contains(id)); // still waiting for the delayed save
    }
    QString error;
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
    const QByteArray junk(2048, '\x7f');
    {
        QFile file(f.databasePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(junk);
    }
    KelpApplication app(f.environment);
    QStringList reports;
    app.setFailureReport([&](const QString& message) { reports.append(message); });
    EXPECT_FALSE(app.start());
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports.front().contains(f.databasePath())) << reports.front().toStdString();
    EXPECT_EQ(app.store(), nullptr);
    EXPECT_EQ(app.mainWindow(), nullptr);
    QTest::qWait(800); // a start-up sync would have begun by now
    QFile file(f.databasePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), junk);
    EXPECT_EQ(QDir(f.environment.dataFolder).entryList(QDir::Files), QStringList{NoteDatabase::fileName()});
}

} // namespace
} // namespace kelp
