// When runs happen and what the status says: debounced requests, the run guard and its single
// follow-up, forced runs with sync off, the timer and the background rule, activation and start-up.
#include "sync/synccontroller.h"
#include "syncfixture.h"
#include "testenvironment.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace kelp::test {
namespace {

// Fixed clock start; the status texts are compared against its time of day.
constexpr Timestamp kStart = 800000000;

// Each test gets a fresh service folder, a manual clock and a fake platform, shared by every store
// it opens. The stores are locals in the test bodies, so they are destroyed before these members.
class SchedulerTest : public ::testing::Test {
protected:
    // An interval of 3600 is clamped to a 60-second timer (see the period test), which is longer
    // than these tests wait.
    std::unique_ptr<SyncStore> open(bool syncEnabled, double interval = 3600) {
        auto made = std::make_unique<SyncStore>(service.transport(), syncEnabled, clock, &platform);
        made->store->setSyncInterval(interval); // keep timer ticks out of the way unless a test wants them
        return made;
    }
    // Waits for the start-up run of a store opened with sync on.
    void waitForStartUpRun(SyncStore& s) {
        // Up to 20 seconds for the first run to record a time.
        ASSERT_TRUE(QTest::qWaitFor([&] { return s.controller->lastSync().has_value(); }, 20000));
    }

    HostTransport service{makeTempFolder(QStringLiteral("host"))};
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(kStart);
    FakePlatform platform;
};

// The start-up run is not earlier than kStartUpDelayMs and happens once. A second store with sync
// off adds no run to the shared service count, even after the same delay.
TEST_F(SchedulerTest, AStoreWithSyncOnRunsOnceShortlyAfterStartUp) {
    QElapsedTimer sinceOpen;
    sinceOpen.start();
    auto s = open(true);
    EXPECT_EQ(service.runs(), 0);
    waitForStartUpRun(*s);
    EXPECT_GE(sinceOpen.elapsed(), SyncController::kStartUpDelayMs);
    EXPECT_EQ(service.runs(), 1);

    auto off = open(false);
    QTest::qWait(SyncController::kStartUpDelayMs + 300);
    EXPECT_EQ(service.runs(), 1);
    EXPECT_FALSE(off->controller->lastSync());
}

// Six edits 100 ms apart must produce one run, starting at least 1.5 s after the last edit. Two
// quiet seconds afterwards must bring no second run, and the service holds the one note.
TEST_F(SchedulerTest, ABurstOfEditsLeadsToOneRunAfterTheLastEdit) {
    auto s = open(true);
    waitForStartUpRun(*s);
    const QString id = s->add(QStringLiteral("# Draft"));
    QElapsedTimer sinceLastEdit;
    for (int i = 0; i < 6; ++i) {
        s->store->updateText(id, QStringLiteral("# Draft\nword %1").arg(i));
        sinceLastEdit.start();
        QTest::qWait(100);
    }
    const int before = service.runs();
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.runs() > before; }, 20000));
    EXPECT_GE(sinceLastEdit.elapsed(), 1500);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s->controller->isSyncing(); }, 20000));
    QTest::qWait(2000);
    EXPECT_EQ(service.runs(), before + 1);
    EXPECT_EQ(service.host().notes().size(), 1);
}

// While the held run is out, switching sync on and four more requests must fold into a single
// follow-up. That makes exactly two finished runs, still two after another second, with nothing
// left pending.
TEST_F(SchedulerTest, RequestsDuringARunMakeExactlyOneFollowUp) {
    auto s = open(false);
    service.setHolding(true);
    QSignalSpy finished(s->controller.get(), &SyncController::runFinished);
    s->controller->syncNow(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.waiting() == 1; }, 20000));
    s->store->setSyncEnabled(true); // itself a request, during the run
    for (int i = 0; i < 3; ++i)
        s->controller->syncNow(false);
    s->controller->syncNow(true);
    EXPECT_EQ(service.waiting(), 1) << "a request during a run must return at once";
    EXPECT_TRUE(s->controller->isSyncing());
    service.setHolding(false);
    service.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.size() == 2; }, 20000));
    QTest::qWait(1000);
    EXPECT_EQ(finished.size(), 2);
    EXPECT_EQ(service.runs(), 2);
    EXPECT_FALSE(s->controller->syncAgain());
}

