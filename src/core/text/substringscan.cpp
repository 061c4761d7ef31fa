#include "substringscan.h"

#include <cstring>

#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define KELP_X86_VECTORS 1
#else
#define KELP_X86_VECTORS 0
#endif

// Each vector step tests `width` candidate positions: it compares the bytes at the probe's two
// positions of each candidate with the needle's, and only where both agree (rare by choice of the
// bytes) compares the whole needle. Every load stays inside the haystack: the farthest byte read lies
// at start + width - 1 + the larger position, below candidates + length - 1.

namespace kelp::SubstringScan {

bool Probe::matchesAt(const char* candidate) const {
    return candidate[rare] == needle[rare] && candidate[other] == needle[other] &&
           std::memcmp(candidate, needle, std::size_t(length)) == 0;
}

bool plain(const char* text, qsizetype candidates, const Probe& probe) {
    for (qsizetype start = 0; start < candidates; ++start) {
        if (probe.matchesAt(text + start))
            return true;
    }
    return false;
}

namespace {

bool anyMatchIn(const char* block, unsigned mask, const Probe& probe) {
    for (; mask != 0; mask &= mask - 1) {
        if (std::memcmp(block + __builtin_ctz(mask), probe.needle, std::size_t(probe.length)) == 0)
            return true;
    }
    return false;
}

} // namespace

#if KELP_X86_VECTORS

namespace {

// The next block at or after `start` where both bytes agree somewhere, as a mask of its candidates;
// 0 when no whole block is left. Free of calls, so the loop keeps everything in registers.
inline unsigned nextBlock16(const char* text, qsizetype& start, qsizetype candidates, const Probe& probe) {
    const __m128i rare = _mm_set1_epi8(probe.needle[probe.rare]);
    const __m128i other = _mm_set1_epi8(probe.needle[probe.other]);
    for (; start + 16 <= candidates; start += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + start + probe.rare));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + start + probe.other));
        const __m128i both = _mm_and_si128(_mm_cmpeq_epi8(a, rare), _mm_cmpeq_epi8(b, other));
        if (const unsigned mask = unsigned(_mm_movemask_epi8(both)))
            return mask;
    }
    return 0;
}

__attribute__((target("avx2"))) inline unsigned nextBlock32(const char* text, qsizetype& start,
                                                            qsizetype candidates, const Probe& probe) {
    const __m256i rare = _mm256_set1_epi8(probe.needle[probe.rare]);
    const __m256i other = _mm256_set1_epi8(probe.needle[probe.other]);
    for (; start + 32 <= candidates; start += 32) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + start + probe.rare));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + start + probe.other));
        const __m256i both = _mm256_and_si256(_mm256_cmpeq_epi8(a, rare), _mm256_cmpeq_epi8(b, other));
        if (const unsigned mask = unsigned(_mm256_movemask_epi8(both)))
            return mask;
    }
    return 0;
}

} // namespace

bool sse2(const char* text, qsizetype candidates, const Probe& probe) {
    qsizetype start = 0;
    while (const unsigned mask = nextBlock16(text, start, candidates, probe)) {
        if (anyMatchIn(text + start, mask, probe))
            return true;
        start += 16;
    }
    return plain(text + start, candidates - start, probe);
}

__attribute__((target("avx2"))) bool avx2(const char* text, qsizetype candidates, const Probe& probe) {
    qsizetype start = 0;
    while (const unsigned mask = nextBlock32(text, start, candidates, probe)) {
        if (anyMatchIn(text + start, mask, probe))
            return true;
        start += 32;
    }
    return plain(text + start, candidates - start, probe);
}

bool hasSse2() {
    return true; // this build already assumes it
}

bool hasAvx2() {
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
}

#else

bool sse2(const char* text, qsizetype candidates, const Probe& probe) {
    return plain(text, candidates, probe);
}

bool avx2(const char* text, qsizetype candidates, const Probe& probe) {
    return plain(text, candidates, probe);
}

bool hasSse2() {
    return false;
}

bool hasAvx2() {
    return false;
}

#endif

bool widest(const char* text, qsizetype candidates, const Probe& probe) {
    if (hasAvx2())
        return avx2(text, candidates, probe);
    if (hasSse2())
        return sse2(text, candidates, probe);
    return plain(text, candidates, probe);
}

} // namespace kelp::SubstringScan
