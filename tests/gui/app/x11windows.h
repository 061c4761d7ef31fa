#pragma once

#include <QByteArray>

namespace kelp::test {

// Asks every mapped top-level window on the X display `display` whose title starts with `title` to
// close, as a window manager's close button does (WM_DELETE_WINDOW). Returns how many were asked.
int closeWindows(const QByteArray& display, const QByteArray& title);

// The text property `property` of the first mapped top-level window whose title starts with `title`;
// empty when there is no such window or property.
QByteArray windowProperty(const QByteArray& display, const QByteArray& title, const char* property);

} // namespace kelp::test
