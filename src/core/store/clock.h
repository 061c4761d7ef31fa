#pragma once

#include "model/timestamp.h"

namespace kelp {

// The source of "now" for the store, so tests can set the date instead of depending on the wall clock.
class Clock {
public:
    virtual ~Clock() = default;
    virtual Timestamp now() const = 0;
};

class SystemClock final : public Clock {
public:
    Timestamp now() const override { return timestampFromDateTime(QDateTime::currentDateTimeUtc()); }
};

// Bounds [start, end) of the local calendar day that contains `t`, in the current time zone.
struct DayBounds {
    Timestamp start = 0;
    Timestamp end = 0;
    bool contains(Timestamp t) const { return t >= start && t < end; }
};
DayBounds localDayContaining(Timestamp t);

} // namespace kelp
