#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kelp {

// Items produced one by one on the calling thread (rows read from a database) and processed in
// batches on the other cores while production goes on; once the producer is done it helps with what
// is left. finish() returns each batch's result in the order the items came.
template <typename Item, typename Result> class BatchPipeline {
public:
    using Process = std::function<Result(std::vector<Item>& batch)>;

    BatchPipeline(std::size_t batchSize, Process process)
        : m_batchSize(std::max<std::size_t>(batchSize, 1)), m_process(std::move(process)) {
        const unsigned cores = std::max(1U, std::thread::hardware_concurrency());
        for (unsigned i = 1; i < std::min(cores, 8U); ++i)
            m_workers.emplace_back([this] { work(); });
        m_current.reserve(m_batchSize);
    }
    ~BatchPipeline() { close(); }
    BatchPipeline(const BatchPipeline&) = delete;
    BatchPipeline& operator=(const BatchPipeline&) = delete;

    void add(Item item) {
        m_current.push_back(std::move(item));
        if (m_current.size() == m_batchSize)
            submit();
    }

    std::vector<Result> finish() {
        if (!m_current.empty())
            submit();
        close();
        std::vector<Result> results;
        results.reserve(m_slots.size());
        for (Slot& slot : m_slots)
            results.push_back(std::move(slot.result));
        return results;
    }

private:
    struct Slot {
        std::vector<Item> items;
        Result result{};
    };

    void submit() {
        {
            const std::lock_guard lock(m_mutex);
            m_slots.push_back(Slot{std::move(m_current), {}});
        }
        m_ready.notify_one();
        m_current = {};
        m_current.reserve(m_batchSize);
    }

    // Takes batches in order until none is left and no more will come.
    void work() {
        while (true) {
            Slot* slot = nullptr;
            {
                std::unique_lock lock(m_mutex);
                m_ready.wait(lock, [this] { return m_next < m_slots.size() || m_closed; });
                if (m_next == m_slots.size())
                    return;
                slot = &m_slots[m_next++]; // a deque keeps its elements in place as it grows
            }
            slot->result = m_process(slot->items);
            slot->items = {}; // the input is not needed any more
        }
    }

    // No more batches will come: the calling thread helps, then waits for the workers.
    void close() {
        {
            const std::lock_guard lock(m_mutex);
            m_closed = true;
        }
        m_ready.notify_all();
        work();
        for (std::thread& worker : m_workers)
            worker.join();
        m_workers.clear();
    }

    const std::size_t m_batchSize;
    const Process m_process;
    std::vector<Item> m_current;
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<Slot> m_slots;
    std::size_t m_next = 0;
    bool m_closed = false;
    std::vector<std::thread> m_workers;
};

} // namespace kelp