// With sync off, an automatic request is dropped, while sync() forces a run that succeeds and
// leaves the timer at 0. A forced run that fails shows the error message itself as the status
// text.
TEST_F(SchedulerTest, AForcedRunWorksWithSyncOffAndLeavesTheTimerStopped) {
    auto s = open(false);
    EXPECT_EQ(s->controller->status(), SyncStatus::off());
    s->controller->syncNow(false);
    QTest::qWait(300);
    EXPECT_EQ(service.runs(), 0);
    EXPECT_TRUE(s->sync().isEmpty());
    EXPECT_EQ(service.runs(), 1);
    EXPECT_EQ(s->controller->status(), SyncStatus::ok());
    EXPECT_EQ(s->controller->timerInterval(), 0);

    service.failNext(ScriptError{AppleNotes::kPermissionMessage});
    EXPECT_EQ(s->sync(), AppleNotes::kPermissionMessage);
    EXPECT_EQ(s->controller->status(), SyncStatus::error(AppleNotes::kPermissionMessage));
    EXPECT_EQ(s->controller->status().text(s->controller->lastSync()), AppleNotes::kPermissionMessage);
}

// The first run after switching on shows syncing because none has reported yet. A quiet automatic
// run changes nothing, a run with work shows syncing then ok, and switching off emits off and
// stops the timer.
TEST_F(SchedulerTest, StatusFollowsRunsAndTheSwitch) {
    auto s = open(false);
    QList<SyncStatus> seen;
    QObject::connect(s->controller.get(), &SyncController::statusChanged, s->controller.get(),
                     [&] { seen.append(s->controller->status()); });
    EXPECT_EQ(s->controller->status().text(std::nullopt), QStringLiteral("Apple Notes sync is off"));

    s->store->setSyncEnabled(true); // on: idle, then a run that shows itself because none has reported yet
    ASSERT_TRUE(QTest::qWaitFor([&] { return s->controller->lastSync().has_value(); }, 20000));
    EXPECT_EQ(seen, (QList<SyncStatus>{SyncStatus::idle(), SyncStatus::syncing(), SyncStatus::ok()}));
    EXPECT_EQ(s->controller->status().text(s->controller->lastSync()),
              QStringLiteral("Synced with Apple Notes ") + SyncDates::timeOfDay(kStart));

    seen.clear(); // a quiet automatic run with nothing to send shows nothing
    s->controller->syncNow(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s->controller->isSyncing(); }, 20000));
    EXPECT_TRUE(seen.isEmpty());

    s->add(QStringLiteral("# Something to send")); // an automatic run with work shows it is syncing
    s->controller->syncNow(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s->controller->isSyncing(); }, 20000));
    EXPECT_EQ(seen, (QList<SyncStatus>{SyncStatus::syncing(), SyncStatus::ok()}));

    seen.clear();
    s->store->setSyncEnabled(false);
    EXPECT_EQ(seen, QList<SyncStatus>{SyncStatus::off()});
    EXPECT_EQ(s->controller->timerInterval(), 0);
}

TEST_F(SchedulerTest, StatusTexts) {
    EXPECT_EQ(SyncStatus::idle().text(std::nullopt), QStringLiteral("Apple Notes sync on"));
    EXPECT_EQ(SyncStatus::ok().text(kStart),
              QStringLiteral("Synced with Apple Notes ") + SyncDates::timeOfDay(kStart));
    EXPECT_EQ(SyncStatus::syncing().text(kStart), QStringLiteral("Syncing with Apple Notes…"));
    EXPECT_EQ(SyncStatus::error(QStringLiteral("Apple Notes: boom")).text(kStart),
              QStringLiteral("Apple Notes: boom"));
    EXPECT_NE(SyncStatus::error(QStringLiteral("a")), SyncStatus::error(QStringLiteral("b")));
    // The time of day, never the date, even for a run on an earlier day.
    const QString time = SyncDates::timeOfDay(kStart - 86400 * 3);
    EXPECT_TRUE(time.contains(u':'));
    EXPECT_FALSE(time.contains(QStringLiteral("2026")));
}

