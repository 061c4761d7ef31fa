#include "substringsearcher.h"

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

} // namespace

SubstringSearcher::SubstringSearcher(QByteArray needle) : m_needle(std::move(needle)) {
    int rarest = 1 << 30;
    for (qsizetype i = 0; i < m_needle.size(); ++i) {
        const int score = commonness(static_cast<unsigned char>(m_needle[i]));
        if (score < rarest) {
            rarest = score;
            m_anchor = i;
        }
    }
}

bool SubstringSearcher::foundIn(QByteArrayView haystack) const {
    const qsizetype length = m_needle.size();
    if (length == 0)
        return true;
    if (haystack.size() < length)
        return false;
    const char* text = haystack.data();
    const char* needle = m_needle.constData();
    const char anchor = needle[m_anchor];
    // Candidate anchors lie where a whole needle still fits around them.
    const char* from = text + m_anchor;
    const char* const last = text + (haystack.size() - length) + m_anchor;
    while (from <= last) {
        const auto* hit = static_cast<const char*>(std::memchr(from, anchor, std::size_t(last - from + 1)));
        if (!hit)
            return false;
        if (std::memcmp(hit - m_anchor, needle, std::size_t(length)) == 0)
            return true;
        from = hit + 1;
    }
    return false;
}

} // namespace kelp
