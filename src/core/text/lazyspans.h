#pragma once

#include "textscan.h"

#include <QStringView>

#include <array>
#include <vector>

namespace kelp::Text {

// The matches of a find loop (leftmost match, then the next search from its end) over a lazy
// delimited pattern of the shape  M(?=…)(.+?)(?<=…)M  with M a marker of `markerLength` characters
// and "." stopping at line terminators: the emphasis rules of the converter and of the highlighter.
// As a regular expression it goes quadratic on lines of unclosed markers, since every opener without a
// closer scans to the end of the line again; here the closers are collected once and every opener
// takes the first one after it, so the whole text costs one pass.
//
// `openKind(s)`: the kind of marker (0 … Kinds − 1) that opens at s, with whatever it demands of the
// characters around it, or −1. `closeKind(q)`: the same for a closing marker starting at q.
// `emit(start, end, kind)` receives each match, the markers included.
template <int Kinds, typename OpenKind, typename CloseKind, typename Emit>
void findLazySpans(QStringView text, qsizetype markerLength, OpenKind openKind, CloseKind closeKind,
                   Emit emit) {
    const qsizetype n = text.size();
    std::array<std::vector<qsizetype>, Kinds> closers;
    for (qsizetype q = 1; q + markerLength <= n; ++q) {
        const int kind = closeKind(q);
        if (kind >= 0)
            closers[std::size_t(kind)].push_back(q);
    }
    std::array<std::size_t, Kinds> next{}; // per kind, the first closer not behind the current opener
    ForwardScan terminators(n, [text](qsizetype i) { return isRegexLineEnd(text[i].unicode()); });
    qsizetype s = 0;
    while (s + markerLength < n) {
        const int kind = openKind(s);
        if (kind < 0) {
            ++s;
            continue;
        }
        // The marked text holds at least one character.
        const std::vector<qsizetype>& candidates = closers[std::size_t(kind)];
        std::size_t& i = next[std::size_t(kind)];
        while (i < candidates.size() && candidates[i] < s + markerLength + 1)
            ++i;
        if (i == candidates.size() || terminators.from(s + markerLength) < candidates[i]) {
            ++s;
            continue;
        }
        const qsizetype close = candidates[i];
        emit(s, close + markerLength, kind);
        s = close + markerLength;
    }
}

} // namespace kelp::Text
