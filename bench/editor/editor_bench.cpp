// The editor's keystroke path and the highlighter, each beside an anchor measured in the same run: one
// bare pass of the highlighter's patterns (every regular expression's find loop) over the same text.
// Runs under the offscreen platform.

#include "benchenvironment.h"
#include "notegenerator.h"

#include "editor/highlightadapter.h"
#include "editor/highlighter.h"
#include "editor/highlighterpatterns.h"
#include "editor/incrementalhighlighter.h"
#include "editor/kelptextview.h"
#include "editor/markdowneditor.h"
#include "model/md.h"
#include "store/notestore.h"
#include "text/icuregex.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <map>

using namespace kelp;

namespace {

QString g_root;

const QString& noteOfSize(int bytes) {
    static std::map<int, QString> made;
    auto found = made.find(bytes);
    if (found == made.end())
        found = made.emplace(bytes, bench::NoteGenerator(std::uint64_t(bytes)).note(bytes)).first;
    return found->second;
}

double percentile(std::vector<double> samples, double p) {
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    return samples[std::min(samples.size() - 1, std::size_t(p * double(samples.size())))];
}

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// CPU time of this thread in milliseconds: on a machine shared with other work, wall-clock figures of
// single-threaded work mostly measure the neighbours.
double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Anchor: every highlighter pattern's find loop over the whole text, doing nothing with the matches.
void BM_Anchor_BarePass(benchmark::State& state) {
    namespace P = Highlighter::Pattern;
    const QString& text = noteOfSize(int(state.range(0)));
    const IcuRegex* patterns[] = {&P::frontMatter(), &P::fence(),   &P::inlineCode(), &P::heading(),
                                  &P::rule(),        &P::quote(),   &P::listMarker(), &P::task(),
                                  &P::bold(),        &P::italic(),  &P::strike(),     &P::mark(),
                                  &P::link(),        &P::bareURL(), &MD::multiTag(),  &MD::singleTag()};
    for (auto _ : state) {
        int matches = 0;
        for (const IcuRegex* pattern : patterns) {
            IcuRegex::Matcher matcher(*pattern, text);
            while (matcher.find())
                ++matches;
        }
        benchmark::DoNotOptimize(matches);
    }
}

// The rules over the whole text from scratch.
void BM_RulesWholeText(benchmark::State& state) {
    const QString& text = noteOfSize(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(Highlighter::highlight(text));
}

// The rules plus applying every line to a document that shows nothing yet: the styling of a load.
void BM_RulesAndApplyWholeText(benchmark::State& state) {
    const QString& text = noteOfSize(int(state.range(0)));
    QTextDocument document;
    document.setUndoRedoEnabled(false);
    document.setPlainText(text);
    HighlightAdapter adapter(&document);
    for (auto _ : state) {
        adapter.setStyle(EditorStyle{}, QPalette(), 96.0 / 72.0); // forget what the blocks show
        adapter.apply(Highlighter::highlight(text));
    }
}

// The rules of one keystroke: a character typed into the middle of the text, then taken out again.
void BM_RulesOneKeystroke(benchmark::State& state) {
    QString text = noteOfSize(int(state.range(0)));
    const qsizetype at = text.indexOf(u'\n', text.size() / 2);
    IncrementalHighlighter highlighter;
    highlighter.highlight(text);
    bool insert = true;
    for (auto _ : state) {
        if (insert)
            text.insert(at, u'x');
        else
            text.remove(at, 1);
        insert = !insert;
        benchmark::DoNotOptimize(highlighter.highlight(text));
    }
}

// The keystroke path in a shown editor: the key press, the edit, updateText on the store, the rules,
// applying the changed lines and repainting the editor. Typing and deleting alternate, in the middle of
// the note. Reports the median and the 95th percentile of single keystrokes, in wall-clock time and in
// the main thread's CPU time.
void BM_Keystroke(benchmark::State& state) {
    const QString& text = noteOfSize(int(state.range(0)));
    static int call = 0;
    NoteStore::Environment environment;
    environment.dataFolder = g_root + QStringLiteral("/keystroke-%1").arg(++call);
    environment.preferencesPath = g_root + QStringLiteral("/prefs.json");
    NoteStore store(environment);
    store.newNote();
    if (store.notes().empty()) {
        state.SkipWithError(qPrintable(QStringLiteral("no note: ") + store.storageError()));
        return;
    }
    const QString id = store.notes().back().id;
    store.updateText(id, text);

    MarkdownEditor editor;
    editor.resize(1100, 800);
    editor.show();
    if (!QTest::qWaitForWindowExposed(&editor)) {
        state.SkipWithError("the editor was not shown");
        return;
    }
    QObject::connect(&editor, &MarkdownEditor::textEdited, &store,
                     [&](const QString& edited) { store.updateText(id, edited); });
    MarkdownEditor::Value value;
    value.noteID = id;
    value.text = text;
    value.style.spellCheck = false; // spelling runs after a pause, off the keystroke
    editor.update(value);
    KelpTextView* view = editor.textView();
    view->setFocus();
    view->setSelection({text.indexOf(u'\n', text.size() / 2), 0});
    view->ensureCursorVisible();
    QApplication::processEvents();

    std::vector<double> wall;
    std::vector<double> cpu;
    bool insert = true;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = threadCpuMs();
        QTest::keyClick(view, insert ? Qt::Key_X : Qt::Key_Backspace);
        view->viewport()->repaint();
        cpu.push_back(threadCpuMs() - cpuStart);
        wall.push_back(msSince(start));
        insert = !insert;
    }
    state.counters["p50_ms"] = percentile(wall, 0.50);
    state.counters["p95_ms"] = percentile(wall, 0.95);
    state.counters["cpu_p50_ms"] = percentile(cpu, 0.50);
    state.counters["cpu_p95_ms"] = percentile(cpu, 0.95);
}

// Anchors for BM_Keystroke: Qt's own text views with the same text, size and place of the caret, and
// nothing of Kelp's; the key press and a repaint. QTextEdit is the view Kelp's editor is built on;
// QPlainTextEdit lays out only what it shows.
template <typename View> void qtKeystroke(benchmark::State& state) {
    const QString& text = noteOfSize(int(state.range(0)));
    View view;
    view.setUndoRedoEnabled(false);
    view.resize(1100, 800);
    view.setPlainText(text);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view)) {
        state.SkipWithError("the view was not shown");
        return;
    }
    view.setFocus();
    QTextCursor cursor(view.document());
    cursor.setPosition(int(text.indexOf(u'\n', text.size() / 2)));
    view.setTextCursor(cursor);
    view.ensureCursorVisible();
    QApplication::processEvents();
    std::vector<double> wall;
    std::vector<double> cpu;
    bool insert = true;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = threadCpuMs();
        QTest::keyClick(&view, insert ? Qt::Key_X : Qt::Key_Backspace);
        view.viewport()->repaint();
        cpu.push_back(threadCpuMs() - cpuStart);
        wall.push_back(msSince(start));
        insert = !insert;
    }
    state.counters["p50_ms"] = percentile(wall, 0.50);
    state.counters["p95_ms"] = percentile(wall, 0.95);
    state.counters["cpu_p50_ms"] = percentile(cpu, 0.50);
    state.counters["cpu_p95_ms"] = percentile(cpu, 0.95);
}

