#include "infect/SharedNetworks.h"

namespace vellamy {

std::shared_ptr<const EvolvedNetwork> SharedNetworks::Get(std::int64_t k) {
    std::unique_lock lock(mutex_);
    // Every run of an earlier network is taken: what nobody holds now is not needed again.
    for (auto entry = entries_.begin(); entry != entries_.end() && entry->first < k;) {
        entry->second.Kept.reset();
        if (!entry->second.Loading && entry->second.Network.expired())
            entry = entries_.erase(entry);
        else
            ++entry;
    }
    Entry& entry = entries_[k];
    while (true) {
        if (auto network = entry.Network.lock()) return network;
        if (!entry.Loading) break;
        loaded_.wait(lock);
    }
    entry.Loading = true;
    ++loads_;
    lock.unlock();
    std::shared_ptr<const EvolvedNetwork> network;
    try {
        network = load_(k);
    } catch (...) {
        lock.lock();
        entries_[k].Loading = false;
        loaded_.notify_all();
        throw;
    }
    lock.lock();
    Entry& done = entries_[k];  // kept in the map while loading
    done.Network = network;
    done.Loading = false;
    loaded_.notify_all();
    return network;
}

void SharedNetworks::Keep(std::int64_t k, std::shared_ptr<const EvolvedNetwork> network) {
    std::lock_guard lock(mutex_);
    Entry& entry = entries_[k];
    entry.Network = network;
    entry.Kept = std::move(network);
}

}  // namespace vellamy
