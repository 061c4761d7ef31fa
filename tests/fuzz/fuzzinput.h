#pragma once

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace kelp::fuzz {

// Input bytes as text: UTF-8 normally; bytes after an FF FE prefix (never valid UTF-8) are raw UTF-16
// code units, so the fuzzer can reach NUL, lone surrogates and any other unit directly.
inline QString textFrom(const std::uint8_t* data, std::size_t size) {
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE) {
        QString text;
        text.reserve(qsizetype((size - 2) / 2));
        for (std::size_t i = 2; i + 1 < size; i += 2)
            text.append(QChar(char16_t(data[i] | (data[i + 1] << 8))));
        return text;
    }
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}

// A broken invariant is a finding: report it and abort so libFuzzer (or the replay) records it.
inline void require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

} // namespace kelp::fuzz
