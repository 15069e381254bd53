#pragma once
// The networks of an infection batch, each loaded once and shared read-only by every worker
// whose run is on it: the first worker to ask loads it while the others wait for it, and it is
// let go when the last of its runs is done (RunDone), so a worker that took a run of it late
// still finds it. At any time the batch holds the networks of its unfinished runs.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "infect/EvolvedNetwork.h"

namespace vellamy {

class SharedNetworks {
public:
    using Loader = std::function<std::shared_ptr<const EvolvedNetwork>(std::int64_t network)>;
    SharedNetworks(Loader load, std::int32_t runsPerNetwork)
        : load_(std::move(load)), runsPerNetwork_(runsPerNetwork) {}

    // Network k; loaded here by the first thread that asks.
    std::shared_ptr<const EvolvedNetwork> Get(std::int64_t k);
    // Network k, already loaded (the batch's first reading), for its runs.
    void Keep(std::int64_t k, std::shared_ptr<const EvolvedNetwork> network);
    // One run of network k is done; after its last the network is let go.
    void RunDone(std::int64_t k);
    // How many times a network was loaded here.
    std::int64_t Loads() const {
        std::lock_guard lock(mutex_);
        return loads_;
    }

private:
    struct Entry {
        std::shared_ptr<const EvolvedNetwork> Network;
        bool Loading = false;
        std::int32_t RunsDone = 0;
    };
    Loader load_;
    std::int32_t runsPerNetwork_;
    mutable std::mutex mutex_;
    std::condition_variable loaded_;
    std::map<std::int64_t, Entry> entries_;
    std::int64_t loads_ = 0;
};

}  // namespace vellamy
