// Both converters on a realistic 1 MB note and 1 MB of Notes HTML, beside the anchors measured in the
// same run: cmark rendering the same Markdown to HTML, gumbo parsing the same HTML. Then the inputs
// that make lazy patterns and naive stacks quadratic, at 100 KB and 200 KB, and for contrast the ICU
// regex chain itself on the worst of them at a few KB.

#include "benchenvironment.h"
#include "notegenerator.h"
#include "notesbodygenerator.h"

#include "noteshtml/inlinerules.h"
#include "noteshtml/noteshtml.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <cmark.h>
#include <gumbo.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>

using namespace kelp;

namespace {

// Powers of two: kKB is 1,024, so 100 * kKB is 102,400.
constexpr int kMB = 1 << 20;
constexpr int kKB = 1 << 10;

// Generates each size's note once with seed 7 and keeps it in a function-local map. This keeps
// generation out of the timing, and every benchmark at one size reads the same text. try_emplace
// inserts an empty string first and fills it only when the size is new.
const QString& markdownNote(int bytes) {
    static std::map<int, QString> made;
    auto [it, inserted] = made.try_emplace(bytes);
    if (inserted)
        it->second = bench::NoteGenerator(7).note(bytes);
    return it->second;
}

// The same caching for Notes HTML: a fresh generator with seed 11 per size, so the body depends
// only on the size.
const QString& htmlBody(int bytes) {
    static std::map<int, QString> made;
    auto [it, inserted] = made.try_emplace(bytes);
    if (inserted) {
        bench::NoteGenerator words(11);
        it->second = bench::notesHtmlBody(words, bytes);
    }
    return it->second;
}

void BM_FromMarkdown(benchmark::State& state) {
    const QString& text = markdownNote(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(NotesHTML::fromMarkdown(text));
    // Throughput counts the input's UTF-8 length, converted once after the loop, so it compares
    // with the cmark anchor, which is fed UTF-8.
    state.SetBytesProcessed(state.iterations() * text.toUtf8().size());
}

// Anchor: the CommonMark reference implementation rendering the same note to HTML.
void BM_Anchor_CmarkToHtml(benchmark::State& state) {
    // Converted before the loop so that only rendering is timed. cmark returns a malloc'd string,
    // which is freed on each iteration.
    const QByteArray utf8 = markdownNote(int(state.range(0))).toUtf8();
    for (auto _ : state) {
        char* html = cmark_markdown_to_html(utf8.constData(), std::size_t(utf8.size()), CMARK_OPT_DEFAULT);
        benchmark::DoNotOptimize(html);
        std::free(html);
    }
    state.SetBytesProcessed(state.iterations() * utf8.size());
}

void BM_ToMarkdown(benchmark::State& state) {
    const QString& html = htmlBody(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(NotesHTML::toMarkdown(html));
    state.SetBytesProcessed(state.iterations() * html.toUtf8().size());
}

// Anchor: an HTML5 parser building its tree of the same body (freeing the tree is not timed).
void BM_Anchor_GumboParse(benchmark::State& state) {
    const QByteArray utf8 = htmlBody(int(state.range(0))).toUtf8();
    for (auto _ : state) {
        GumboOutput* tree =
            gumbo_parse_with_options(&kGumboDefaultOptions, utf8.constData(), std::size_t(utf8.size()));
        benchmark::DoNotOptimize(tree);
        state.PauseTiming();
        gumbo_destroy_output(&kGumboDefaultOptions, tree);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * utf8.size());
}

// Appends whole pieces until the length reaches `bytes`, so the result overshoots by less than one
// piece; the reserve leaves room for that last piece. A `bytes` of zero or less gives an empty
// string.
QString repeated(QStringView piece, qsizetype bytes) {
    QString out;
    out.reserve(bytes + piece.size());
    while (out.size() < bytes)
        out.append(piece);
    return out;
}

// `name` becomes the suffix of the registered benchmark name, and `make` builds an input of about
// the given length in code units.
struct Pathological {
    const char* name;
    std::function<QString(qsizetype bytes)> make;
};

// link_brackets yields n/2 '[', one 'a' and n/2 ']', which is 102,401 code units at 100 KB.
// one_long_line cuts the generated note to n code units and joins its lines with spaces.
const std::vector<Pathological> kMarkdownCases{
    {"link_brackets", [](qsizetype n) { return repeated(u"[", n / 2) + u'a' + repeated(u"]", n / 2); }},
    {"unclosed_link_targets", [](qsizetype n) { return repeated(u"[a](x", n); }},
    {"unclosed_bold", [](qsizetype n) { return repeated(u"**a ", n); }},
    {"unclosed_bold_underscores", [](qsizetype n) { return repeated(u"__a ", n); }},
    {"unclosed_italic", [](qsizetype n) { return repeated(u"*a ", n); }},
    {"unclosed_strike", [](qsizetype n) { return repeated(u"~~a ", n); }},
    {"unclosed_highlight", [](qsizetype n) { return repeated(u"==a ", n); }},
    {"code_ticks", [](qsizetype n) { return repeated(u"``a", n); }},
    {"one_long_line", [](qsizetype n) { return markdownNote(int(n)).left(n).replace(u'\n', u' '); }},
};

const std::vector<Pathological> kHtmlCases{
    {"unterminated_tags", [](qsizetype n) { return repeated(u"<a", n); }},
    {"stray_less_than", [](qsizetype n) { return repeated(u"<", n) + QStringLiteral("x>y"); }},
    {"deep_nesting", [](qsizetype n) { return repeated(u"<div>", n) + u'x'; }},
    {"deep_lists", [](qsizetype n) { return repeated(u"<ul><li>a", n); }},
    {"unclosed_bold", [](qsizetype n) { return repeated(u"<b>", n) + u'x'; }},
    {"sized_closed_out_of_order",
     [](qsizetype n) {
         // Each run fills about n/3 code units, and the three tags differ in length, so the counts
         // of sized divs, spans and closing divs do not match.
         return repeated(u"<div style=\"font-size: 30px\">", n / 3) + repeated(u"<span>", n / 3) +
                repeated(u"</div>", n / 3);
     }},
    {"entity_fragments", [](qsizetype n) { return QStringLiteral("<div>") + repeated(u"&#&amp;", n); }},
    {"one_long_text", [](qsizetype n) { return QStringLiteral("<div>") + repeated(u"a&nbsp;b ", n); }},
};

// Registers at run time because the names are built from the case tables. Each lambda copies its
// case, and each input is made once per run before the loop, outside the timing. Bytes processed
// here are QString code units.
void registerPathological() {
    for (const Pathological& c : kMarkdownCases) {
        benchmark::RegisterBenchmark((std::string("BM_FromMarkdownPathological/") + c.name).c_str(),
                                     [c](benchmark::State& state) {
                                         const QString text = c.make(state.range(0));
                                         for (auto _ : state)
                                             benchmark::DoNotOptimize(NotesHTML::fromMarkdown(text));
                                         state.SetBytesProcessed(state.iterations() * text.size());
                                     })
            ->Arg(100 * kKB)
            ->Arg(200 * kKB)
            ->Unit(benchmark::kMillisecond);
    }
    for (const Pathological& c : kHtmlCases) {
        benchmark::RegisterBenchmark((std::string("BM_ToMarkdownPathological/") + c.name).c_str(),
                                     [c](benchmark::State& state) {
                                         const QString html = c.make(state.range(0));
                                         for (auto _ : state)
                                             benchmark::DoNotOptimize(NotesHTML::toMarkdown(html));
                                         state.SetBytesProcessed(state.iterations() * html.size());
                                     })
            ->Arg(100 * kKB)
            ->Arg(200 * kKB)
            ->Unit(benchmark::kMillisecond);
    }
    // The ICU patterns themselves on the same lines: what the hand-written matchers avoid.
    for (const Pathological& c : {kMarkdownCases[0], kMarkdownCases[2], kMarkdownCases[4]}) {
        // The first, third and fifth Markdown cases (link_brackets, unclosed_bold,
        // unclosed_italic) run through the regex engine at 5, 10 and 20 KB, each size double the
        // last.
        benchmark::RegisterBenchmark((std::string("BM_RegexInlineChain/") + c.name).c_str(),
                                     [c](benchmark::State& state) {
                                         const QString line = c.make(state.range(0));
                                         for (auto _ : state)
                                             benchmark::DoNotOptimize(NotesHTML::applyInlineRules(
                                                 line, NotesHTML::MatchEngine::Regex));
                                         state.SetBytesProcessed(state.iterations() * line.size());
                                     })
            ->Arg(5 * kKB)
            ->Arg(10 * kKB)
            ->Arg(20 * kKB)
            ->Unit(benchmark::kMillisecond);
    }
}

} // namespace

// Each anchor is registered beside its converter at the same sizes, 1 MB and 2 MB.
BENCHMARK(BM_Anchor_CmarkToHtml)->Arg(kMB)->Arg(2 * kMB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FromMarkdown)->Arg(kMB)->Arg(2 * kMB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Anchor_GumboParse)->Arg(kMB)->Arg(2 * kMB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToMarkdown)->Arg(kMB)->Arg(2 * kMB)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    bench::isolateEnvironment();
    QCoreApplication app(argc, argv);
    // Registration happens after the application object exists and before bench::runBenchmarks is
    // called.
    registerPathological();
    return bench::runBenchmarks(argc, argv);
}