// Between two seconds and the longest interval the Sync pane offers: a stored value past it would
// overflow the timer and stop periodic sync without a word.
TEST_F(SchedulerTest, TheTimerPeriodStaysWithinTwoSecondsAndAMinute) {
    auto s = open(true, 0);
    const struct {
        double interval;
        int period;
    } cases[] = {{0, 2000},    {1, 2000},
                 {2, 2000},    {3, 3000},
                 {60, 60000},  {61, 60000},
                 {3e6, 60000}, {1e300, 60000},
                 {-5, 2000},   {std::numeric_limits<double>::quiet_NaN(), 2000}};
    for (const auto& c : cases) {
        s->store->setSyncInterval(c.interval);
        EXPECT_EQ(s->controller->timerInterval(), c.period) << c.interval;
    }
}

// When inactive, a tick runs only once at least 60 clock units have passed since the last run.
// Here 3, 30 and 26.9 reach 59.9 without a run; the next 0.1 reaches 60 and runs, which restarts
// the count, so +3 does not run and +60 does.
TEST_F(SchedulerTest, InTheBackgroundTicksRunAtMostOnceAMinute) {
    auto s = open(false);
    s->controller->tick(); // sync off: ticks never run
    QTest::qWait(100);
    EXPECT_EQ(service.runs(), 0);
    s->store->setSyncEnabled(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return s->controller->lastSync().has_value(); }, 20000));
    const int afterFirst = service.runs();

    platform.active = false;
    const struct {
        double advance;
        bool runs;
    } steps[] = {{3, false}, {30, false}, {26.9, false}, {0.1, true}, {3, false}, {60, true}};
    for (const auto& step : steps) {
        clock->advance(step.advance);
        const int before = service.runs();
        s->controller->tick();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !s->controller->isSyncing(); }, 20000));
        EXPECT_EQ(service.runs() - before, step.runs ? 1 : 0) << "after +" << step.advance;
    }
    platform.active = true; // frontmost: every tick runs
    const int before = service.runs();
    s->controller->tick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.runs() == before + 1; }, 20000));
    // Confirms that the background steps above did add runs.
    EXPECT_GT(before, afterFirst);
}

// Activation requests a run only while sync is on. The first run here comes from switching on, and
// the second from the later activation.
TEST_F(SchedulerTest, BecomingActiveRequestsARun) {
    auto s = open(false);
    platform.activate();
    QTest::qWait(100);
    EXPECT_EQ(service.runs(), 0) << "sync off";
    s->store->setSyncEnabled(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.runs() == 1 && !s->controller->isSyncing(); }, 20000));
    platform.activate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.runs() == 2; }, 20000));
}

// A delayed request made while off is dropped; the one run that happens is the one from switching
// on.
TEST_F(SchedulerTest, ADelayedRequestMadeWhileOffNeverRuns) {
    auto s = open(false);
    s->store->scheduleSyncSoon(0.4);
    s->store->setSyncEnabled(true); // runs once for being switched on
    QTest::qWait(1500);
    EXPECT_EQ(service.runs(), 1);
}

// With a two-second timer, one failed run shows its message, then a later scheduled run returns
// the status to ok, for at least two runs in all.
TEST_F(SchedulerTest, AFailedRunKeepsTheScheduleGoing) {
    auto s = open(true, 2);
    waitForStartUpRun(*s);
    service.failNext(ScriptError{QStringLiteral("Apple Notes: busy")});
    const int before = service.runs();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return s->controller->status().kind() == SyncStatus::Kind::error; }, 20000));
    EXPECT_EQ(s->controller->status().text(s->controller->lastSync()), QStringLiteral("Apple Notes: busy"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return s->controller->status() == SyncStatus::ok(); }, 20000));
    EXPECT_GE(service.runs(), before + 2);
}

} // namespace
} // namespace kelp::test
