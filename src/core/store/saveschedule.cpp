#include "saveschedule.h"

#include <algorithm>

namespace kelp {

qint64 SaveSchedule::changed(qint64 nowMs) {
    if (!m_firstUnsaved || nowMs < *m_firstUnsaved) // a clock set back restarts the wait
        m_firstUnsaved = nowMs;
    const qint64 untilDeadline = *m_firstUnsaved + kMaxWaitMs - nowMs;
    return std::clamp(untilDeadline, qint64(0), kQuietMs);
}

} // namespace kelp
