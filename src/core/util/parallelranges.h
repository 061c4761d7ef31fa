#pragma once

#include <algorithm>
#include <cstddef>
#include <thread>
#include <vector>

namespace kelp {

// Runs f(chunk, begin, end) over [0, count) split into contiguous chunks, one per core (at most
// eight), on short-lived threads; the calling thread takes chunk 0. Small counts, below
// `minimumPerThread` a thread, run on the calling thread alone. Returns the number of chunks, so
// callers that collect per-chunk results can size them first with chunkCount().
inline std::size_t chunkCount(std::size_t count, std::size_t minimumPerThread) {
    const std::size_t cores = std::max(1U, std::thread::hardware_concurrency());
    return std::clamp<std::size_t>(count / std::max<std::size_t>(minimumPerThread, 1), 1,
                                   std::min<std::size_t>(cores, 8));
}

template <typename F> void parallelRanges(std::size_t count, std::size_t minimumPerThread, F&& f) {
    const std::size_t chunks = chunkCount(count, minimumPerThread);
    const std::size_t size = (count + chunks - 1) / std::max<std::size_t>(chunks, 1);
    std::vector<std::thread> workers;
    workers.reserve(chunks);
    for (std::size_t c = 1; c < chunks; ++c) {
        const std::size_t begin = std::min(count, c * size);
        const std::size_t end = std::min(count, begin + size);
        workers.emplace_back([&f, c, begin, end] { f(c, begin, end); });
    }
    f(std::size_t(0), std::size_t(0), std::min(count, size));
    for (std::thread& worker : workers)
        worker.join();
}

} // namespace kelp
