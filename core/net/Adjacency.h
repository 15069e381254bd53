#pragma once
// The ties of one undirected network on nodes 1..n, in O(n + ties) memory.
//
// Each node keeps its neighbours sorted in a block of one shared pool: the degree is an O(1)
// read from a compact array, the tie test a scan or bisection of the shorter block, a toggle a
// shift within two short blocks, and the neighbours of a node are one contiguous run, which is
// what the change statistics walk. Blocks hold a power of two entries (and as many tie index
// slots when the index is on) and start on a multiple of their size, so a block of up to 8
// entries lies in one cache line: a sparse network's list costs one memory access, and the
// degree and block arrays stay small enough for the caches at n = 100 000. A full block moves
// to the end of the pool at twice its size: the blocks left behind add up to less than the
// blocks in use, so the pool stays within twice the largest size the blocks have had. The
// ties come out in dyad order (i ascending, then j ascending, i < j).
#include <algorithm>
#include <cstdint>
#include <new>
#include <span>
#include <utility>
#include <vector>

#include "random/Random.h"

namespace vellamy {

using NodeId = std::int32_t;

// What a change of the ties throws (a VellamyError) when the store would pass 2^32 entries,
// about two billion ties; the callers that know the file it came from add its name.
inline constexpr const char* kTooManyTiesMessage =
    "The network has more ties than a network can hold (about two billion)";

namespace detail {
// Cache-line-aligned storage for the node arrays and the neighbour pool. An array of 2 MB and
// more is aligned to 2 MB and offered to the kernel for huge pages: the steps read these arrays
// at random, and on a large network a miss of the address translation for every read costs as
// much as the read itself.
void* AllocateNodeArray(std::size_t bytes);
void FreeNodeArray(void* p, std::size_t bytes);
template <class T>
struct LineAlignedAllocator {
    using value_type = T;
    LineAlignedAllocator() = default;
    template <class U>
    LineAlignedAllocator(const LineAlignedAllocator<U>&) {}
    T* allocate(std::size_t count) { return static_cast<T*>(AllocateNodeArray(count * sizeof(T))); }
    void deallocate(T* p, std::size_t count) { FreeNodeArray(p, count * sizeof(T)); }
    template <class U>
    bool operator==(const LineAlignedAllocator<U>&) const {
        return true;
    }
};
template <class T>
using NodeArray = std::vector<T, LineAlignedAllocator<T>>;
}  // namespace detail

class Adjacency {
public:
    Adjacency() { Reset(0); }
    explicit Adjacency(NodeId nodeCount) { Reset(nodeCount); }

    void Reset(NodeId nodeCount);  // nodes 1..nodeCount, no ties
    NodeId NodeCount() const { return static_cast<NodeId>(degree_.size()) - 1; }

    // tie(a, b): symmetric; false for a == b.
    bool Tie(NodeId a, NodeId b) const;
    // The cell [i][j] of the upper triangle as 0 or 1, for i < j.
    int Cell(NodeId i, NodeId j) const { return Tie(i, j) ? 1 : 0; }

    void Toggle(NodeId a, NodeId b);  // a != b
    bool AddTie(NodeId a, NodeId b);  // false when already present or a == b
    bool RemoveTie(NodeId a, NodeId b);
    void Clear();  // removes every tie, keeps the node count

    NodeId Degree(NodeId v) const { return degree_[static_cast<std::size_t>(v)]; }
    // Valid until the next change of the ties.
    std::span<const NodeId> Neighbours(NodeId v) const {
        return {pool_.data() + start_[static_cast<std::size_t>(v)], static_cast<std::size_t>(Degree(v))};
    }
    // Asks the caches for v's block, ahead of a read of its neighbours or a change: its first
    // entries and, with the tie index on, their slots (in the same line unless the block grew).
    void Prefetch(NodeId v) const {
        const NodeId* block = pool_.data() + start_[static_cast<std::size_t>(v)];
        __builtin_prefetch(block);
        if (indexed_) __builtin_prefetch(block + Capacity(v));
    }
    // Asks the caches for v's degree and block start, ahead of Prefetch(v) or a read of them.
    void PrefetchNode(NodeId v) const {
        const auto node = static_cast<std::size_t>(v);
        __builtin_prefetch(degree_.data() + node);
        __builtin_prefetch(start_.data() + node);
        __builtin_prefetch(capacityLog_.data() + node);
    }
    // All degrees, indexed by node (entry 0 unused), for loops that read many of them.
    const NodeId* Degrees() const { return degree_.data(); }
    // Neighbours(v).data() may be read for this many entries whatever the degree, so that a
    // short list can be loaded whole without a branch on its length. Below this many, the
    // entries past the degree are 0, a number of no node (whose degree is 0), so sums over all
    // of them need no mask; further entries are unspecified.
    static constexpr std::size_t kReadAhead = 8;
    std::int64_t TieCount() const { return tieCount_; }

    // Calls f(i, j) for every tie, i < j, in dyad order.
    template <class F>
    void ForEachTie(F&& f) const {
        for (NodeId i = 1; i <= NodeCount(); ++i)
            for (NodeId j : Neighbours(i))
                if (j > i) f(i, j);
    }

    bool operator==(const Adjacency& other) const;

    // Changes with every change of the ties and is shared only by copies of the same ties, over
    // all objects: a result computed from the ties stays valid while the stamp is the same.
    std::uint64_t Stamp() const { return stamp_.Value; }

