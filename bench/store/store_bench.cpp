// Start-up, derivation, the visible list and saving, each beside an anchor measured in the same run:
// the same work done straight through the SQLite C API, or the bare minimum a read could cost.

#include "benchenvironment.h"
#include "notegenerator.h"
#include "notelibrary.h"

#include "model/md.h"
#include "model/note.h"
#include "storage/notedatabase.h"
#include "store/notestore.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <map>

using namespace kelp;

namespace {

QString g_root;

// A data folder holding `count` generated notes of ~2 KB, made once per count and reused.
QString libraryFolder(int count) {
    static std::map<int, QString> made;
    if (const auto found = made.find(count); found != made.end())
        return found->second;
    const QString folder = g_root + QStringLiteral("/library-%1").arg(count);
    bench::writeNoteLibrary(folder, count, std::uint64_t(count), 800'000'000);
    made.emplace(count, folder);
    return folder;
}

QString databasePath(int count) {
    return libraryFolder(count) + u'/' + NoteDatabase::fileName();
}

// Anchor: SELECT * FROM notes through the C API, touching every column of every row.
void BM_Anchor_SelectAll(benchmark::State& state) {
    const QByteArray path = databasePath(int(state.range(0))).toUtf8();
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM notes", -1, &stmt, nullptr);
        std::size_t bytes = 0;
        const int columns = sqlite3_column_count(stmt);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c) {
                switch (sqlite3_column_type(stmt, c)) {
                case SQLITE_INTEGER:
                    bytes += std::size_t(sqlite3_column_int64(stmt, c) & 1);
                    break;
                case SQLITE_FLOAT:
                    bytes += sqlite3_column_double(stmt, c) > 0 ? 1 : 0;
                    break;
                case SQLITE_TEXT:
                    benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
                    bytes += std::size_t(sqlite3_column_bytes(stmt, c));
                    break;
                default:
                    break;
                }
            }
        }
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        benchmark::DoNotOptimize(bytes);
    }
}

// The load itself: the same query through our SQLite layer into rows, before any derivation.
void BM_QueryAllRows(benchmark::State& state) {
    const QString path = databasePath(int(state.range(0)));
    for (auto _ : state) {
        SQLiteDB db(path);
        const QList<Row> rows = db.query(QStringLiteral("SELECT * FROM notes"));
        benchmark::DoNotOptimize(rows.constData());
    }
}

// Open, load and derive every note.
void BM_LoadNotes(benchmark::State& state) {
    const QString folder = libraryFolder(int(state.range(0)));
    for (auto _ : state) {
        QString error;
        std::unique_ptr<NoteDatabase> database = NoteDatabase::open(folder, &error);
        std::vector<Note> notes = database->loadNotes(800'000'000);
        benchmark::DoNotOptimize(notes.data());
        state.PauseTiming();
        notes.clear();
        database.reset();
        state.ResumeTiming();
    }
}

