#include "stats/SharedPartnerCache.h"

#include <algorithm>
#include <bit>

#include "io/Errors.h"
#include "net/TStaticSocioNet.h"

namespace vellamy {

SharedPartnerCache::SharedPartnerCache(const TStaticSocioNet& net) {
    const Adjacency& ties = net.Adjacency;
    std::int64_t pairs = 0;
    for (NodeId c = 1; c <= net.NodeCount; ++c) pairs += std::int64_t{ties.Degree(c)} * (ties.Degree(c) - 1) / 2;
    // The pairs bound the dyads from above (a dyad of k partners is k pairs); past a million
    // the table grows as it fills instead.
    Reserve(static_cast<std::size_t>(std::min<std::int64_t>(pairs, 1 << 20)));
    for (NodeId c = 1; c <= net.NodeCount; ++c) {
        const auto list = ties.Neighbours(c);
        for (std::size_t p = 0; p < list.size(); ++p)
            for (std::size_t q = p + 1; q < list.size(); ++q) Shift(list[p], list[q], 1);
    }
}

void SharedPartnerCache::Reserve(std::size_t dyads) {
    const std::size_t capacity = std::bit_ceil(std::max<std::size_t>(2 * dyads, 16));
    if (capacity <= entries_.size()) return;
    std::vector<Entry> old(capacity, Entry{kEmpty, 0});
    old.swap(entries_);
    mask_ = capacity - 1;
    shift_ = 64 - std::countr_zero(capacity);
    for (const Entry& e : old)
        if (e.Key != kEmpty) {
            std::size_t slot = Home(e.Key);
            while (entries_[slot].Key != kEmpty) slot = (slot + 1) & mask_;
            entries_[slot] = e;
        }
}

std::int32_t SharedPartnerCache::Shift(NodeId a, NodeId b, std::int32_t delta) {
    if (delta > 0 && 2 * (used_ + 1) > entries_.size()) Reserve(used_ + 1);
    const std::uint64_t key = Key(a, b);
    std::size_t slot = entries_.empty() ? 0 : Home(key);
    while (!entries_.empty()) {
        Entry& e = entries_[slot];
        if (e.Key == key) {
            const std::int32_t before = e.Count;
            e.Count += delta;
            VELLAMY_CHECK(e.Count >= 0, "a shared-partner count below 0");
            if (e.Count == 0) Erase(slot);
            return before;
        }
        if (e.Key == kEmpty) break;
        slot = (slot + 1) & mask_;
    }
    VELLAMY_CHECK(delta > 0, "a shared-partner count below 0");
    entries_[slot] = Entry{key, delta};
    ++used_;
    return 0;
}

void SharedPartnerCache::Erase(std::size_t hole) {
    // Backward shift: every later entry of the run whose home is not between the hole and it
    // moves into the hole, so that no lookup stops early at the gap.
    for (std::size_t j = (hole + 1) & mask_; entries_[j].Key != kEmpty; j = (j + 1) & mask_) {
        const std::size_t home = Home(entries_[j].Key);
        const bool stays = hole <= j ? (hole < home && home <= j) : (hole < home || home <= j);
        if (!stays) {
            entries_[hole] = entries_[j];
            hole = j;
        }
    }
    entries_[hole] = Entry{kEmpty, 0};
    --used_;
}

}  // namespace vellamy
