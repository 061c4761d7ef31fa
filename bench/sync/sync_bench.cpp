// A sync run over 10,000 linked notes that changed on neither side, beside anchors measured in the
// same run: the bare cost of parsing the listing's JSON, and the notes host answering an empty batch
// (what starting the runner costs before it does any work).
//
// BM_Sync_Decisions          reading the listing, planning and applying (pure functions)
// BM_Sync_RunOutsideRunner   a whole run on the store with the runner's reply served from memory:
//                            everything Kelp itself spends (serialising, parsing, planning, applying)
// BM_Sync_RunThroughHost     a whole run against kelp-notes-host as a child process
// BM_Host_Listing            the host answering one "list" for 10,000 notes, as a process
// BM_Host_ListingInProcess   the same answer computed in-process (the host's own work without start-up)

#include "benchenvironment.h"
#include "notegenerator.h"

#include "hostservice.h"
#include "noteshtml/noteshtml.h"
#include "storage/notedatabase.h"
#include "store/notestore.h"
#include "store/preferencesfile.h"
#include "sync/notesbridge.h"
#include "sync/syncapplier.h"
#include "sync/synccontroller.h"
#include "sync/syncplanner.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <map>

using namespace kelp;

namespace {

QString g_root;

// A Kelp data folder and a notes host holding the same `count` notes, linked and in agreement.
struct Library {
    QString dataFolder;
    QString preferencesPath;
    QString hostFolder;
    std::vector<Note> notes;
    QSet<QString> known;
    QByteArray listingReply; // the host's answer to {"op":"list"}, as the result file holds it
};

const Library& library(int count) {
    static std::map<int, Library> made;
    if (const auto found = made.find(count); found != made.end())
        return found->second;
    Library lib;
    lib.dataFolder = g_root + QStringLiteral("/kelp-%1").arg(count);
    lib.preferencesPath = lib.dataFolder + QStringLiteral("/preferences.json");
    lib.hostFolder = g_root + QStringLiteral("/host-%1").arg(count);
    QDir().mkpath(lib.dataFolder);

    host::HostStore hostStore(lib.hostFolder);
    bench::NoteGenerator generator{std::uint64_t(count)};
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts.append(generator.note());
    QStringList ids;
    hostStore.transaction([&] {
        for (const QString& text : texts)
            ids.append(hostStore.add(NotesHTML::fromMarkdown(text)));
    });
    QHash<QString, Note> byID;
    QSet<QString> noteIDs;
    const Timestamp now = 800'000'000;
    for (int i = 0; i < count; ++i) {
        Note note(newNoteID(), texts[i], now - i * 600.0, now - i * 60.0);
        note.appleID = ids[i];
        note.syncHash = Note::syncHashOf(note.text());
        note.appleModified = hostStore.note(ids[i])->modified;
        lib.known.insert(ids[i]);
        noteIDs.insert(note.id);
        lib.notes.push_back(note);
        byID.insert(note.id, std::move(note));
    }
    QString error;
    std::unique_ptr<NoteDatabase> database = NoteDatabase::open(lib.dataFolder, &error);
    database->write(noteIDs, [&](const QString& id) { return &byID.find(id).value(); });
    database->db().exec(QStringLiteral("BEGIN"));
    for (const QString& id : ids)
        database->db().run(QStringLiteral("INSERT INTO apple_known (id) VALUES (?)"), {id});
    database->db().exec(QStringLiteral("COMMIT"));
    database->db().exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));

    PreferencesFile preferences(lib.preferencesPath);
    preferences.setValue(QStringLiteral("syncEnabled"), false); // runs only when a benchmark asks
    preferences.setValue(QStringLiteral("appleNotesBaselineDone"), true);

    host::HostService service(hostStore);
    lib.listingReply =
        QJsonDocument(service.execute({QJsonObject{{QStringLiteral("op"), QStringLiteral("list")}}}))
            .toJson(QJsonDocument::Compact);
    return made.emplace(count, std::move(lib)).first->second;
}

AppleNotes::Results parseResults(const QByteArray& reply) {
    AppleNotes::Results results;
    for (const QJsonValue& value : QJsonDocument::fromJson(reply).array())
        results.append(value.toObject());
    return results;
}

// Runs one forced sync on the store and waits for it on the event loop.
void runOnce(SyncController& sync, benchmark::State& state) {
    QEventLoop wait;
    QString error;
    const auto connection =
        QObject::connect(&sync, &SyncController::runFinished, &wait, [&](const QString& message) {
            error = message;
            wait.quit();
        });
    sync.syncNow(true);
    wait.exec();
    QObject::disconnect(connection);
    if (!error.isEmpty())
        state.SkipWithError(error.toStdString().c_str());
}

// A store over the library with sync reaching the service through `transport`.
struct SyncedStore {
    std::unique_ptr<NoteStore> store;
    std::unique_ptr<SyncController> sync;
};

