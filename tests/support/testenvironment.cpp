/*
 * Gives each process one fresh temporary directory and points HOME, the XDG folders, TMPDIR and
 * the notes host folder into it. The directory is removed when the process exits. makeTempFolder
 * hands out numbered folders beneath it.
 */
#include "testenvironment.h"

#include <QDir>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace kelp::test {
namespace {

// A function-local static holds the root; an empty path means isolation hasn't happened yet.
std::string& rootPath() {
    static std::string path;
    return path;
}

void removeRoot() {
    std::error_code ignored;
    if (!rootPath().empty())
        std::filesystem::remove_all(rootPath(), ignored);
}

void setVariable(const char* name, const std::string& path) {
    std::filesystem::create_directories(path);
    ::setenv(name, path.c_str(), 1);
}

} // namespace

void isolateEnvironment() {
    // Repeat calls do nothing, so the root and the exit handler are set up once.
    if (!rootPath().empty())
        return;
    const char* base = std::getenv("TMPDIR");
    std::string templ = std::string(base && *base ? base : "/tmp") + "/kelp-test-XXXXXX";
    // mkdtemp replaces the XXXXXX in place. On failure the process aborts rather than run tests
    // against the real home.
    if (!::mkdtemp(templ.data()))
        std::abort();
    rootPath() = templ;
    std::atexit(removeRoot);
    setVariable("HOME", templ + "/home");
    setVariable("XDG_DATA_HOME", templ + "/home/.local/share");
    setVariable("XDG_CONFIG_HOME", templ + "/home/.config");
    setVariable("XDG_CACHE_HOME", templ + "/home/.cache");
    setVariable("XDG_STATE_HOME", templ + "/home/.local/state");
    setVariable("XDG_RUNTIME_DIR", templ + "/runtime");
    // The runtime folder is limited to its owner, as the XDG base directory rules require.
    std::filesystem::permissions(templ + "/runtime", std::filesystem::perms::owner_all);
    setVariable("KELP_NOTES_HOST_DIR", templ + "/notes-host");
    setVariable("TMPDIR", templ + "/tmp");
    ::unsetenv("XDG_DATA_DIRS");
    ::unsetenv("XDG_CONFIG_DIRS");
}

QString environmentRoot() {
    return QString::fromStdString(rootPath());
}

QString makeTempFolder(const QString& hint) {
    // The counter keeps names unique: the hint "host" gives …/work/host1, then host2.
    static int counter = 0;
    const QString path = environmentRoot() + QStringLiteral("/work/") +
                         (hint.isEmpty() ? QStringLiteral("dir") : hint) + QString::number(++counter);
    QDir().mkpath(path);
    return path;
}

} // namespace kelp::test
