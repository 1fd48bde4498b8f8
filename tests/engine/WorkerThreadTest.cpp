// The background thread the crowd steps on: what a job writes is there once Wait returns, jobs run one
// after another in the order started, and a job that throws is told in the log at Wait, not lost.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/WorkerThread.h"

namespace engine {
namespace {

TEST(WorkerThreadTest, JobsRunInOrderAndTheirWritesAreSeenAfterWait) {
    WorkerThread worker;
    std::vector<int> seen;
    int total = 0;
    for (int i = 0; i < 200; ++i) {
        // Start waits for the job before: the two never run at once, so plain writes are safe.
        worker.Start([&, i] {
            seen.push_back(i);
            total += i;
        });
        if (i % 3 == 0) worker.Wait();
    }
    worker.Wait();
    EXPECT_FALSE(worker.busy());
    ASSERT_EQ(seen.size(), 200u);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(seen[static_cast<size_t>(i)], i);
    EXPECT_EQ(total, 199 * 200 / 2);
    worker.Wait(); // nothing in flight: returns at once
}

TEST(WorkerThreadTest, AThrowingJobIsLoggedAtWaitAndTheThreadGoesOn) {
    Debug::Clear();
    WorkerThread worker;
    worker.Start([] { throw std::runtime_error("crowd data broken"); });
    worker.Wait();
    EXPECT_TRUE(Debug::Contains("background job failed: crowd data broken"));
    bool ran = false;
    worker.Start([&] { ran = true; });
    worker.Wait();
    EXPECT_TRUE(ran);
}

TEST(WorkerThreadTest, DestroyedWithAJobInFlightFinishesItFirst) {
    bool ran = false;
    {
        WorkerThread worker;
        worker.Start([&] { ran = true; });
    }
    EXPECT_TRUE(ran);
}

} // namespace
} // namespace engine
