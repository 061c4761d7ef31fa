#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace kelp {

// Finds one fixed UTF-8 needle in many haystacks (a search term in every note's search key).
// UTF-8 is self-synchronising, so a byte match is a match of whole characters. The scan jumps
// between occurrences of the needle's rarest byte with memchr, which runs far faster than a
// general substring search, and compares the whole needle only there.
class SubstringSearcher {
public:
    explicit SubstringSearcher(QByteArray needle);

    bool foundIn(QByteArrayView haystack) const;
    const QByteArray& needle() const { return m_needle; }

private:
    QByteArray m_needle;
    qsizetype m_anchor = 0; // position of the rarest byte in the needle
};

} // namespace kelp
