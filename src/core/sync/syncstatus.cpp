#include "syncstatus.h"

#include <QCoreApplication>
#include <unicode/datefmt.h>
#include <unicode/locid.h>

#include <memory>

namespace kelp {
namespace {

// ICU's medium and short styles are the platform's abbreviated date and shortened time; formatters are
// made per call because the default locale and time zone may change while the application runs.
QString format(Timestamp t, icu::DateFormat::EStyle dateStyle, icu::DateFormat::EStyle timeStyle) {
    const std::unique_ptr<icu::DateFormat> formatter(
        icu::DateFormat::createDateTimeInstance(dateStyle, timeStyle, icu::Locale::getDefault()));
    const QDateTime time = dateTimeFromTimestamp(t);
    if (!formatter)
        return time.toLocalTime().toString(Qt::ISODate);
    icu::UnicodeString out;
    formatter->format(UDate(time.toMSecsSinceEpoch()), out);
    return QString(reinterpret_cast<const QChar*>(out.getBuffer()), out.length());
}

} // namespace

QString SyncDates::timeOfDay(Timestamp t) {
    return format(t, icu::DateFormat::kNone, icu::DateFormat::kMedium);
}

QString SyncDates::dateAndShortTime(Timestamp t) {
    return format(t, icu::DateFormat::kMedium, icu::DateFormat::kShort);
}

QString SyncStatus::text(std::optional<Timestamp> lastSync) const {
    switch (m_kind) {
    case Kind::idle:
    case Kind::ok:
        return lastSync ? QCoreApplication::translate("kelp::SyncStatus", "Synced with Apple Notes %1")
                              .arg(SyncDates::timeOfDay(*lastSync))
                        : QCoreApplication::translate("kelp::SyncStatus", "Apple Notes sync on");
    case Kind::syncing:
        return QCoreApplication::translate("kelp::SyncStatus", "Syncing with Apple Notes…");
    case Kind::off:
        return QCoreApplication::translate("kelp::SyncStatus", "Apple Notes sync is off");
    case Kind::error:
        return m_message;
    }
    return {};
}

} // namespace kelp
