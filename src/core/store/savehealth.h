#pragma once

#include "storage/sqlitedb.h"

#include <QObject>
#include <QString>

namespace kelp {

// Whether the notes reach the disk. A write that fails raises a warning a person can act on, in
// words that name the trouble (a full disk above all); the next write that lands clears it. The
// edits themselves stay in memory and dirty meanwhile, so nothing is lost while Kelp stays open.
class SaveHealth : public QObject {
    Q_OBJECT
public:
    enum class Problem { none, diskFull, notWritable, other };

    using QObject::QObject;

    Problem problem() const { return m_problem; }
    bool failing() const { return m_problem != Problem::none; }
    // Why saving fails, as the end of a sentence ("the disk is full"); empty while it works.
    const QString& reason() const { return m_reason; }
    // The warning to show while saving fails; empty while it works.
    QString message() const;

    void recordFailure(const SQLiteError& error);
    void recordSuccess();

    static Problem classify(const SQLiteError& error);

Q_SIGNALS:
    // Saving started failing, stopped failing, or fails for another reason now.
    void changed();

private:
    Problem m_problem = Problem::none;
    QString m_reason;
};

} // namespace kelp
