#pragma once
// The number of shared partners (common neighbours) of every dyad that has one, or of every
// tie that has one: what makes the change of gwesp, gwdsp, esp and dsp cost O(d_i + d_j) instead
// of a merge per neighbour. The edgewise terms read the ties' counts alone, and those change
// only at the toggled dyad's common neighbours, so a chain without gwdsp or dsp keeps the ties'
// (E entries) and pays O(d_i + d_j) plus two updates per common neighbour; the dyadwise terms
// need every dyad's (about n d^2 / 2 at mean degree d), d_i + d_j updates a toggle.
//
// An open-addressing table (linear probing, a power-of-two size at most 5/8 full, deletion by
// backward shift) of one 64-bit word per dyad, its two nodes and its count packed: a toggle's
// updates and a gwdsp change touch d_i + d_j scattered dyads, so the table's size in the caches
// is what they cost. A lookup is one cache line, rarely two; no allocation per dyad.
#include <cstdint>
#include <vector>

#include "net/Adjacency.h"

namespace vellamy {

class TStaticSocioNet;

// Which dyads a cache counts.
enum class PartnerScope : std::uint8_t { Ties, Dyads };

class SharedPartnerCache {
public:
    SharedPartnerCache() = default;
    // Dyads: counts every node's pairs of neighbours, O(sum of d^2); ties: merges each tie's two
    // lists, O(sum of d^2) as well but E entries. Refused above 2^20 - 1 nodes.
    explicit SharedPartnerCache(const TStaticSocioNet& net, PartnerScope scope = PartnerScope::Dyads);

    PartnerScope Scope() const { return scope_; }

    // The shared partners of a and b (a != b), 0 for a dyad without any; with the ties' scope,
    // of a tie only (0 for any other dyad).
    std::int32_t Of(NodeId a, NodeId b) const {
        if (used_ == 0) return 0;
        const std::uint64_t key = Key(a, b);
        for (std::size_t slot = Home(key);; slot = (slot + 1) & mask_) {
            const std::uint64_t e = entries_[slot];
            if (e >> kCountBits == key) return static_cast<std::int32_t>(e & kCountMask);
            if (e == kEmpty) return 0;
        }
    }
    // Asks the caches for the slot of (a, b), ahead of Of or Shift: a walk that prefetches all
    // its dyads first waits for their misses at once instead of one after another.
    void Prefetch(NodeId a, NodeId b) const {
        if (used_ != 0) __builtin_prefetch(entries_.data() + Home(Key(a, b)));
    }
    // Adds `delta` to the count of (a, b) and returns the count before; a count of 0 leaves the
    // table, one below 0 is an internal error.
    std::int32_t Shift(NodeId a, NodeId b, std::int32_t delta);

    // The dyads (or ties) with at least one shared partner.
    std::int64_t DyadCount() const { return static_cast<std::int64_t>(used_); }
    // Calls f(a, b, count) for every such dyad, a < b, in no particular order.
    template <class F>
    void ForEach(F&& f) const {
        for (const std::uint64_t e : entries_)
            if (e != kEmpty)
                f(static_cast<NodeId>(e >> (kCountBits + kNodeBits)), static_cast<NodeId>((e >> kCountBits) & kNodeMask),
                  static_cast<std::int32_t>(e & kCountMask));
    }

private:
    // Node numbers below 2^20 (a network has at most a million nodes), counts below 2^24.
    static constexpr int kNodeBits = 20, kCountBits = 24;
    static constexpr std::uint64_t kNodeMask = (std::uint64_t{1} << kNodeBits) - 1;
    static constexpr std::uint64_t kCountMask = (std::uint64_t{1} << kCountBits) - 1;
    // No node is numbered 0, so no dyad's word is 0.
    static constexpr std::uint64_t kEmpty = 0;

    // The dyad's two nodes, lower first, in 40 bits.
    static std::uint64_t Key(NodeId a, NodeId b) {
        const auto lo = static_cast<std::uint64_t>(a < b ? a : b), hi = static_cast<std::uint64_t>(a < b ? b : a);
        return (lo << kNodeBits) | hi;
    }
    std::size_t Home(std::uint64_t key) const {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_);
    }
    void Reserve(std::size_t dyads);
    void Erase(std::size_t slot);

    PartnerScope scope_ = PartnerScope::Dyads;
    std::vector<std::uint64_t> entries_;
    std::size_t mask_ = 0;
    int shift_ = 64;
    std::size_t used_ = 0;
};

}  // namespace vellamy