// Opening a note in a shown editor until the first paint: the editor switches between two notes of
// this size, so each iteration loads one afresh. Wall-clock time of the load and one repaint.
void openNote(benchmark::State& state, const QString& text) {
    MarkdownEditor editor;
    editor.resize(1100, 800);
    editor.show();
    if (!QTest::qWaitForWindowExposed(&editor)) {
        state.SkipWithError("the editor was not shown");
        return;
    }
    MarkdownEditor::Value value;
    value.text = text;
    value.style.spellCheck = false;
    std::vector<double> wall;
    int which = 0;
    for (auto _ : state) {
        value.noteID = QStringLiteral("note-%1").arg(++which % 2);
        const auto start = std::chrono::steady_clock::now();
        editor.update(value);
        editor.textView()->viewport()->repaint();
        wall.push_back(msSince(start));
        state.PauseTiming();
        QApplication::processEvents(); // what was left for later runs here, outside the measure
        state.ResumeTiming();
    }
    state.counters["p50_ms"] = percentile(wall, 0.50);
    state.counters["max_ms"] = percentile(wall, 1.0);
}

void BM_OpenNote(benchmark::State& state) {
    openNote(state, noteOfSize(int(state.range(0))));
}

// A note that is one line of words, with no line break at all.
void BM_OpenOneLongLine(benchmark::State& state) {
    QString line = noteOfSize(int(state.range(0)));
    line.replace(u'\n', u' ');
    openNote(state, line);
}

