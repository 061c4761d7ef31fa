/*
 * Wraps ICU's regex classes so that built-in patterns compile once and are matched through per-use
 * Matchers over QString text. A Matcher aliases the caller's UTF-16 buffer, so ICU indices are
 * QString positions and the text must outlive the matcher. Offset-taking calls check their range
 * first and turn ICU failures into false or -1.
 */
#include "icuregex.h"

#include <QtGlobal>

namespace kelp {

IcuRegex::IcuRegex(std::u16string_view pattern, uint32_t flags) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError{};
    const icu::UnicodeString source(false, pattern.data(), static_cast<int32_t>(pattern.size()));
    m_pattern.reset(icu::RegexPattern::compile(source, flags, parseError, status));
    if (U_FAILURE(status) || !m_pattern)
        qFatal("Cannot compile a built-in regular expression (ICU status %d at offset %d)", int(status),
               int(parseError.offset));
}

QString IcuRegex::replaceAll(QStringView text, QStringView replacement) const {
    Matcher matcher(*this, text);
    // With no match, or on an ICU failure, the input comes back unchanged.
    if (!matcher.find())
        return text.toString();
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString result = matcher.icuMatcher().replaceAll(icuAlias(replacement), status);
    if (U_FAILURE(status))
        return text.toString();
    return fromIcu(result);
}

bool IcuRegex::containsMatch(QStringView text) const {
    Matcher matcher(*this, text);
    return matcher.find();
}

IcuRegex::Matcher::Matcher(const IcuRegex& regex, QStringView text) : m_text(text), m_alias(icuAlias(text)) {
    UErrorCode status = U_ZERO_ERROR;
    m_matcher.reset(regex.m_pattern->matcher(m_alias, status));
    if (U_FAILURE(status) || !m_matcher)
        qFatal("Cannot create a regular expression matcher (ICU status %d)", int(status));
    // Look-behind and look-ahead see the text around the search start, and ^ and $ match only at
    // the ends of the whole text.
    m_matcher->useTransparentBounds(true);
    m_matcher->useAnchoringBounds(false);
}

bool IcuRegex::Matcher::find() {
    return m_matcher->find();
}

bool IcuRegex::Matcher::find(qsizetype from) {
    // A start equal to the length is accepted, so a pattern that can match empty text can still
    // match at the end.
    if (from < 0 || from > m_text.size())
        return false;
    UErrorCode status = U_ZERO_ERROR;
    const bool found = m_matcher->find(static_cast<int64_t>(from), status);
    return U_SUCCESS(status) && found;
}

bool IcuRegex::Matcher::lookingAt(qsizetype from) {
    if (from < 0 || from > m_text.size())
        return false;
    UErrorCode status = U_ZERO_ERROR;
    const bool found = m_matcher->lookingAt(static_cast<int64_t>(from), status);
    return U_SUCCESS(status) && found;
}

qsizetype IcuRegex::Matcher::start(int group) const {
    UErrorCode status = U_ZERO_ERROR;
    // A failed call, such as one before any match or one for a group that does not exist, also
    // yields -1.
    const int64_t value = m_matcher->start64(group, status);
    return U_SUCCESS(status) ? static_cast<qsizetype>(value) : -1;
}

qsizetype IcuRegex::Matcher::end(int group) const {
    UErrorCode status = U_ZERO_ERROR;
    const int64_t value = m_matcher->end64(group, status);
    return U_SUCCESS(status) ? static_cast<qsizetype>(value) : -1;
}

QStringView IcuRegex::Matcher::captured(int group) const {
    const qsizetype from = start(group);
    const qsizetype to = end(group);
    if (from < 0 || to < from)
        return {};
    return m_text.sliced(from, to - from);
}

int IcuRegex::Matcher::groupCount() const {
    return m_matcher->groupCount();
}

} // namespace kelp
