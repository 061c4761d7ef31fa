#pragma once

#include "qtprinters.h"

#include <QString>

namespace kelp::test {

// Points HOME, the XDG folders, TMPDIR and the notes host folder of this process at a fresh temporary
// tree, so no test can read or write the real user's notes or preferences. Call before any Qt object
// exists (the test mains do). The tree is removed when the process exits.
void isolateEnvironment();

// The root of the temporary tree made by isolateEnvironment().
QString environmentRoot();

// A new, empty folder inside the temporary tree.
QString makeTempFolder(const QString& hint = QString());

} // namespace kelp::test
