#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace kelp {

// Finds one fixed UTF-8 needle in many haystacks (a search term in every note's search key).
// UTF-8 is self-synchronising, so a byte match is a match of whole characters. The scan tests
// 16 or 32 candidate positions at a time (as the processor allows) for the needle's two rarest bytes at their
// distance apart, which almost never agree by chance, and compares the whole needle only where both do.
class SubstringSearcher {
public:
    explicit SubstringSearcher(QByteArray needle);

    bool foundIn(QByteArrayView haystack) const;
    const QByteArray& needle() const { return m_needle; }

private:
    QByteArray m_needle;
    // Positions in the needle of its rarest byte and of its rarest byte elsewhere (equal for a
    // one-byte needle).
    qsizetype m_rare = 0;
    qsizetype m_other = 0;
};

} // namespace kelp
