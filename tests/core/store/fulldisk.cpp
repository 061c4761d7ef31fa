/*
 * Implements FullDisk by registering a SQLite VFS that copies the default one but wraps every file
 * it opens. Writes to files whose path starts with the chosen folder fail with SQLITE_FULL while
 * the full flag is set. Every other call is handed to the real VFS's file. The shared State sits
 * behind one file-level pointer, so only one FullDisk can exist at a time; the constructor creates
 * the State and the destructor frees it. SQLite sets aside szOsFile bytes per open file, and here
 * they hold the File header followed by the real VFS's own file structure.
 */
#include "fulldisk.h"

#include <sqlite3.h>

#include <QByteArray>

#include <cstring>

namespace kelp::test {
namespace {

struct State {
    // A copy of the real VFS with xOpen replaced; SQLite keeps its address while it is registered.
    sqlite3_vfs vfs{};
    sqlite3_vfs* real = nullptr;
    // Stored with a trailing '/', so that "/tmp/a" matches files inside that folder but not a file
    // such as "/tmp/ab".
    QByteArray folder;
    bool full = false;
    int refused = 0;
};
State* state = nullptr;

// Our file header, followed in the same allocation by the real file system's own file structure.
struct File {
    sqlite3_file base;
    bool guarded;
    // The real file structure starts right after this header, in the extra bytes added to
    // szOsFile.
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};
File* asFile(sqlite3_file* f) {
    return reinterpret_cast<File*>(f);
}
sqlite3_file* realOf(sqlite3_file* f) {
    return asFile(f)->real();
}

int fileWrite(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    // Only writes to guarded files fail, and each refusal is counted; reads and every other call
    // still go through.
    if (asFile(f)->guarded && state->full) {
        ++state->refused;
        return SQLITE_FULL;
    }
    return realOf(f)->pMethods->xWrite(realOf(f), data, amount, offset);
}

int fileClose(sqlite3_file* f) {
    return realOf(f)->pMethods->xClose(realOf(f));
}
int fileRead(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    return realOf(f)->pMethods->xRead(realOf(f), data, amount, offset);
}
int fileTruncate(sqlite3_file* f, sqlite3_int64 size) {
    return realOf(f)->pMethods->xTruncate(realOf(f), size);
}
int fileSync(sqlite3_file* f, int flags) {
    return realOf(f)->pMethods->xSync(realOf(f), flags);
}
int fileSize(sqlite3_file* f, sqlite3_int64* size) {
    return realOf(f)->pMethods->xFileSize(realOf(f), size);
}
int fileLock(sqlite3_file* f, int level) {
    return realOf(f)->pMethods->xLock(realOf(f), level);
}
int fileUnlock(sqlite3_file* f, int level) {
    return realOf(f)->pMethods->xUnlock(realOf(f), level);
}
int fileCheckReservedLock(sqlite3_file* f, int* out) {
    return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out);
}
int fileControl(sqlite3_file* f, int op, void* arg) {
    return realOf(f)->pMethods->xFileControl(realOf(f), op, arg);
}
int fileSectorSize(sqlite3_file* f) {
    return realOf(f)->pMethods->xSectorSize(realOf(f));
}
int fileDeviceCharacteristics(sqlite3_file* f) {
    return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f));
}
int fileShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return realOf(f)->pMethods->xShmMap(realOf(f), page, size, extend, out);
}
int fileShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags);
}
void fileShmBarrier(sqlite3_file* f) {
    realOf(f)->pMethods->xShmBarrier(realOf(f));
}
int fileShmUnmap(sqlite3_file* f, int deleteFlag) {
    return realOf(f)->pMethods->xShmUnmap(realOf(f), deleteFlag);
}
int fileFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return realOf(f)->pMethods->xFetch(realOf(f), offset, amount, out);
}
int fileUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
    return realOf(f)->pMethods->xUnfetch(realOf(f), offset, page);
}

const sqlite3_io_methods methods = {
    3,
    fileClose,
    fileRead,
    fileWrite,
    fileTruncate,
    fileSync,
    fileSize,
    fileLock,
    fileUnlock,
    fileCheckReservedLock,
    fileControl,
    fileSectorSize,
    fileDeviceCharacteristics,
    fileShmMap,
    fileShmLock,
    fileShmBarrier,
    fileShmUnmap,
    fileFetch,
    fileUnfetch,
};

int open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = asFile(f);
    // Set to null first, so that if the real open fails SQLite finds no methods and calls no
    // xClose on this file.
    file->base.pMethods = nullptr;
    const int rc = state->real->xOpen(state->real, name, file->real(), flags, outFlags);
    // If the real open left no methods, the file never opened; returning here keeps this wrapper's
    // methods off it too.
    if (file->real()->pMethods == nullptr)
        return rc;
    // A prefix match: folder "/tmp/x" becomes "/tmp/x/", so "/tmp/x/notes.sqlite" and its -wal are
    // guarded. A file opened with a null name is never guarded.
    file->guarded =
        name && std::strncmp(name, state->folder.constData(), std::size_t(state->folder.size())) == 0;
    file->base.pMethods = &methods;
    return rc;
}

} // namespace

FullDisk::FullDisk(const QString& folder, bool full) {
    state = new State;
    // With a null name, sqlite3_vfs_find returns the current default VFS, which becomes the one
    // every call is handed to.
    state->real = sqlite3_vfs_find(nullptr);
    state->folder = folder.toUtf8() + '/';
    state->full = full;
    state->vfs = *state->real;
    state->vfs.zName = "kelp-full-disk";
    // Room for this header plus the real VFS's own file structure.
    state->vfs.szOsFile = int(sizeof(File)) + state->real->szOsFile;
    state->vfs.xOpen = open;
    state->vfs.pNext = nullptr;
    // Registered as the default, so connections opened afterwards without a VFS name go through
    // it.
    sqlite3_vfs_register(&state->vfs, /*makeDflt=*/1);
}

FullDisk::~FullDisk() {
    // Unregistered before the State is deleted, since the registered VFS lives inside it.
    sqlite3_vfs_unregister(&state->vfs);
    delete state;
    state = nullptr;
}

void FullDisk::setFull(bool full) {
    state->full = full;
}

int FullDisk::refusedWrites() const {
    return state->refused;
}

} // namespace kelp::test
