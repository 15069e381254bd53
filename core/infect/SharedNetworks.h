#pragma once
// The networks of an infection batch, each loaded once and shared read-only by every worker
// whose run is on it: the first worker to ask loads it while the others wait for it, and it is
// let go once no worker holds it and no later run can need it.
//
// Runs are taken in network order, so when a worker asks for network k every run of the
// networks before k has been taken: a network kept from the batch's first reading (Keep) is
// let go then.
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
    explicit SharedNetworks(Loader load) : load_(std::move(load)) {}

    // Network k; loaded here by the first thread that asks while no one holds it.
    std::shared_ptr<const EvolvedNetwork> Get(std::int64_t k);
    // Holds network k, already loaded, until a later one is asked for.
    void Keep(std::int64_t k, std::shared_ptr<const EvolvedNetwork> network);
    // How many times a network was loaded here.
    std::int64_t Loads() const {
        std::lock_guard lock(mutex_);
        return loads_;
    }

private:
    struct Entry {
        std::weak_ptr<const EvolvedNetwork> Network;
        std::shared_ptr<const EvolvedNetwork> Kept;
        bool Loading = false;
    };
    Loader load_;
    mutable std::mutex mutex_;
    std::condition_variable loaded_;
    std::map<std::int64_t, Entry> entries_;
    std::int64_t loads_ = 0;
};

}  // namespace vellamy
