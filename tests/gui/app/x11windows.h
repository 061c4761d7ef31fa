#pragma once

#include <QByteArray>

namespace kelp::test {

// Asks every mapped top-level window on the X display `display` whose title starts with `title` to
// close, as a window manager's close button does (WM_DELETE_WINDOW). Returns how many were asked.
int closeWindows(const QByteArray& display, const QByteArray& title);

} // namespace kelp::test