SyncedStore openStore(const Library& lib, SyncTransport transport) {
    NoteStore::Environment environment;
    environment.dataFolder = lib.dataFolder;
    environment.preferencesPath = lib.preferencesPath;
    SyncedStore opened;
    opened.store = std::make_unique<NoteStore>(std::move(environment));
    opened.sync = std::make_unique<SyncController>(*opened.store, std::move(transport));
    return opened;
}

QString scriptFile() {
    const QString path = g_root + QStringLiteral("/notes_ops.js");
    if (!QFile::exists(path))
        AppleNotes::scriptPath(g_root);
    return path;
}

// Runs the notes host over one batch the way the bridge does; returns the result file's size.
qint64 runHost(const QString& hostFolder, const QByteArray& ops) {
    const QString opsFile = g_root + QStringLiteral("/bench-ops.json");
    const QString resultFile = g_root + QStringLiteral("/bench-result.json");
    QFile file(opsFile);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(ops);
    file.close();
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KELP_NOTES_HOST_DIR"), hostFolder);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(KELP_NOTES_HOST_PATH),
                  AppleNotes::runArguments(scriptFile(), opsFile, resultFile));
    process.waitForFinished(-1);
    return QFileInfo(resultFile).size();
}

void BM_Anchor_ParseListingJSON(benchmark::State& state) {
    const Library& lib = library(int(state.range(0)));
    for (auto _ : state) {
        const QJsonDocument document = QJsonDocument::fromJson(lib.listingReply);
        benchmark::DoNotOptimize(document.array().size());
    }
}

void BM_Anchor_HostEmptyBatch(benchmark::State& state) {
    const Library& lib = library(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(runHost(lib.hostFolder, "[]"));
}

void BM_Sync_Decisions(benchmark::State& state) {
    const Library& lib = library(int(state.range(0)));
    std::vector<Note> notes = lib.notes;
    const AppleNotes::Results results = parseResults(lib.listingReply);
    QHash<QString, QString> pushedKeys;
    const QHash<QString, double> ownWrites;
    SyncState syncState;
    syncState.known = lib.known;
    SyncHashCache hashes; // as the engine keeps it from run to run
    for (auto _ : state) {
        const std::optional<RemoteListing> remote = SyncPlanner::listing(results);
        const WorkBatch batch =
            SyncPlanner::plan(notes, {*remote, syncState, ownWrites, 800'000'000}, pushedKeys, &hashes);
        const AppliedResults applied = SyncApplier::apply(
            notes, {}, {batch.pendingHashes, pushedKeys, batch.newFetches, syncState, 800'000'000});
        if (!batch.isEmpty() || !applied.changed.isEmpty())
            state.SkipWithError("the notes were expected to be in agreement");
    }
}

void BM_Sync_RunOutsideRunner(benchmark::State& state) {
    const Library& lib = library(int(state.range(0)));
    QObject context;
    // Answers as the bridge does after the runner has written its result file: parse it, hand it back.
    auto store =
        openStore(lib, [&lib, &context](const QByteArray&, std::function<void(AppleNotes::Reply)> done) {
            QTimer::singleShot(0, &context,
                               [&lib, done = std::move(done)] { done(parseResults(lib.listingReply)); });
        });
    for (auto _ : state)
        runOnce(*store.sync, state);
}

void BM_Sync_RunThroughHost(benchmark::State& state) {
    const Library& lib = library(int(state.range(0)));
    qputenv("KELP_NOTES_HOST_DIR", lib.hostFolder.toUtf8());
    NotesBridge bridge(QStringLiteral(KELP_NOTES_HOST_PATH));
    const QString dataFolder = lib.dataFolder;
    auto store = openStore(lib, [&bridge, dataFolder](const QByteArray& ops,
                                                      std::function<void(AppleNotes::Reply)> done) {
        bridge.run(ops, AppleNotes::scriptPath(dataFolder), AppleNotes::exchangeFolder(), std::move(done));
    });
    for (auto _ : state)
        runOnce(*store.sync, state);
}

void BM_Host_Listing(benchmark::State& state) {
    const Library& lib = library(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(runHost(lib.hostFolder, R"([{"op":"list"}])"));
}

void BM_Host_ListingInProcess(benchmark::State& state) {
    const Library& lib = library(int(state.range(0)));
    host::HostStore hostStore(lib.hostFolder);
    host::HostService service(hostStore);
    for (auto _ : state) {
        const QJsonArray results =
            service.execute({QJsonObject{{QStringLiteral("op"), QStringLiteral("list")}}});
        benchmark::DoNotOptimize(QJsonDocument(results).toJson(QJsonDocument::Compact).size());
    }
}

} // namespace

BENCHMARK(BM_Anchor_ParseListingJSON)->Arg(10'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Anchor_HostEmptyBatch)->Arg(10'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sync_Decisions)->Arg(10'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sync_RunOutsideRunner)->Arg(10'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sync_RunThroughHost)->Arg(10'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Host_Listing)->Arg(10'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Host_ListingInProcess)->Arg(10'000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    g_root = bench::isolateEnvironment();
    QCoreApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
