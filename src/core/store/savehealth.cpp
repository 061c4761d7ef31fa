/*
 * Sorts each SQLite failure into a problem kind and a phrase that ends a sentence, and keeps the
 * last one. changed fires only when the kind or phrase differs from what is held, so repeated
 * identical failures, or successes while healthy, stay silent.
 */
#include "savehealth.h"

#include <sqlite3.h>

namespace kelp {
namespace {

QString reasonFor(SaveHealth::Problem problem, const QString& detail) {
    switch (problem) {
    case SaveHealth::Problem::none:
        return {};
    case SaveHealth::Problem::diskFull:
        return QStringLiteral("the disk is full");
    case SaveHealth::Problem::notWritable:
        return QStringLiteral("the notes database can't be written to");
    case SaveHealth::Problem::other:
        break;
    }
    // Trailing dots are cut so the message's own full stop is not doubled: "disk I/O error."
    // becomes "disk I/O error".
    QString reason = detail.trimmed();
    while (reason.endsWith(u'.'))
        reason.chop(1);
    return reason.isEmpty() ? QStringLiteral("the notes database reported an error") : reason;
}

} // namespace

SaveHealth::Problem SaveHealth::classify(const SQLiteError& error) {
    switch (error.code) {
    case SQLITE_FULL:
        return Problem::diskFull;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    // A database that cannot be opened is reported as not writable as well.
    case SQLITE_CANTOPEN:
        return Problem::notWritable;
    default:
        return Problem::other;
    }
}

QString SaveHealth::message() const {
    if (m_reason.isEmpty())
        return {};
    return QStringLiteral("Kelp can't save: %1. Your changes are kept while Kelp stays open.").arg(m_reason);
}

void SaveHealth::recordFailure(const SQLiteError& error) {
    const Problem problem = classify(error);
    const QString reason = reasonFor(problem, error.message);
    // Two failures of kind other with different details still count as a change and emit.
    if (problem == m_problem && reason == m_reason)
        return;
    m_problem = problem;
    m_reason = reason;
    Q_EMIT changed();
}

void SaveHealth::recordSuccess() {
    if (m_problem == Problem::none)
        return;
    m_problem = Problem::none;
    m_reason.clear();
    Q_EMIT changed();
}

} // namespace kelp
