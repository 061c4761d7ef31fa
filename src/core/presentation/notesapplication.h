#pragma once

namespace kelp::NotesApplication {

// Whether the notes service that Kelp syncs with comes with an application a person can open. It
// does where the platform has its own notes application; on Linux the service is kelp-notes-host,
// which has no window, so nothing offers to open a note "in Notes" there.
constexpr bool available() {
#ifdef Q_OS_MACOS
    return true;
#else
    return false;
#endif
}

} // namespace kelp::NotesApplication
