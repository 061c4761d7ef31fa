#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace kelp::RecoveryFile {

// One note whose latest text never reached the database.
struct Entry {
    QString title;
    QString text;
};

// "Kelp unsaved notes 2026-12-13 04.30.12.md": a name that says what the file holds and sorts by time.
QString fileName(const QDateTime& localTime);

// A Markdown file a person can read: what happened and why, then each note's full text under a
// divider line that names it.
QString contents(const QList<Entry>& entries, const QString& reason, const QDateTime& localTime);

// Writes the whole file into the first of `folders` that takes it (an existing file is never
// replaced) and returns its path; empty when no folder could take it.
QString write(const QList<Entry>& entries, const QString& reason, const QStringList& folders,
              const QDateTime& localTime);

} // namespace kelp::RecoveryFile