// The whole start-up until the visible list is ready: store, preferences, load, first sort. Closing
// the store again (freeing every note) is not part of start-up and runs outside the timing.
void BM_StartUpToVisibleList(benchmark::State& state) {
    const QString folder = libraryFolder(int(state.range(0)));
    for (auto _ : state) {
        NoteStore::Environment environment;
        environment.dataFolder = folder;
        environment.preferencesPath = g_root + QStringLiteral("/prefs.json");
        auto store = std::make_unique<NoteStore>(environment);
        benchmark::DoNotOptimize(store->visibleIndexes().size());
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
}

QString hundredKilobyteNote() {
    bench::NoteGenerator generator(7);
    return generator.note(100 * 1024);
}

// Anchor for derive: one pass over the text counting line feeds.
void BM_Anchor_ScanLines100KB(benchmark::State& state) {
    const QString text = hundredKilobyteNote();
    for (auto _ : state)
        benchmark::DoNotOptimize(text.count(u'\n'));
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}

void BM_Derive100KB(benchmark::State& state) {
    const QString text = hundredKilobyteNote();
    for (auto _ : state)
        benchmark::DoNotOptimize(MD::derive(text));
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}

// Keystroke path: setText re-derives and refreshes the search key.
void BM_NoteSetText100KB(benchmark::State& state) {
    const QString text = hundredKilobyteNote();
    Note note(QStringLiteral("id"), QString(), 0, 0);
    int flip = 0;
    for (auto _ : state) {
        note.setText(flip++ % 2 ? text : text + u'x');
        benchmark::DoNotOptimize(note.searchKey().size());
    }
}

NoteStore& loadedStore(int count) {
    static std::map<int, std::unique_ptr<NoteStore>> stores;
    auto& slot = stores[count];
    if (!slot) {
        NoteStore::Environment environment;
        environment.dataFolder = libraryFolder(count);
        environment.preferencesPath = g_root + QStringLiteral("/prefs.json");
        slot = std::make_unique<NoteStore>(environment);
    }
    return *slot;
}

// Anchor for the visible list: a plain case-sensitive search of one term over every note's text.
void BM_Anchor_PlainSubstringSearch(benchmark::State& state) {
    const NoteStore& store = loadedStore(int(state.range(0)));
    for (auto _ : state) {
        std::size_t hits = 0;
        for (const Note& note : store.notes())
            hits += note.text().contains(QStringLiteral("garden")) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
}

void BM_VisibleNotesTwoTermSearch(benchmark::State& state) {
    NoteStore& store = loadedStore(int(state.range(0)));
    store.setSearchText(QStringLiteral("Garden cafe"));
    std::size_t shown = 0;
    for (auto _ : state) {
        const QList<Note> visible = store.visibleNotes();
        shown = std::size_t(visible.size());
        benchmark::DoNotOptimize(visible.constData());
    }
    state.counters["shown"] = double(shown);
    store.setSearchText(QString());
}

// The same list as positions, which is what the note list view reads.
void BM_VisibleIndexesTwoTermSearch(benchmark::State& state) {
    NoteStore& store = loadedStore(int(state.range(0)));
    store.setSearchText(QStringLiteral("Garden cafe"));
    for (auto _ : state)
        benchmark::DoNotOptimize(store.visibleIndexes().size());
    store.setSearchText(QString());
}

// Worst case for the scan: the second term is nowhere, so every note's whole text is searched.
void BM_VisibleNotesMissingTerm(benchmark::State& state) {
    NoteStore& store = loadedStore(int(state.range(0)));
    store.setSearchText(QStringLiteral("garden xylophone"));
    for (auto _ : state)
        benchmark::DoNotOptimize(store.visibleNotes().size());
    store.setSearchText(QString());
}

// Flush of K dirty notes versus the same transaction written directly with the C API.
void BM_Anchor_InsertOrReplace(benchmark::State& state) {
    const int k = int(state.range(0));
    static int call = 0;
    const QString folder = g_root + QStringLiteral("/flush-anchor-%1-%2").arg(k).arg(++call);
    QDir().mkpath(folder);
    {
        QString error;
        NoteDatabase::open(folder, &error);
    }
    const QByteArray path = (folder + u'/' + NoteDatabase::fileName()).toUtf8();
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    bench::NoteGenerator generator(3);
    std::vector<QByteArray> texts;
    std::vector<QByteArray> ids;
    for (int i = 0; i < k; ++i) {
        texts.push_back(generator.note().toUtf8());
        ids.push_back(newNoteID().toUtf8());
    }
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(
            db,
            "INSERT OR REPLACE INTO notes (id,text,created,modified,pinned,archived,trashed,"
            "trashedDate,readOnly,appleID,syncHash,appleModified) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)",
            -1, &stmt, nullptr);
        for (int i = 0; i < k; ++i) {
            sqlite3_bind_text(stmt, 1, ids[std::size_t(i)].constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(stmt, 2, texts[std::size_t(i)].constData(), int(texts[std::size_t(i)].size()),
                              SQLITE_TRANSIENT);
            sqlite3_bind_double(stmt, 3, 1.0);
            sqlite3_bind_double(stmt, 4, 2.0);
            sqlite3_bind_int64(stmt, 5, 0);
            sqlite3_bind_int64(stmt, 6, 0);
            sqlite3_bind_int64(stmt, 7, 0);
            sqlite3_bind_null(stmt, 8);
            sqlite3_bind_int64(stmt, 9, 0);
            sqlite3_bind_null(stmt, 10);
            sqlite3_bind_null(stmt, 11);
            sqlite3_bind_double(stmt, 12, 0);
            sqlite3_step(stmt);
            sqlite3_reset(stmt);
        }
        sqlite3_finalize(stmt);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
}

void BM_Flush(benchmark::State& state) {
    const int k = int(state.range(0));
    // The framework calls this function several times: each call gets a fresh folder and store.
    static int call = 0;
    const QString folder = g_root + QStringLiteral("/flush-%1-%2").arg(k).arg(++call);
    NoteStore::Environment environment;
    environment.dataFolder = folder;
    environment.preferencesPath = g_root + QStringLiteral("/prefs.json");
    NoteStore store(environment);
    bench::NoteGenerator generator(3);
    for (int i = 0; i < k; ++i)
        store.newNote();
    QStringList ids;
    for (const Note& note : store.notes())
        ids.append(note.id);
    for (const QString& id : ids)
        store.updateText(id, generator.note());
    store.flush();
    for (auto _ : state) {
        state.PauseTiming();
        for (const QString& id : ids)
            store.markDirty(id);
        state.ResumeTiming();
        store.flush();
    }
}

} // namespace

BENCHMARK(BM_Anchor_SelectAll)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueryAllRows)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadNotes)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUpToVisibleList)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Anchor_ScanLines100KB)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Derive100KB)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NoteSetText100KB)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Anchor_PlainSubstringSearch)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VisibleNotesTwoTermSearch)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VisibleIndexesTwoTermSearch)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VisibleNotesMissingTerm)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Anchor_InsertOrReplace)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Flush)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    g_root = bench::isolateEnvironment();
    QCoreApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
