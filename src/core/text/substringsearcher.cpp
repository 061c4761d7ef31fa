#include "substringsearcher.h"

#include "substringscan.h"

#include <cstring>

namespace kelp {
namespace {

// How common a byte is in lower-cased prose, Markdown and code: higher is more common. Bytes of
// multi-byte characters are rare in most notes, so they make good anchors.
int commonness(unsigned char byte) {
    static constexpr char kByFrequency[] = " etaoinsrhldcu\nmfpgwyb.,v-k#*[]()x'\"jq/z:0123456789_`>";
    if (byte >= 0x80)
        return 0;
    const char* found = std::strchr(kByFrequency, byte);
    if (!found || byte == 0)
        return 1;
    return 1000 - int(found - kByFrequency);
}

// The position of the needle's rarest byte, other than `skipping` (-1 skips none).
qsizetype rarestPosition(const QByteArray& needle, qsizetype skipping) {
    qsizetype position = skipping;
    int rarest = 1 << 30;
    for (qsizetype i = 0; i < needle.size(); ++i) {
        const int score = commonness(static_cast<unsigned char>(needle[i]));
        if (i != skipping && score < rarest) {
            rarest = score;
            position = i;
        }
    }
    return position;
}

} // namespace

SubstringSearcher::SubstringSearcher(QByteArray needle) : m_needle(std::move(needle)) {
    m_rare = rarestPosition(m_needle, -1);
    m_other = m_needle.size() > 1 ? rarestPosition(m_needle, m_rare) : m_rare;
}

bool SubstringSearcher::foundIn(QByteArrayView haystack) const {
    const qsizetype length = m_needle.size();
    if (length == 0)
        return true;
    if (haystack.size() < length)
        return false;
    const qsizetype candidates = haystack.size() - length + 1;
    if (length == 1)
        return std::memchr(haystack.data(), m_needle[0], std::size_t(candidates)) != nullptr;
    return SubstringScan::widest(haystack.data(), candidates,
                                 {m_needle.constData(), length, m_rare, m_other});
}

} // namespace kelp
