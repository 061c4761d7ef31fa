// The sync bar through a whole life of statuses: on, syncing, synced, failed, off, with the spinner,
// the symbol, the sentence and the button following each; and the window's symbols themselves.
#include "icons/symbols.h"
#include "main/elidedlabel.h"
#include "main/sidebarview.h"
#include "main/spinner.h"
#include "main/syncbar.h"
#include "presentation/banner.h"
#include "presentation/noterowcontent.h"
#include "presentation/placeholder.h"
#include "presentation/smartlists.h"
#include "testenvironment.h"
#include "windowfixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <cstdlib>
#include <deque>

#include <gtest/gtest.h>

using namespace kelp;
using namespace kelp::test;

namespace {

// A notes service that answers only when the test says so.
struct HeldService {
    // Every sync the controller starts goes through this lambda. It records the batch and parks
    // the reply callback instead of answering, so the bar stays in its syncing state until
    // answer() is called. The lambda captures this, so the service must outlive the fixture, which
    // is why the test declares it first.
    SyncTransport transport() {
        return [this](const QByteArray& ops, std::function<void(AppleNotes::Reply)> done) {
            batches.push_back(ops);
            waiting.push_back(std::move(done));
        };
    }
    // Answers the oldest batch: an empty account's listing, or a failure.
    void answer(std::optional<QString> error = std::nullopt) {
        // This ASSERT leaves only answer(), not the whole test, when no batch is waiting.
        ASSERT_FALSE(waiting.empty());
        std::function<void(AppleNotes::Reply)> done = std::move(waiting.front());
        waiting.pop_front();
        // An error becomes a ScriptError carrying the message; otherwise the reply is a single
        // 'list' result with an empty array.
        if (error)
            done(ScriptError{*error});
        else
            done(AppleNotes::Results{QJsonObject{{QStringLiteral("op"), QStringLiteral("list")},
                                                 {QStringLiteral("list"), QJsonArray()}}});
        // Settling lets the controller and the bar react to the reply before the caller checks
        // them.
        WindowFixture::settle();
    }
    // Callbacks are answered first in, first out, and batches keeps every sent ops buffer so tests
    // can count runs.
    std::deque<std::function<void(AppleNotes::Reply)>> waiting;
    QByteArrayList batches;
};

// Reads the bar's child widgets. spinning needs the spinner to be both visible and turning, so a
// hidden but running spinner counts as not spinning.
struct BarView {
    SyncBar& bar;
    QString text() const { return bar.textLabel()->text(); }
    QString toolTip() const { return bar.textLabel()->toolTip(); }
    bool spinning() const { return bar.spinner()->isVisible() && bar.spinner()->isTurning(); }
    bool symbolShown() const { return bar.symbolLabel()->isVisible(); }
    bool buttonEnabled() const { return bar.syncButton()->isEnabled(); }
};

} // namespace

TEST(SyncBar, FollowsEveryStatus) {
    HeldService service;
    // No seed notes, sync on, and the held service as the transport.
    WindowFixture f({}, /*syncEnabled=*/true, service.transport());
    f.store().setSyncInterval(3600); // no timer ticks in the way
    SyncBar& bar = *f.window->sidebar()->syncBar();
    const BarView view{bar};
    EXPECT_EQ(bar.syncButton()->toolTip(), QStringLiteral("Sync with Apple Notes now (Ctrl+R)"));

    // On, nothing reported yet.
    EXPECT_EQ(view.text(), QStringLiteral("Apple Notes sync on"));
    EXPECT_EQ(bar.state().symbol, QStringLiteral("cloud"));
    EXPECT_TRUE(view.symbolShown());
    EXPECT_FALSE(view.spinning());
    EXPECT_TRUE(view.buttonEnabled());

    // The button starts a run: spinner, sentence, and no second press.
    QTest::mouseClick(bar.syncButton(), Qt::LeftButton);
    WindowFixture::settle();
    EXPECT_EQ(view.text(), QStringLiteral("Syncing with Apple Notes…"));
    EXPECT_TRUE(view.spinning());
    EXPECT_FALSE(view.symbolShown());
    EXPECT_FALSE(view.buttonEnabled());
    // The button is disabled during the run, so the second click must not send another batch.
    const qsizetype sent = service.batches.size();
    QTest::mouseClick(bar.syncButton(), Qt::LeftButton);
    EXPECT_EQ(service.batches.size(), sent);

    service.answer();
    // ASSERT rather than EXPECT, because lastSync is dereferenced next.
    ASSERT_TRUE(f.sync().lastSync());
    const QString synced =
        QStringLiteral("Synced with Apple Notes ") + SyncDates::timeOfDay(*f.sync().lastSync());
    EXPECT_EQ(view.text(), synced);
    EXPECT_EQ(view.toolTip(), synced);
    EXPECT_EQ(bar.state().symbol, QStringLiteral("cloud-synced"));
    EXPECT_FALSE(view.spinning());
    EXPECT_TRUE(view.buttonEnabled());
    // Where the sentence does not fit, the bar shows the time whole rather than cutting it off.
    const QString shortText = QStringLiteral("Synced ") + SyncDates::timeOfDay(*f.sync().lastSync());
    const QFontMetrics metrics = bar.textLabel()->fontMetrics();
    // The label is set 4 px wider than the short sentence, which is too narrow for the full one,
    // so it must fall back to 'Synced <time>'. It is then set 4 px wider than the full sentence,
    // so all of it shows.
    bar.textLabel()->setFixedWidth(metrics.horizontalAdvance(shortText) + 4);
    EXPECT_EQ(bar.textLabel()->shownText(), shortText);
    bar.textLabel()->setFixedWidth(metrics.horizontalAdvance(synced) + 4);
    EXPECT_EQ(bar.textLabel()->shownText(), synced);
    // Dropping the fixed width returns the label to the sidebar's own width, which the long
    // failure message below must overflow.
    bar.textLabel()->setMinimumWidth(0);
    bar.textLabel()->setMaximumWidth(QWIDGETSIZE_MAX);

    // A failure shows its message as it is, cut to one line with the whole of it in the tooltip.
    const QString message =
        QStringLiteral("Allow Kelp to control Notes in System Settings › Privacy & Security › "
                       "Automation. This sentence goes on well past the sidebar's width.");
    // A second run, answered with the failure.
    QTest::mouseClick(bar.syncButton(), Qt::LeftButton);
    WindowFixture::settle();
    service.answer(message);
    EXPECT_EQ(view.text(), message);
    EXPECT_EQ(view.toolTip(), message);
    EXPECT_TRUE(bar.state().warning);
    EXPECT_EQ(bar.state().symbol, QStringLiteral("cloud-error"));
    // The message is wider than the bar, so the shown text differs from it and ends with an
    // ellipsis while text() keeps it whole.
    EXPECT_NE(bar.textLabel()->shownText(), message);
    EXPECT_TRUE(bar.textLabel()->shownText().endsWith(QStringLiteral("…")));
    EXPECT_TRUE(view.buttonEnabled());

    // Off: still there, still pressable, and a press runs one forced sync.
    f.store().setSyncEnabled(false);
    WindowFixture::settle();
    EXPECT_EQ(view.text(), QStringLiteral("Apple Notes sync is off"));
    EXPECT_EQ(bar.state().symbol, QStringLiteral("cloud-offline"));
    EXPECT_TRUE(view.buttonEnabled());
    const qsizetype before = service.batches.size();
    // Even with sync off, a press sends exactly one batch.
    QTest::mouseClick(bar.syncButton(), Qt::LeftButton);
    WindowFixture::settle();
    EXPECT_EQ(service.batches.size(), before + 1);
    EXPECT_EQ(view.text(), QStringLiteral("Syncing with Apple Notes…"));
    service.answer();
    EXPECT_EQ(bar.state().symbol, QStringLiteral("cloud-synced"));
}

