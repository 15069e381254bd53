#include "stats/SharedPartnerCache.h"

#include <algorithm>
#include <bit>
#include <string>

#include "io/Errors.h"
#include "net/TStaticSocioNet.h"
#include "stats/NeighbourSets.h"

namespace vellamy {

static_assert(kMaxNodeCount < (1 << 20), "a dyad's word holds node numbers of 20 bits");

SharedPartnerCache::SharedPartnerCache(const TStaticSocioNet& net, PartnerScope scope) : scope_(scope) {
    if (net.NodeCount >= (1 << 20))
        throw VellamyError("The shared-partner terms take networks of up to " + std::to_string((1 << 20) - 1) +
                           " nodes; this one has " + std::to_string(net.NodeCount));
    const Adjacency& ties = net.Adjacency;
    if (scope == PartnerScope::Ties) {
        Reserve(static_cast<std::size_t>(ties.TieCount()));
        ties.ForEachTie([&](NodeId i, NodeId j) {
            const auto shared = static_cast<std::int32_t>(CountCommon(ties.Neighbours(i), ties.Neighbours(j)).All);
            if (shared > 0) Shift(i, j, shared);
        });
        return;
    }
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
    // At most 5/8 full: with eight words to a cache line a probe stays within one or two lines.
    const std::size_t capacity = std::bit_ceil(std::max<std::size_t>(dyads * 8 / 5 + 1, 16));
    if (capacity <= entries_.size()) return;
    std::vector<std::uint64_t> old(capacity, kEmpty);
    old.swap(entries_);
    mask_ = capacity - 1;
    shift_ = 64 - std::countr_zero(capacity);
    for (const std::uint64_t e : old)
        if (e != kEmpty) {
            std::size_t slot = Home(e >> kCountBits);
            while (entries_[slot] != kEmpty) slot = (slot + 1) & mask_;
            entries_[slot] = e;
        }
}

std::int32_t SharedPartnerCache::Shift(NodeId a, NodeId b, std::int32_t delta) {
    if (delta > 0 && (used_ + 1) * 8 > entries_.size() * 5) Reserve(used_ + 1);
    const std::uint64_t key = Key(a, b);
    std::size_t slot = entries_.empty() ? 0 : Home(key);
    while (!entries_.empty()) {
        std::uint64_t& e = entries_[slot];
        if (e >> kCountBits == key) {
            const auto before = static_cast<std::int32_t>(e & kCountMask);
            const std::int64_t after = std::int64_t{before} + delta;
            VELLAMY_CHECK(after >= 0 && static_cast<std::uint64_t>(after) <= kCountMask, "a shared-partner count out of range");
            e = (key << kCountBits) | static_cast<std::uint64_t>(after);
            if (after == 0) Erase(slot);
            return before;
        }
        if (e == kEmpty) break;
        slot = (slot + 1) & mask_;
    }
    VELLAMY_CHECK(delta > 0, "a shared-partner count below 0");
    entries_[slot] = (key << kCountBits) | static_cast<std::uint64_t>(delta);
    ++used_;
    return 0;
}

void SharedPartnerCache::Erase(std::size_t hole) {
    // Backward shift: every later word of the run whose home is not between the hole and it
    // moves into the hole, so that no lookup stops early at the gap.
    for (std::size_t j = (hole + 1) & mask_; entries_[j] != kEmpty; j = (j + 1) & mask_) {
        const std::size_t home = Home(entries_[j] >> kCountBits);
        const bool stays = hole <= j ? (hole < home && home <= j) : (hole < home || home <= j);
        if (!stays) {
            entries_[hole] = entries_[j];
            hole = j;
        }
    }
    entries_[hole] = kEmpty;
    --used_;
}

}  // namespace vellamy
