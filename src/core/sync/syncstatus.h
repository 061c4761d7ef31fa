#pragma once

#include "model/timestamp.h"

#include <QMetaType>
#include <QString>

#include <optional>

namespace kelp {

// What the user sees of sync: idle, a run in progress, the last run's success or failure, or off.
// Two values are equal when they are the same case and, for an error, carry the same message.
class SyncStatus {
public:
    enum class Kind { idle, syncing, ok, off, error };

    SyncStatus() = default;
    static SyncStatus idle() { return SyncStatus(Kind::idle); }
    static SyncStatus syncing() { return SyncStatus(Kind::syncing); }
    static SyncStatus ok() { return SyncStatus(Kind::ok); }
    static SyncStatus off() { return SyncStatus(Kind::off); }
    static SyncStatus error(QString message) { return SyncStatus(Kind::error, std::move(message)); }

    Kind kind() const { return m_kind; }
    // The failure's description; empty for every other case.
    const QString& message() const { return m_message; }

    // The sync bar's sentence for this status; `lastSync` is the time of the last successful run.
    QString text(std::optional<Timestamp> lastSync) const;

    bool operator==(const SyncStatus&) const = default;

private:
    explicit SyncStatus(Kind kind, QString message = {}) : m_kind(kind), m_message(std::move(message)) {}

    Kind m_kind = Kind::idle;
    QString m_message;
};

// Dates as sync shows them, in the user's locale and time zone.
namespace SyncDates {
// The time of day with seconds and no date ("14:05:09" or "2:05:09 PM").
QString timeOfDay(Timestamp t);
// An abbreviated date and a short time without seconds ("Mar 14, 2026, 2:05 PM").
QString dateAndShortTime(Timestamp t);
} // namespace SyncDates

} // namespace kelp

Q_DECLARE_METATYPE(kelp::SyncStatus)
