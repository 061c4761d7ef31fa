// The main window over 10,000 notes, offscreen: one keystroke in the editor with everything it sets off
// on the main thread (store, list row, sidebar counts, tag tree, repaint), a change of sidebar list and
// one keystroke in the search field. Each iteration includes processing the events it posts, so the
// figures are main-thread time per action. The store's own parts are measured alone beside them.

#include "benchenvironment.h"
#include "notelibrary.h"

#include "editor/kelptextview.h"
#include "editor/markdowneditor.h"
#include "main/editorpane.h"
#include "main/mainwindow.h"
#include "main/notelistview.h"
#include "main/sidebarview.h"
#include "store/notestore.h"
#include "sync/synccontroller.h"
#include "store/platformservices.h"
#include "store/preferencesfile.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>

using namespace kelp;

namespace {

constexpr int kNotes = 10000;

class NoPlatform final : public PlatformServices {
public:
    std::optional<QString> chooseSaveFile(const QString&) override { return std::nullopt; }
    std::optional<QString> chooseFolder(const QString&) override { return std::nullopt; }
    void setClipboardText(const QString&) override {}
    void revealInFileManager(const QString&) override {}
    void setApplicationIcon(const QString&) override {}
    bool isApplicationActive() const override { return true; }
};

// One window over a data folder of generated notes (~2 KB each, tagged, some pinned and archived),
// made once for the whole run. Sync is off so no run starts.
struct Library {
    Library() {
        const QString root = bench::isolateEnvironment();
        folder = root + QStringLiteral("/library");
        bench::writeNoteLibrary(folder, kNotes, 7, timestampFromDateTime(QDateTime::currentDateTimeUtc()));
        const QString preferencesPath = root + QStringLiteral("/prefs.json");
        PreferencesFile(preferencesPath).setValue(QStringLiteral("syncEnabled"), false);
        NoteStore::Environment environment;
        environment.dataFolder = folder;
        environment.preferencesPath = preferencesPath;
        environment.platform = &platform;
        store = std::make_unique<NoteStore>(environment);
        sync = std::make_unique<SyncController>(*store);
        window = std::make_unique<MainWindow>(*store, *sync, platform);
        window->show();
        QApplication::processEvents();
    }

    void settle() { QApplication::processEvents(); }

    QString folder;
    NoPlatform platform;
    std::unique_ptr<NoteStore> store;
    std::unique_ptr<SyncController> sync;
    std::unique_ptr<MainWindow> window;
};

// Made on first use and destroyed in main() while the application still exists: a window left for
// static destruction would outlive QApplication and crash the exit, and the temporary folder with it.
std::unique_ptr<Library> made;

Library& library() {
    if (!made)
        made = std::make_unique<Library>();
    return *made;
}

KelpTextView& editorText(Library& l) {
    return *l.window->editorPane()->editor()->textView();
}

void reset(Library& l) {
    l.store->setSidebarSelection(SidebarItem::all());
    l.window->noteList()->searchField()->clear();
    l.store->setSelectedNoteID(l.store->notes()[l.store->visibleIndexes().front()].id);
    l.settle();
}

// A keystroke in the editor of the newest note: the row changes in place.
void BM_TypeInEditor(benchmark::State& state) {
    Library& l = library();
    reset(l);
    KelpTextView& text = editorText(l);
    text.setFocus();
    for (auto _ : state) {
        QTest::keyClick(&text, Qt::Key_A);
        l.settle();
    }
    state.counters["notes"] = double(l.store->notes().size());
}
BENCHMARK(BM_TypeInEditor)->Unit(benchmark::kMillisecond);

// A keystroke in a note far down the list: it becomes the newest, so its row moves to the top first.
void BM_TypeInEditorMovingTheRow(benchmark::State& state) {
    Library& l = library();
    reset(l);
    KelpTextView& text = editorText(l);
    int pick = 5000;
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<qsizetype> visible = l.store->visibleIndexes();
        l.store->setSelectedNoteID(
            l.store->notes()[visible[std::size_t(pick++ % qsizetype(visible.size()))]].id);
        l.settle();
        text.setFocus();
        state.ResumeTiming();
        QTest::keyClick(&text, Qt::Key_A);
        l.settle();
    }
}
BENCHMARK(BM_TypeInEditorMovingTheRow)->Unit(benchmark::kMillisecond);

// A keystroke that changes the note's tags, so the tag tree is rebuilt as well.
void BM_TypeInEditorChangingTags(benchmark::State& state) {
    Library& l = library();
    reset(l);
    KelpTextView& text = editorText(l);
    text.setFocus();
    QTest::keyClick(&text, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(&text, Qt::Key_Return);
    QTest::keyClicks(&text, QStringLiteral("#bench"));
    int i = 0;
    for (auto _ : state) {
        // Alternately extend and shorten the tag: "#bench" / "#benchx".
        if (i++ % 2 == 0)
            QTest::keyClick(&text, Qt::Key_X);
        else
            QTest::keyClick(&text, Qt::Key_Backspace);
        l.settle();
    }
}
BENCHMARK(BM_TypeInEditorChangingTags)->Unit(benchmark::kMillisecond);

// Choosing another list in the sidebar.
void BM_SwitchSidebarList(benchmark::State& state) {
    Library& l = library();
    reset(l);
    const std::vector<SidebarItem> items = {SidebarItem::tag(QStringLiteral("work")),
                                            SidebarItem::all(),
                                            SidebarItem::today(),
                                            SidebarItem::trash(),
                                            SidebarItem::pinned(),
                                            SidebarItem::all()};
    std::size_t i = 0;
    for (auto _ : state) {
        l.store->setSidebarSelection(items[i++ % items.size()]);
        l.settle();
    }
}
BENCHMARK(BM_SwitchSidebarList)->Unit(benchmark::kMillisecond);

// One keystroke in the search field: alternately typing the next letter of "review" and taking it back.
void BM_TypeInSearch(benchmark::State& state) {
    Library& l = library();
    reset(l);
    QLineEdit& search = *l.window->noteList()->searchField();
    search.setFocus();
    QTest::keyClicks(&search, QStringLiteral("revie"));
    l.settle();
    int i = 0;
    for (auto _ : state) {
        if (i++ % 2 == 0)
            QTest::keyClick(&search, Qt::Key_W);
        else
            QTest::keyClick(&search, Qt::Key_Backspace);
        l.settle();
    }
}
BENCHMARK(BM_TypeInSearch)->Unit(benchmark::kMillisecond);

// The store's share of the above, alone: the visible list and the tag tree.
void BM_StoreVisibleIndexes(benchmark::State& state) {
    Library& l = library();
    reset(l);
    for (auto _ : state)
        benchmark::DoNotOptimize(l.store->visibleIndexes());
}
BENCHMARK(BM_StoreVisibleIndexes)->Unit(benchmark::kMillisecond);

void BM_StoreTagTree(benchmark::State& state) {
    Library& l = library();
    for (auto _ : state)
        benchmark::DoNotOptimize(l.store->tagTree());
}
BENCHMARK(BM_StoreTagTree)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    bench::isolateEnvironment();
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    const int status = bench::runBenchmarks(argc, argv);
    made.reset();
    return status;
}
