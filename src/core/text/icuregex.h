#pragma once

#include <QString>
#include <QStringView>

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <memory>
#include <string_view>

namespace kelp {

// An ICU regular expression compiled once and shared read-only. Positions are UTF-16 code units, the
// same as QString indices. Matching happens through a Matcher made per use, so one pattern may serve
// several threads at once.
class IcuRegex {
public:
    // Compiles the pattern; a constant pattern that fails to compile is a programming error and aborts.
    explicit IcuRegex(std::u16string_view pattern, uint32_t flags = 0);
    IcuRegex(const IcuRegex&) = delete;
    IcuRegex& operator=(const IcuRegex&) = delete;

    const icu::RegexPattern& pattern() const { return *m_pattern; }

    // Replaces every non-overlapping match, left to right; "$n" in the replacement names group n.
    QString replaceAll(QStringView text, QStringView replacement) const;
    // True when the pattern matches somewhere in the text.
    bool containsMatch(QStringView text) const;

    // Walks the matches of one pattern over one text. The text must outlive the matcher.
    class Matcher {
    public:
        Matcher(const IcuRegex& regex, QStringView text);
        Matcher(const Matcher&) = delete;
        Matcher& operator=(const Matcher&) = delete;

        // The next match after the previous one (or from the start).
        bool find();
        // The first match that starts at or after `from`; look-behind sees the text before `from`.
        bool find(qsizetype from);
        // A match that starts exactly at `from`; look-behind sees the text before `from`.
        bool lookingAt(qsizetype from);

        // Bounds of the last match or one of its groups; -1 for a group that took no part.
        qsizetype start(int group = 0) const;
        qsizetype end(int group = 0) const;
        QStringView captured(int group = 0) const;
        int groupCount() const;

        icu::RegexMatcher& icuMatcher() { return *m_matcher; }

    private:
        QStringView m_text;
        icu::UnicodeString m_alias;
        std::unique_ptr<icu::RegexMatcher> m_matcher;
    };

private:
    std::unique_ptr<icu::RegexPattern> m_pattern;
};

// Read-only ICU view of a QString's UTF-16 buffer, without copying.
inline icu::UnicodeString icuAlias(QStringView text) {
    return icu::UnicodeString(false, reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size()));
}

inline QString fromIcu(const icu::UnicodeString& text) {
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

} // namespace kelp
