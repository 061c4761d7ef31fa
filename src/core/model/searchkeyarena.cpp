/*
 * Packs folded search keys end to end in large blocks. addKeyFor() folds into a scratch buffer
 * that is reused, then reserve() carves that many bytes from the current block and opens a new
 * block when it runs out.
 */
#include "searchkeyarena.h"

#include "text/unicodetext.h"

#include <algorithm>
#include <cstring>

namespace kelp {
namespace {

constexpr qsizetype kMinimumBlock = 64 * 1024;

} // namespace

SearchKeyArena::SearchKeyArena(qsizetype expectedBytes)
    : m_nextBlockSize(std::max(expectedBytes + expectedBytes / 16, kMinimumBlock)) {}

QByteArrayView SearchKeyArena::addKeyFor(QStringView text) {
    Text::foldForSearch(text, m_scratch);
    // An empty key takes no space.
    if (m_scratch.isEmpty())
        return {};
    char* key = reserve(m_scratch.size());
    std::memcpy(key, m_scratch.constData(), std::size_t(m_scratch.size()));
    return {key, m_scratch.size()};
}

char* SearchKeyArena::reserve(qsizetype bytes) {
    if (bytes > m_room) {
        // The estimate fell short: continue in a new block (the keys in the old one stay put).
        const qsizetype size = std::max(bytes, m_nextBlockSize);
        m_blocks.push_back(std::make_unique_for_overwrite<char[]>(std::size_t(size)));
        m_free = m_blocks.back().get();
        m_room = size;
        // Example: 1,600,000 expected bytes give a first block of 1,700,000, then blocks of
        // 425,000, then 106,250, then the 65,536 floor.
        m_nextBlockSize = std::max(kMinimumBlock, m_nextBlockSize / 4);
    }
    char* at = m_free;
    m_free += bytes;
    m_room -= bytes;
    return at;
}

} // namespace kelp
