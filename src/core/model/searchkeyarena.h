#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

#include <memory>
#include <vector>

namespace kelp {

// Storage for the search keys of many notes loaded together, laid end to end in load order. A search
// over every note then streams through memory, where keys allocated one by one would scatter across
// the heap and make each note a fresh cache and TLB miss. Keys are only ever appended: a view handed
// out stays valid as long as the arena lives (notes keep it alive through a shared pointer). One
// thread fills an arena; once filled it is only read.
class SearchKeyArena {
public:
    // `expectedBytes` sizes the first block (an estimate of all keys together is best).
    explicit SearchKeyArena(qsizetype expectedBytes);

    // Folds the text for search into the arena and returns its key.
    QByteArrayView addKeyFor(QStringView text);

private:
    char* reserve(qsizetype bytes);

    std::vector<std::unique_ptr<char[]>> m_blocks;
    char* m_free = nullptr;
    qsizetype m_room = 0;
    qsizetype m_nextBlockSize;
    QByteArray m_scratch; // folding buffer, reused for every key
};

} // namespace kelp
