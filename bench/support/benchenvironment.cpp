/*
 * Makes one temporary tree under /tmp per process, points HOME, the XDG folders and
 * KELP_NOTES_HOST_DIR at subfolders of it, and deletes it at exit; runBenchmarks then hands the
 * command line to Google Benchmark and runs what it selects.
 */
#include "benchenvironment.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace kelp::bench {
namespace {
std::string g_root;
void removeRoot() {
    std::error_code ignored;
    std::filesystem::remove_all(g_root, ignored);
}
} // namespace

QString isolateEnvironment() {
    // Only the first call creates the tree; later calls return the same root.
    if (g_root.empty()) {
        std::string templ = "/tmp/kelp-bench-XXXXXX";
        if (!::mkdtemp(templ.data()))
            std::abort();
        g_root = templ;
        std::atexit(removeRoot);
        for (const char* name :
             {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "KELP_NOTES_HOST_DIR"}) {
            const std::string path = g_root + "/" + name;
            std::filesystem::create_directories(path);
            ::setenv(name, path.c_str(), 1);
        }
    }
    return QString::fromStdString(g_root);
}

int runBenchmarks(int& argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace kelp::bench
