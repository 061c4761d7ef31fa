// Quitting while notes cannot be written: the warning across the window, the question, and the
// recovery file.
#include "fulldisk.h"
#include "kelpapplication.h"
#include "main/mainwindow.h"
#include "main/savewarningbanner.h"
#include "testenvironment.h"
#include "unsavedquitguard.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <gtest/gtest.h>

namespace kelp {
namespace {

NoteStore::Environment environmentWithSyncOff() {
    const QString root = test::makeTempFolder(QStringLiteral("quit"));
    NoteStore::Environment environment;
    environment.dataFolder = root + QStringLiteral("/data/Kelp");
    environment.preferencesPath = root + QStringLiteral("/preferences.json");
    environment.earlierPreferencesPath = root + QStringLiteral("/none");
    QFile file(environment.preferencesPath);
    if (file.open(QIODevice::WriteOnly))
        file.write(QJsonDocument(QJsonObject{{QStringLiteral("syncEnabled"), false}}).toJson());
    return environment;
}

QStringList recoveryFiles(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("Kelp unsaved notes *.md")}, QDir::Files);
}

TEST(UnsavedQuit, AFullDiskIsShownAndQuittingAsksThenKeepsTheTexts) {
    test::FullDisk disk(test::environmentRoot());
    const NoteStore::Environment environment = environmentWithSyncOff();
    KelpApplication app(environment);
    ASSERT_TRUE(app.start());
    NoteStore& store = *app.store();
    auto* banner = app.mainWindow()->findChild<SaveWarningBanner*>(QStringLiteral("saveWarning"));
    ASSERT_NE(banner, nullptr);
    store.flush();
    EXPECT_FALSE(banner->isVisible());

    std::vector<UnsavedQuitGuard::Choice> answers;
    int asked = 0;
    QString askedWith;
    disk.setFull(true);
    const QString id = store.notes().front().id;
    store.updateText(id, QStringLiteral("# Welcome\nwords typed on a full disk"));
    store.flush();
    EXPECT_TRUE(banner->isVisible());
    EXPECT_EQ(banner->text(), store.saveHealth().message());
    EXPECT_TRUE(banner->text().contains(QStringLiteral("the disk is full")));

    // Quit (as the Quit item does): try again (still full), then keep Kelp open — the quit does not
    // happen. The exit that the last answer then asks for stands for a signal or the session ending:
    // nobody is asked, and the unsaved text goes to a recovery file.
    answers = {UnsavedQuitGuard::Choice::tryAgain, UnsavedQuitGuard::Choice::keepOpen};
    app.quitGuard()->setAsk([&](const QString& warning, int unsaved) {
        askedWith = warning + QStringLiteral(" / %1").arg(unsaved);
        const UnsavedQuitGuard::Choice answer = answers[std::size_t(asked++)];
        if (answer == UnsavedQuitGuard::Choice::keepOpen)
            QTimer::singleShot(0, [&] {
                EXPECT_TRUE(recoveryFiles(environment.dataFolder).isEmpty());
                QCoreApplication::exit(5);
            });
        return answer;
    });
    QTimer::singleShot(0, [] { QCoreApplication::quit(); });
    EXPECT_EQ(QApplication::exec(), 5);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(askedWith, store.saveHealth().message() + QStringLiteral(" / 1"));
    ASSERT_EQ(recoveryFiles(environment.dataFolder).size(), 1);
    QFile recovered(environment.dataFolder + u'/' + recoveryFiles(environment.dataFolder).first());
    ASSERT_TRUE(recovered.open(QIODevice::ReadOnly));
    EXPECT_TRUE(recovered.readAll().contains("words typed on a full disk"));
    app.flush(); // the exit handler after it: the same text makes no second file
    EXPECT_EQ(recoveryFiles(environment.dataFolder).size(), 1);

    // Room again: the banner goes, and a quit goes through without a question.
    disk.setFull(false);
    asked = 0;
    answers.clear();
    EXPECT_TRUE(app.quitGuard()->mayQuit());
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(banner->isVisible());
    EXPECT_TRUE(store.dirtyIDs().isEmpty());
}

TEST(UnsavedQuit, QuittingAnywayLeavesTheUnsavedTextsInARecoveryFile) {
    test::FullDisk disk(test::environmentRoot());
    const NoteStore::Environment environment = environmentWithSyncOff();
    KelpApplication app(environment);
    ASSERT_TRUE(app.start());
    app.quitGuard()->setAsk([](const QString&, int) { return UnsavedQuitGuard::Choice::quitAnyway; });
    disk.setFull(true);
    NoteStore& store = *app.store();
    store.updateText(store.notes().front().id, QStringLiteral("# Last words before quitting"));
    EXPECT_TRUE(app.quitGuard()->mayQuit());
    ASSERT_EQ(recoveryFiles(environment.dataFolder).size(), 1);
    app.flush(); // the quit that follows: the same texts make no second file
    EXPECT_EQ(recoveryFiles(environment.dataFolder).size(), 1);
}

} // namespace
} // namespace kelp