// A line of one repeated piece, at 100 and 200 thousand characters: the median CPU time of the rules
// on each and their ratio (2 for linear work).
void pathologicalLine(benchmark::State& state, const QString& piece) {
    auto line = [&](int length) {
        QString out;
        out.reserve(length + piece.size());
        while (out.size() < length)
            out += piece;
        return out;
    };
    const QString small = line(100'000);
    const QString large = line(200'000);
    std::vector<double> smallTimes;
    std::vector<double> largeTimes;
    for (auto _ : state) {
        double start = threadCpuMs();
        benchmark::DoNotOptimize(Highlighter::highlight(small));
        smallTimes.push_back(threadCpuMs() - start);
        start = threadCpuMs();
        benchmark::DoNotOptimize(Highlighter::highlight(large));
        largeTimes.push_back(threadCpuMs() - start);
    }
    const double ms100 = percentile(smallTimes, 0.5);
    const double ms200 = percentile(largeTimes, 0.5);
    state.counters["ms_100k"] = ms100;
    state.counters["ms_200k"] = ms200;
    state.counters["ratio"] = ms100 > 0 ? ms200 / ms100 : 0;
}

// "[" x 50,000, "a", "]" x 50,000: seconds for the link pattern as a regular expression.
void BM_LinkBrackets(benchmark::State& state) {
    const QString line = QString(50'000, u'[') + u'a' + QString(50'000, u']');
    for (auto _ : state)
        benchmark::DoNotOptimize(Highlighter::highlight(line));
}

} // namespace

BENCHMARK(BM_Anchor_BarePass)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RulesWholeText)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RulesAndApplyWholeText)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RulesOneKeystroke)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Keystroke)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);
static void BM_Anchor_QtKeystroke(benchmark::State& state) {
    qtKeystroke<QTextEdit>(state);
}
static void BM_Anchor_QtPlainKeystroke(benchmark::State& state) {
    qtKeystroke<QPlainTextEdit>(state);
}

BENCHMARK(BM_Anchor_QtKeystroke)->Arg(1'000'000)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Anchor_QtPlainKeystroke)->Arg(1'000'000)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenNote)->Arg(1'000'000)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenNote)->Arg(50'000'000)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenOneLongLine)->Arg(100'000)->Arg(1'000'000)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinkBrackets)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(pathologicalLine, brackets, QStringLiteral("["))
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(pathologicalLine, stars, QStringLiteral("**"))
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(pathologicalLine, underscores, QStringLiteral("_"))
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(pathologicalLine, backticks, QStringLiteral("`"))
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(pathologicalLine, hashes, QStringLiteral("#"))
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(pathologicalLine, starA, QStringLiteral("*a"))
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(pathologicalLine, unclosedBold, QStringLiteral("**a "))
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(pathologicalLine, unclosedItalic, QStringLiteral("*a "))
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(pathologicalLine, unclosedStrike, QStringLiteral("~~a "))
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(pathologicalLine, unclosedLinks, QStringLiteral("[a]("))
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(pathologicalLine, hashWords, QStringLiteral("#a "))
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(pathologicalLine, codeSpans, QStringLiteral("`a` **b "))
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(pathologicalLine, unclosedFences, QStringLiteral("```a\n"))
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    g_root = bench::isolateEnvironment();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
