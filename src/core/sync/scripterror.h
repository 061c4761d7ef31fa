#pragma once

#include <QString>

namespace kelp {

// A failure of the notes bridge or of a sync run. `message` is shown to the user exactly as it
// stands (it is the sync status text), so nothing is ever added to it.
struct ScriptError {
    QString message;

    bool operator==(const ScriptError&) const = default;
};

} // namespace kelp
