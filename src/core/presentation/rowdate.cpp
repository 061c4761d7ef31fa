/*
 * Produces the short date label of a note-list row. It shows the time for today, the locale's word
 * for yesterday, the day and month for earlier this year, and the day, month and year otherwise.
 * rowDateLabel picks the shape, and formatter() hands back a cached ICU formatter for that shape,
 * locale and default time zone. yesterdayWord() caches the word for yesterday per locale name. An
 * empty locale name means ICU's default locale.
 */
#include "rowdate.h"

#include "store/clock.h"

#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/reldatefmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <QHash>

#include <memory>

namespace kelp {
namespace {

enum class Shape { time, dayMonth, dayMonthYear };

QString toQString(const icu::UnicodeString& text) {
    // ICU's UnicodeString holds 16-bit UTF-16 code units, the same layout as QChar, so the buffer
    // is reinterpreted and copied without conversion.
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// Returns null when the pattern generator, the pattern or the formatter cannot be built.
// rowDateLabel then falls back to ISO text.
std::unique_ptr<icu::DateFormat> makeFormatter(Shape shape, const icu::Locale& locale) {
    // The time shape uses ICU's short time style directly and needs no pattern generator.
    if (shape == Shape::time)
        return std::unique_ptr<icu::DateFormat>(
            icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, locale));
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status))
        return nullptr;
    // Skeletons, not patterns: the locale orders the day and month ("Dec 5" or "5 Dec").
    const icu::UnicodeString pattern =
        generator->getBestPattern(icu::UnicodeString(shape == Shape::dayMonth ? u"MMMd" : u"yMMMd"), status);
    if (U_FAILURE(status))
        return nullptr;
    auto formatter = std::make_unique<icu::SimpleDateFormat>(pattern, locale, status);
    if (U_FAILURE(status))
        return nullptr;
    return formatter;
}

// Rows are drawn often and building a pattern generator is slow, so formatters are kept per locale,
// time zone and shape; a change of either makes new ones.
const icu::DateFormat* formatter(Shape shape, const QString& localeName) {
    static QHash<QString, std::shared_ptr<icu::DateFormat>> cache;
    icu::UnicodeString zone;
    // The default time zone's ID goes into the key, so a formatter made for one zone is not reused
    // once the zone changes.
    std::unique_ptr<icu::TimeZone>(icu::TimeZone::createDefault())->getID(zone);
    const icu::Locale locale = localeName.isEmpty()
                                   ? icu::Locale::getDefault()
                                   : icu::Locale::createFromName(localeName.toUtf8().constData());
    // The key joins the locale, zone and shape number (time 0, dayMonth 1, dayMonthYear 2), as in
    // "de_DE|Europe/Berlin|1".
    const QString key =
        QString::fromLatin1(locale.getName()) + u'|' + toQString(zone) + u'|' + QString::number(int(shape));
    auto found = cache.find(key);
    if (found == cache.end())
        found = cache.insert(key, std::shared_ptr<icu::DateFormat>(makeFormatter(shape, locale)));
    return found.value().get();
}

// The locale's word for yesterday, as ICU's relative formatting says it, capitalised to stand alone
// at the start of the label ("Yesterday", "Gestern", "Hier").
QString yesterdayWord(const QString& localeName) {
    static QHash<QString, QString> cache;
    // The cache is keyed by the locale name as given, and not by time zone, since the word does
    // not depend on the zone.
    const auto found = cache.constFind(localeName);
    if (found != cache.constEnd())
        return *found;
    const icu::Locale locale = localeName.isEmpty()
                                   ? icu::Locale::getDefault()
                                   : icu::Locale::createFromName(localeName.toUtf8().constData());
    UErrorCode status = U_ZERO_ERROR;
    const icu::RelativeDateTimeFormatter relative(locale, nullptr, UDAT_STYLE_LONG,
                                                  UDISPCTX_CAPITALIZATION_FOR_BEGINNING_OF_SENTENCE, status);
    icu::UnicodeString out;
    if (U_SUCCESS(status))
        relative.format(UDAT_DIRECTION_LAST, UDAT_ABSOLUTE_DAY, out, status);
    // When ICU fails or returns nothing, the English "Yesterday" is used and cached.
    const QString word = U_SUCCESS(status) && !out.isEmpty() ? toQString(out) : QStringLiteral("Yesterday");
    cache.insert(localeName, word);
    return word;
}

} // namespace

QString rowDateLabel(Timestamp modified, Timestamp now, const QString& localeName) {
    const DayBounds today = localDayContaining(now);
    // Yesterday's bounds are those of the local day containing the instant just before today
    // starts, so the length of a day is never assumed.
    const DayBounds yesterday = localDayContaining(today.start - 1);
    if (yesterday.contains(modified))
        return yesterdayWord(localeName);
    Shape shape = Shape::dayMonthYear;
    // Years are compared in local time. A note from 31 December seen on 2 January is neither today
    // nor yesterday and gets day, month and year.
    if (today.contains(modified))
        shape = Shape::time;
    else if (dateTimeFromTimestamp(modified).toLocalTime().date().year() ==
             dateTimeFromTimestamp(now).toLocalTime().date().year())
        shape = Shape::dayMonth;
    const QDateTime time = dateTimeFromTimestamp(modified);
    const icu::DateFormat* format = formatter(shape, localeName);
    // Without a formatter the label is the ISO 8601 form of the local date and time.
    if (!format)
        return time.toLocalTime().toString(Qt::ISODate);
    icu::UnicodeString out;
    // UDate counts milliseconds since the epoch, the same unit as toMSecsSinceEpoch.
    format->format(UDate(time.toMSecsSinceEpoch()), out);
    return toQString(out);
}

} // namespace kelp
