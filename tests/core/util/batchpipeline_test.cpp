#include "util/batchpipeline.h"

#include <gtest/gtest.h>

#include <numeric>
#include <stdexcept>

namespace {

using Pipeline = kelp::BatchPipeline<int, std::vector<int>>;

// Batches finish out of order on several threads (their work differs a lot in size); the results
// must still come back in the order the items went in, every item exactly once.
TEST(BatchPipeline, ResultsKeepTheOrderOfTheItems) {
    for (const std::size_t batchSize : {std::size_t(1), std::size_t(7), std::size_t(64), std::size_t(5000)}) {
        Pipeline pipeline(batchSize, [](std::vector<int>& batch) {
            volatile long spin = 0;
            for (long k = 0; k < (batch.front() % 5) * 20000L; ++k)
                spin = spin + k;
            return batch;
        });
        for (int i = 0; i < 3001; ++i)
            pipeline.add(i);
        std::vector<int> all;
        for (const std::vector<int>& batch : pipeline.finish())
            all.insert(all.end(), batch.begin(), batch.end());
        std::vector<int> expected(3001);
        std::iota(expected.begin(), expected.end(), 0);
        EXPECT_EQ(all, expected) << "batch size " << batchSize;
    }
}

TEST(BatchPipeline, NoItemsGiveNoBatches) {
    Pipeline pipeline(8, [](std::vector<int>& batch) { return batch; });
    EXPECT_TRUE(pipeline.finish().empty());
}

// A producer that fails half way leaves through the destructor, which must stop the workers cleanly.
TEST(BatchPipeline, AProducerThatThrowsLeavesNoThreadBehind) {
    int processed = 0;
    EXPECT_THROW(
        {
            Pipeline pipeline(4, [&processed](std::vector<int>& batch) {
                static std::mutex mutex;
                const std::lock_guard lock(mutex);
                processed += int(batch.size());
                return batch;
            });
            for (int i = 0; i < 100; ++i) {
                if (i == 50)
                    throw std::runtime_error("read failed");
                pipeline.add(i);
            }
        },
        std::runtime_error);
    EXPECT_EQ(processed, 48); // the whole batches submitted before the failure
}

} // namespace
