// Makes a generated note library, or starts a store on one and says what it cost: the time until the
// visible list and the tag tree are ready, the peak resident memory, and where the bytes of the notes
// go. Used by scripts/startup-e2e.sh and by hand:
//   library_probe make <folder> <count>     write <count> generated notes into <folder>/notes.sqlite
//   library_probe start <folder>            start a store on <folder> and report

#include "notelibrary.h"

#include "store/notestore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>

#include <cstdio>

using namespace kelp;

namespace {

// A field of /proc/self/status in KiB (VmHWM, VmRSS), or -1.
long statusKiB(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray wanted = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(wanted))
            return line.mid(wanted.size()).trimmed().split(' ').front().toLong();
    }
    return -1;
}

double mib(double bytes) {
    return bytes / (1024.0 * 1024.0);
}

int start(const QString& folder) {
    const long baseKiB = statusKiB("VmRSS");
    QElapsedTimer timer;
    timer.start();
    NoteStore::Environment environment;
    environment.dataFolder = folder;
    environment.preferencesPath = folder + QStringLiteral("/probe-prefs.json");
    NoteStore store(environment);
    const std::size_t visible = store.visibleIndexes().size();
    const double listMs = double(timer.nsecsElapsed()) / 1e6;
    const qsizetype tags = store.tagTree().size();
    const double tagsMs = double(timer.nsecsElapsed()) / 1e6;
    store.setSearchText(QStringLiteral("Garden cafe"));
    const std::size_t found = store.visibleIndexes().size();
    const double searchMs = double(timer.nsecsElapsed()) / 1e6;

    double utf8 = 0, utf16 = 0, keys = 0, previews = 0, titles = 0, tagText = 0;
    for (const Note& note : store.notes()) {
        utf8 += double(note.text().toUtf8().size());
        utf16 += double(note.text().capacity()) * 2;
        keys += double(note.searchKey().size());
        previews += double(note.preview().capacity()) * 2;
        titles += double(note.title().capacity()) * 2;
        for (const QString& tag : note.tags())
            tagText += double(tag.capacity()) * 2;
    }
    const long peakKiB = statusKiB("VmHWM");
    std::printf("notes %zu visible %zu tagroots %lld search-hits %zu\n", store.notes().size(), visible,
                static_cast<long long>(tags), found);
    std::printf("ms: visible-list %.1f tag-tree %.1f first-search %.1f\n", listMs, tagsMs, searchMs);
    std::printf("MiB: text-utf8 %.1f text-utf16 %.1f keys %.1f previews %.1f titles %.1f tags %.1f\n",
                mib(utf8), mib(utf16), mib(keys), mib(previews), mib(titles), mib(tagText));
    std::printf("MiB: rss-before %.1f peak %.1f peak-minus-before %.1f (%.2fx the UTF-8 text)\n",
                baseKiB / 1024.0, peakKiB / 1024.0, (peakKiB - baseKiB) / 1024.0,
                utf8 > 0 ? (peakKiB - baseKiB) * 1024.0 / utf8 : 0.0);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == u"make") {
        bench::writeNoteLibrary(args[2], args[3].toInt(), std::uint64_t(args[3].toInt()), 800'000'000);
        return 0;
    }
    if (args.size() == 3 && args[1] == u"start")
        return start(args[2]);
    std::fprintf(stderr, "usage: library_probe make <folder> <count> | start <folder>\n");
    return 2;
}