// Collects every symbol name the window can ask for, from fixed names, smart lists, row content,
// banners, placeholders and each sync bar state. Each name is then rendered at 32x32 with device
// pixel ratio 2.
TEST(Symbols, EveryNameTheWindowUsesIsBundledAndTinted) {
    QStringList names = {QStringLiteral("document-new"),       QStringLiteral("edit-find"),
                         QStringLiteral("view-pin"),           QStringLiteral("view-pin-filled"),
                         QStringLiteral("dialog-information"), QStringLiteral("view-more"),
                         QStringLiteral("view-refresh"),       QStringLiteral("tag"),
                         QStringLiteral("mail-attachment")};
    for (const SmartList& list : SmartList::all())
        names << list.symbol;
    Note note(QStringLiteral("N"), QStringLiteral("# N"), 0, 0);
    // Listed once without and once with an appleID, so both row sync symbols are included.
    names << NoteRowContent::of(note, true, 0).syncSymbol;
    note.appleID = QStringLiteral("a");
    names << NoteRowContent::of(note, true, 0).syncSymbol;
    note.readOnly = true;
    names << Banner::forNote(note)->symbol;
    names << Banner::forNote(note, false, true)->symbol;
    note.trashed = true;
    names << Banner::forNote(note)->symbol;
    names << Placeholder::emptyNoteList(QStringLiteral("x"), {}).symbol
          << Placeholder::emptyNoteList({}, {}).symbol << Placeholder::noNoteSelected({}).symbol;
    for (const SyncStatus& status :
         {SyncStatus::idle(), SyncStatus::ok(), SyncStatus::off(), SyncStatus::error({})})
        names << SyncBarState::of(status, std::nullopt).symbol;

    const QColor tint(0x12, 0x80, 0xC0);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_FALSE(name.isEmpty());
        ASSERT_TRUE(Symbols::exists(name));
        const QImage image = Symbols::pixmap(name, QSize(32, 32), tint, 2.0).toImage();
        // 32 logical pixels at ratio 2.0 give a 64 x 64 image.
        ASSERT_EQ(image.size(), QSize(64, 64));
        // Drawn, and only in the tint.
        int inked = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // Only near-opaque pixels (alpha 250 or more) are checked, so faint antialiased
                // edges do not fail the colour test.
                if (pixel.alpha() < 250)
                    continue;
                ++inked;
                // Antialiased edges round a unit either way.
                const bool close = std::abs(pixel.red() - tint.red()) <= 2 &&
                                   std::abs(pixel.green() - tint.green()) <= 2 &&
                                   std::abs(pixel.blue() - tint.blue()) <= 2;
                EXPECT_TRUE(close) << x << "," << y << " " << pixel.name().toStdString();
            }
        }
        // More than 20 inked pixels out of 4096 rules out an empty or near-empty drawing.
        EXPECT_GT(inked, 20);
        EXPECT_FALSE(Symbols::icon(name, QPalette()).isNull());
    }
    // An unknown name is reported missing and yields a null pixmap.
    EXPECT_FALSE(Symbols::exists(QStringLiteral("no-such-symbol")));
    EXPECT_TRUE(Symbols::pixmap(QStringLiteral("no-such-symbol"), QSize(16, 16), tint).isNull());
}
