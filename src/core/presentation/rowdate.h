#pragma once

#include "model/timestamp.h"

#include <QString>

namespace kelp {

// The date a note row shows for its modification time, in the user's locale and time zone: the time
// alone (short style) today, "Yesterday", day and abbreviated month in the current year, and day,
// abbreviated month and year for any other year. `localeName` is an ICU locale id; empty means the
// user's locale.
QString rowDateLabel(Timestamp modified, Timestamp now, const QString& localeName = {});

} // namespace kelp
