/*
 * Computes the local calendar day holding a timestamp as the two local midnights bounding it.
 */
#include "clock.h"

namespace kelp {

DayBounds localDayContaining(Timestamp t) {
    const QDate day = dateTimeFromTimestamp(t).toLocalTime().date();
    return {timestampFromDateTime(day.startOfDay()), timestampFromDateTime(day.addDays(1).startOfDay())};
}

} // namespace kelp
