#pragma once

#include <QtGlobal>

#include <optional>

namespace kelp {

// When dirty notes are written: a burst of changes is written once, after 0.8 s of quiet, but a note
// that keeps changing (steady typing) is still written at the latest 5 s after the first change that
// is not yet on disk. Times are milliseconds on any clock that only moves forward in the tests.
class SaveSchedule {
public:
    static constexpr qint64 kQuietMs = 800;
    static constexpr qint64 kMaxWaitMs = 5000;

    // A change at `nowMs`; returns how long from now the write should wait.
    qint64 changed(qint64 nowMs);
    // Every change so far was taken for writing; the next change starts a new maximum wait.
    void taken() { m_firstUnsaved.reset(); }

private:
    std::optional<qint64> m_firstUnsaved;
};

} // namespace kelp
