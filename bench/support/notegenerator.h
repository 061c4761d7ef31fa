#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

namespace kelp::bench {

// Makes realistic Markdown notes for benchmarks: headings, paragraphs with emphasis and links, lists,
// checklists, quotes, code fences, tags (nested and multi-word) and some non-ASCII words. The same
// seed always gives the same text.
class NoteGenerator {
public:
    explicit NoteGenerator(std::uint64_t seed = 42) : m_state(seed ? seed : 1) {}

    // One note of roughly `approxBytes` UTF-8 bytes.
    QString note(int approxBytes = 2048);
    // A word from the vocabulary, occasionally with diacritics.
    QString word();
    std::uint64_t next();
    int below(int bound) { return int(next() % std::uint64_t(bound)); }

private:
    QString sentence(int words);
    std::uint64_t m_state;
};

} // namespace kelp::bench
