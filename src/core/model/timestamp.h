#pragma once

#include <QDateTime>

namespace kelp {

// A point in time as seconds since 2001-01-01 00:00:00 UTC, the form the note database stores.
using Timestamp = double;

// Seconds between the Unix epoch and 2001-01-01 00:00:00 UTC.
inline constexpr double kReferenceDateOffset = 978307200.0;

inline Timestamp timestampFromDateTime(const QDateTime& time) {
    return double(time.toMSecsSinceEpoch()) / 1000.0 - kReferenceDateOffset;
}

inline QDateTime dateTimeFromTimestamp(Timestamp t) {
    return QDateTime::fromMSecsSinceEpoch(qint64((t + kReferenceDateOffset) * 1000.0 + (t >= 0 ? 0.5 : -0.5)));
}

// Milliseconds since 1970, as the notes service reports its times.
inline double appleMillisFromTimestamp(Timestamp t) {
    return (t + kReferenceDateOffset) * 1000.0;
}

inline Timestamp timestampFromAppleMillis(double ms) {
    return ms / 1000.0 - kReferenceDateOffset;
}

} // namespace kelp
