// The networks of a batch loaded once for all the workers on their runs, and let go after the
// last of them.
#include "infect/SharedNetworks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace vellamy {
namespace {

std::shared_ptr<const EvolvedNetwork> Network(std::int64_t k) {
    auto network = std::make_shared<EvolvedNetwork>();
    network->NodeCount = static_cast<std::int32_t>(k);
    return network;
}

TEST(SharedNetworks, EachNetworkLoadsOnceForEveryWorkerOnIt) {
    std::atomic<int> loads{0};
    SharedNetworks shared(
        [&](std::int64_t k) {
            ++loads;
            std::this_thread::yield();
            return Network(k);
        },
        16);
    // Eight workers on the 16 runs of each of networks 1..4, taken in run order.
    std::vector<std::thread> workers;
    std::atomic<std::int64_t> nextRun{0};
    for (int w = 0; w < 8; ++w)
        workers.emplace_back([&] {
            for (std::int64_t run; (run = nextRun++) < 64;) {
                const std::int64_t k = run / 16 + 1;
                {
                    const auto held = shared.Get(k);
                    EXPECT_EQ(held->NodeCount, k);
                }
                shared.RunDone(k);
            }
        });
    for (std::thread& worker : workers) worker.join();
    EXPECT_EQ(loads.load(), 4);
    EXPECT_EQ(shared.Loads(), 4);
}

TEST(SharedNetworks, AKeptNetworkServesItsRunsAndGoesAfterTheLast) {
    int loads = 0;
    SharedNetworks shared(
        [&](std::int64_t k) {
            ++loads;
            return Network(k);
        },
        2);
    std::weak_ptr<const EvolvedNetwork> first;
    {
        auto network = Network(1);
        first = network;
        shared.Keep(1, std::move(network));
    }
    EXPECT_EQ(shared.Get(1)->NodeCount, 1);
    shared.RunDone(1);
    EXPECT_FALSE(first.expired());  // its second run may still ask
    EXPECT_EQ(shared.Get(1)->NodeCount, 1);
    shared.RunDone(1);
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(loads, 0);

    // A load that fails is tried again by the next that asks.
    int failures = 1;
    SharedNetworks failing(
        [&](std::int64_t k) {
            if (failures-- > 0) throw std::runtime_error("unreadable");
            return Network(k);
        },
        1);
    EXPECT_THROW(failing.Get(3), std::runtime_error);
    EXPECT_EQ(failing.Get(3)->NodeCount, 3);
}

}  // namespace
}  // namespace vellamy
