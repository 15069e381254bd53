/*
 * Hands out the networks of a batch through one mutex-guarded map. Get loads a network while other
 * askers wait on the condition variable, Keep stores one loaded elsewhere, and RunDone drops an
 * entry after runsPerNetwork_ runs.
 */
#include "infect/SharedNetworks.h"

namespace vellamy {

std::shared_ptr<const EvolvedNetwork> SharedNetworks::Get(std::int64_t k) {
    std::unique_lock lock(mutex_);
    // Looked up afresh after every wait: no reference into the map outlives the lock.
    loaded_.wait(lock, [&] { return !entries_[k].Loading; });
    if (entries_[k].Network) return entries_[k].Network;
    entries_[k].Loading = true;
    ++loads_;
    // The lock is released while loading, so other networks can be fetched meanwhile.
    lock.unlock();
    std::shared_ptr<const EvolvedNetwork> network;
    try {
        network = load_(k);
    } catch (...) {
        lock.lock();
        entries_[k].Loading = false;  // the next to ask tries again
        loaded_.notify_all();
        throw;
    }
    lock.lock();
    Entry& entry = entries_[k];
    entry.Network = network;
    entry.Loading = false;
    loaded_.notify_all();
    return network;
}

void SharedNetworks::Keep(std::int64_t k, std::shared_ptr<const EvolvedNetwork> network) {
    std::lock_guard lock(mutex_);
    entries_[k].Network = std::move(network);
}

void SharedNetworks::RunDone(std::int64_t k) {
    std::lock_guard lock(mutex_);
    const auto entry = entries_.find(k);
    // Erasing drops only the map's pointer; workers still holding the shared_ptr keep the network.
    if (entry != entries_.end() && ++entry->second.RunsDone >= runsPerNetwork_) entries_.erase(entry);
}

}  // namespace vellamy