    // An index of the ties for drawing one uniformly (the double toggle's partner), kept up to
    // date by every change once enabled; off by default. Each tie's slot is stored beside its
    // two neighbour entries, so keeping the index costs no lookup of its own.
    void EnableTieIndex();
    bool TieIndexEnabled() const { return indexed_; }
    // Takes a present tie out of the neighbour lists for a computation on the network without
    // it; the tie index keeps its slot, so the tie comes back where it was. Put it back with
    // RestoreTie, or make its removal final with DropHiddenTie, before any other change.
    bool HideTie(NodeId a, NodeId b);
    void RestoreTie(NodeId a, NodeId b);
    // Makes the hidden tie's removal final, as RemoveTie would have: frees its index slot.
    void DropHiddenTie();
    // Makes the hidden tie's removal final and adds the tie (a, b) in its index slot: one
    // tie replaced by another without moving a third in the index. False, with the hidden
    // tie dropped all the same, when (a, b) is present or a == b.
    bool ReplaceHiddenTie(NodeId a, NodeId b);

    // A tie drawn uniformly (i < j), without the tie index: a uniform entry of the neighbour
    // pool, drawn again until it holds a neighbour. Each tie is two entries, so the tie is
    // uniform; the pool is at most about four times the entries in use on a sparse network, so
    // a few draws, and keeping the draw possible costs the changes of the ties nothing. Which
    // tie a draw gives depends on the layout of the blocks, which the same changes from the
    // same network give again. Needs TieCount() > 0.
    std::pair<NodeId, NodeId> RandomTie(RandomGenerator& rng) const {
        for (;;) {
            const auto entry = static_cast<std::uint32_t>(rng.UniformInt(poolEnd_));
            const NodeId owner = chunkOwner_[entry / kChunk];
            // Entries past the owner's degree, and chunks of no block or of slots, hold none.
            if (owner == 0 || entry - start_[static_cast<std::size_t>(owner)] >= static_cast<std::uint32_t>(Degree(owner)))
                continue;
            const NodeId other = pool_[entry];
            return {std::min(owner, other), std::max(owner, other)};
        }
    }

    // The tie in slot s, 0 <= s < TieCount(): a uniform slot gives a uniform tie (i < j).
    std::pair<NodeId, NodeId> TieAt(std::int64_t slot) const { return tieList_[static_cast<std::size_t>(slot)]; }
    // Asks the caches for the tie in slot s, ahead of TieAt(s); any s.
    void PrefetchTie(std::int64_t slot) const {
        if (static_cast<std::uint64_t>(slot) < tieList_.size()) __builtin_prefetch(tieList_.data() + slot);
    }

private:
    static constexpr std::uint32_t kInitialCapacity = 8;  // no block is smaller
    static constexpr std::uint32_t kChunk = kInitialCapacity;  // pool entries per chunkOwner_ entry

    std::uint32_t Capacity(NodeId v) const { return std::uint32_t{1} << capacityLog_[static_cast<std::size_t>(v)]; }
    // Where v is, or would go, in the block of `owner`.
    std::uint32_t Position(NodeId owner, NodeId v) const;
    bool Insert(NodeId owner, NodeId v, std::uint32_t slot);  // false when present
    bool Erase(NodeId owner, NodeId v, std::uint32_t* slot);  // false when absent
    void Grow(NodeId v);
    // Appends a block of 2^log entries (and as many slots with the index on), aligned to its
    // size up to one cache line, its entries' chunks owned by v.
    std::uint32_t Allocate(std::uint8_t log, NodeId v);
    void IndexSlot(NodeId owner, NodeId v, std::uint32_t slot);
    void IndexRemoveSlot(std::uint32_t slot);
    void Changed() { stamp_.Value = TieStamp::Next(); }

    // A fresh value from one process-wide counter at creation and at every change; a copy keeps
    // the value, a moved-from object takes a fresh one. Each thread takes the counter's values
    // in blocks, so a change costs no atomic operation.
    struct TieStamp {
        static std::uint64_t Next();
        std::uint64_t Value = Next();
        TieStamp() = default;
        TieStamp(const TieStamp&) = default;
        TieStamp& operator=(const TieStamp&) = default;
        TieStamp(TieStamp&& other) noexcept : Value(other.Value) { other.Value = Next(); }
        TieStamp& operator=(TieStamp&& other) noexcept {
            Value = other.Value;
            other.Value = Next();
            return *this;
        }
    };

    detail::NodeArray<NodeId> degree_;
    detail::NodeArray<std::uint32_t> start_;
    detail::NodeArray<std::uint8_t> capacityLog_;
    // Blocks, then kReadAhead spare. A block of capacity c holds the sorted neighbours in its
    // first c entries and, once the tie index is on, their ties' slots in the next c: a short
    // list and its slots share one cache line. Without the index, two short lists share one.
    detail::NodeArray<NodeId> pool_;
    std::size_t poolEnd_ = 0;                                          // end of the last block
    // The node whose entries each chunk of kChunk pool entries holds; 0 for a chunk of slots, of
    // a block left behind or of no block. Blocks hold whole chunks: every capacity is a
    // multiple of kChunk and so is every block start.
    detail::NodeArray<NodeId> chunkOwner_;
    std::int64_t tieCount_ = 0;
    TieStamp stamp_;

    bool indexed_ = false;
    detail::NodeArray<std::pair<NodeId, NodeId>> tieList_;
    std::uint32_t hiddenSlot_ = 0;
};

}  // namespace vellamy
