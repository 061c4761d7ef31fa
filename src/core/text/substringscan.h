#pragma once

#include <QtGlobal>

namespace kelp::SubstringScan {

// One needle prepared for scanning: the two positions whose bytes are tested first (equal for a
// one-byte needle). `candidates` below is the number of positions where the whole needle fits.
struct Probe {
    const char* needle;
    qsizetype length;
    qsizetype rare;
    qsizetype other;

    bool matchesAt(const char* candidate) const;
};

// The same search at three widths: one position at a time, 16 and 32 at a time. Each gives the
// same answer; `widest` picks the best the processor offers. Exposed so tests can check each.
bool plain(const char* text, qsizetype candidates, const Probe& probe);
bool sse2(const char* text, qsizetype candidates, const Probe& probe);
bool avx2(const char* text, qsizetype candidates, const Probe& probe);
bool hasSse2();
bool hasAvx2();
bool widest(const char* text, qsizetype candidates, const Probe& probe);

} // namespace kelp::SubstringScan
