#include "net/Adjacency.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <limits>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "io/Errors.h"
#include "net/Lanes.h"

namespace vellamy {
namespace {

// Blocks up to this many entries are searched by a scan without branches.
constexpr std::uint32_t kScanLimit = 16;
// Lists up to this many entries are shifted in vector lanes; every block holds at least as many.
constexpr std::uint32_t kShiftLanes = 8;

// A list of at most eight entries is loaded whole (the read-ahead allows it) into two vectors
// of four lanes, the lanes past the degree masked: no branch on the length or the contents.
static_assert(Adjacency::kReadAhead >= 8);

struct EightLanes {
    Lanes Low, High, ValidLow, ValidHigh;
    explicit EightLanes(std::span<const NodeId> list) {
        Low = LoadLanes(list.data());
        High = LoadLanes(list.data() + 4);
        const Lanes degree = SplatLanes(static_cast<std::int32_t>(list.size()));
        ValidLow = Lanes{0, 1, 2, 3} < degree;
        ValidHigh = Lanes{4, 5, 6, 7} < degree;
    }
    // Lanes of -1 where the mask holds, summed to a count.
    static std::uint32_t Count(Lanes low, Lanes high) { return static_cast<std::uint32_t>(-LaneSum(low + high)); }
    std::uint32_t Below(NodeId v) const {
        const Lanes value = SplatLanes(v);
        return Count((Low < value) & ValidLow, (High < value) & ValidHigh);
    }
    bool Holds(NodeId v) const {
        const Lanes value = SplatLanes(v);
        return Count((Low == value) & ValidLow, (High == value) & ValidHigh) != 0;
    }
};

std::uint8_t CapacityLogFor(std::uint32_t entries) {
    return static_cast<std::uint8_t>(std::max(2, static_cast<int>(std::bit_width(std::max<std::uint32_t>(entries, 1) - 1))));
}

// Lane-wise choice: a where the mask is set, else b.
Lanes Select(Lanes mask, Lanes a, Lanes b) { return (a & mask) | (b & ~mask); }

void StoreLanes(std::int32_t* p, Lanes v) { std::memcpy(p, &v, sizeof v); }

// Insertion and erasure at `at` in the first eight entries of a block of at least eight, as
// vector shifts instead of a call to memmove of a few bytes. All eight lanes are written:
// insertion drops the last lane, erasure shifts a 0 into it, so the entries past the degree
// stay 0.
void InsertInLanes(std::int32_t* block, std::uint32_t at, std::int32_t value) {
    const Lanes low = LoadLanes(block), high = LoadLanes(block + 4);
    const Lanes place = SplatLanes(static_cast<std::int32_t>(at)), fill = SplatLanes(value);
    const Lanes index0 = {0, 1, 2, 3}, index1 = {4, 5, 6, 7};
    const Lanes right0 = PreviousLanesLow(low), right1 = PreviousLanesHigh(low, high);  // entry k - 1
    StoreLanes(block, Select(index0 < place, low, Select(index0 == place, fill, right0)));
    StoreLanes(block + 4, Select(index1 < place, high, Select(index1 == place, fill, right1)));
}

void EraseInLanes(std::int32_t* block, std::uint32_t at) {
    const Lanes low = LoadLanes(block), high = LoadLanes(block + 4);
    const Lanes place = SplatLanes(static_cast<std::int32_t>(at));
    const Lanes left0 = NextLanesLow(low, high), left1 = NextLanesHigh(high);  // entry k + 1
    StoreLanes(block, Select(Lanes{0, 1, 2, 3} < place, low, left0));
    StoreLanes(block + 4, Select(Lanes{4, 5, 6, 7} < place, high, left1));
}

constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::align_val_t NodeArrayAlignment(std::size_t bytes) {
    return std::align_val_t{bytes >= kHugePage ? kHugePage : std::size_t{64}};
}

}  // namespace

namespace detail {
void* AllocateNodeArray(std::size_t bytes) {
    void* p = ::operator new(bytes, NodeArrayAlignment(bytes));
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (bytes >= kHugePage) madvise(p, bytes / kHugePage * kHugePage, MADV_HUGEPAGE);  // a hint: failure is harmless
#endif
    return p;
}
void FreeNodeArray(void* p, std::size_t bytes) { ::operator delete(p, NodeArrayAlignment(bytes)); }
}  // namespace detail

std::uint64_t Adjacency::TieStamp::Next() {
    constexpr std::uint64_t kBlock = 1 << 20;
    static std::atomic<std::uint64_t> counter{0};
    thread_local std::uint64_t next = 0, end = 0;
    if (next == end) {
        next = counter.fetch_add(kBlock, std::memory_order_relaxed) + 1;
        end = next + kBlock;
    }
    return next++;
}

void Adjacency::Reset(NodeId nodeCount) {
    const auto slots = static_cast<std::size_t>(std::max<NodeId>(nodeCount, 0)) + 1;
    degree_.assign(slots, 0);
    capacityLog_.assign(slots, CapacityLogFor(kInitialCapacity));
    start_.resize(slots);
    for (std::size_t v = 0; v < slots; ++v) start_[v] = static_cast<std::uint32_t>(v * kInitialCapacity);
    poolEnd_ = slots * kInitialCapacity;
    pool_.assign(poolEnd_ + kReadAhead, 0);
    static_assert(kInitialCapacity == kChunk);
    chunkOwner_.resize(slots);
    for (std::size_t v = 0; v < slots; ++v) chunkOwner_[v] = static_cast<NodeId>(v);
    tieCount_ = 0;
    Changed();
    indexed_ = false;
    tieList_.clear();
}

void Adjacency::Clear() {
    std::fill(degree_.begin(), degree_.end(), 0);
    std::fill(pool_.begin(), pool_.end(), 0);
    tieCount_ = 0;
    Changed();
    tieList_.clear();
}

bool Adjacency::operator==(const Adjacency& other) const {
    if (NodeCount() != other.NodeCount()) return false;
    for (NodeId v = 1; v <= NodeCount(); ++v) {
        const auto mine = Neighbours(v), theirs = other.Neighbours(v);
        if (!std::equal(mine.begin(), mine.end(), theirs.begin(), theirs.end())) return false;
    }
    return true;
}

// Position, Insert and Erase are inlined into each change of the ties: the double toggle makes
// four of them per move, and the calls cost more than the work on a short block.
[[gnu::always_inline]] inline std::uint32_t Adjacency::Position(NodeId owner, NodeId v) const {
    const auto list = Neighbours(owner);
    if (list.size() <= kReadAhead) return EightLanes(list).Below(v);
    if (list.size() <= kScanLimit) {
        std::uint32_t below = 0;
        for (NodeId u : list) below += u < v;
        return below;
    }
    return static_cast<std::uint32_t>(std::lower_bound(list.begin(), list.end(), v) - list.begin());
}

bool Adjacency::Tie(NodeId a, NodeId b) const {
    // Search the shorter list, chosen by an arithmetic swap rather than a branch: which one it
    // is is a coin toss (as in TStaticSocioNet::RandomDyad).
    const NodeId swap = (a ^ b) & -static_cast<NodeId>(Degree(b) < Degree(a));
    const NodeId owner = a ^ swap, other = b ^ swap;
    const auto list = Neighbours(owner);
    if (list.size() <= kReadAhead) return EightLanes(list).Holds(other);
    if (list.size() <= kScanLimit) {
        bool found = false;
        for (NodeId v : list) found |= v == other;
        return found;
    }
    return std::binary_search(list.begin(), list.end(), other);
}

std::uint32_t Adjacency::Allocate(std::uint8_t log, NodeId v) {
    const std::size_t size = (indexed_ ? std::size_t{2} : std::size_t{1}) << log;  // the entries, then any slots
    const std::size_t align = std::min<std::size_t>(size, kScanLimit);
    const std::size_t begin = (poolEnd_ + align - 1) / align * align;
    if (begin + size + kReadAhead > std::numeric_limits<std::uint32_t>::max())
        throw VellamyError(kTooManyTiesMessage);
    poolEnd_ = begin + size;
    pool_.resize(poolEnd_ + kReadAhead);
    chunkOwner_.resize(poolEnd_ / kChunk, 0);  // a gap before the block stays 0
    std::fill_n(chunkOwner_.begin() + static_cast<std::ptrdiff_t>(begin / kChunk), (std::size_t{1} << log) / kChunk, v);
    return static_cast<std::uint32_t>(begin);
}

void Adjacency::Grow(NodeId v) {
    const auto node = static_cast<std::size_t>(v);
    const std::uint32_t oldStart = start_[node];
    const std::uint8_t log = static_cast<std::uint8_t>(capacityLog_[node] + 1);
    const std::uint32_t begin = Allocate(log, v);
    std::fill_n(chunkOwner_.begin() + oldStart / kChunk, (std::size_t{1} << (log - 1)) / kChunk, 0);  // left behind
    std::copy_n(pool_.begin() + oldStart, degree_[node], pool_.begin() + begin);
    if (indexed_) {  // the slots follow the entries
        const auto oldSlots = pool_.begin() + oldStart + (1u << (log - 1));
        std::copy_n(oldSlots, degree_[node], pool_.begin() + begin + (1u << log));
    }
    start_[node] = begin;
    capacityLog_[node] = log;
}

[[gnu::always_inline]] inline bool Adjacency::Insert(NodeId owner, NodeId v, std::uint32_t slot) {
    const auto node = static_cast<std::size_t>(owner);
    const std::uint32_t at = Position(owner, v);
    const auto degree = static_cast<std::uint32_t>(degree_[node]);
    // Without a branch on at < degree, which is often false; the entry at the degree is
    // readable (a 0 or the read-ahead).
    if ((at < degree) & (pool_[start_[node] + at] == v)) return false;
    if (degree == Capacity(owner)) Grow(owner);
    NodeId* block = pool_.data() + start_[node];
    NodeId* slots = indexed_ ? block + Capacity(owner) : nullptr;
    if (degree < kShiftLanes) {  // the block holds at least eight
        InsertInLanes(block, at, v);
        if (slots) InsertInLanes(slots, at, static_cast<NodeId>(slot));
    } else {
        std::memmove(block + at + 1, block + at, (degree - at) * sizeof(NodeId));
        block[at] = v;
        if (slots) {
            std::memmove(slots + at + 1, slots + at, (degree - at) * sizeof(NodeId));
            slots[at] = static_cast<NodeId>(slot);
        }
    }
    ++degree_[node];
    return true;
}

[[gnu::always_inline]] inline bool Adjacency::Erase(NodeId owner, NodeId v, std::uint32_t* slot) {
    const auto node = static_cast<std::size_t>(owner);
    const std::uint32_t at = Position(owner, v);
    const auto degree = static_cast<std::uint32_t>(degree_[node]);
    if (at >= degree || pool_[start_[node] + at] != v) return false;
    NodeId* block = pool_.data() + start_[node];
    NodeId* slots = indexed_ ? block + Capacity(owner) : nullptr;
    if (slots && slot) *slot = static_cast<std::uint32_t>(slots[at]);
    if (degree <= kShiftLanes) {
        EraseInLanes(block, at);
        if (slots) EraseInLanes(slots, at);
    } else {
        std::memmove(block + at, block + at + 1, (degree - at - 1) * sizeof(NodeId));
        block[degree - 1] = 0;
        if (slots) std::memmove(slots + at, slots + at + 1, (degree - at - 1) * sizeof(NodeId));
    }
    --degree_[node];
    return true;
}

void Adjacency::IndexSlot(NodeId owner, NodeId v, std::uint32_t slot) {
    pool_[start_[static_cast<std::size_t>(owner)] + Capacity(owner) + Position(owner, v)] = static_cast<NodeId>(slot);
}

void Adjacency::EnableTieIndex() {
    if (indexed_) return;
    // Every block is laid out again with room for its slots.
    indexed_ = true;
    const detail::NodeArray<NodeId> old = std::move(pool_);
    pool_.clear();
    pool_.reserve(2 * old.size());
    poolEnd_ = 0;
    chunkOwner_.clear();
    for (std::size_t v = 0; v < start_.size(); ++v) {
        const std::uint32_t begin = Allocate(capacityLog_[v], static_cast<NodeId>(v));
        std::copy_n(old.begin() + start_[v], degree_[v], pool_.begin() + begin);
        start_[v] = begin;
    }
    tieList_.clear();
    tieList_.reserve(static_cast<std::size_t>(tieCount_));
    ForEachTie([this](NodeId i, NodeId j) {
        const auto slot = static_cast<std::uint32_t>(tieList_.size());
        tieList_.emplace_back(i, j);
        IndexSlot(i, j, slot);
        IndexSlot(j, i, slot);
    });
}

void Adjacency::IndexRemoveSlot(std::uint32_t slot) {
    const auto last = static_cast<std::uint32_t>(tieList_.size() - 1);
    if (slot != last) {
        const auto [p, q] = tieList_[last];
        tieList_[slot] = tieList_[last];
        IndexSlot(p, q, slot);
        IndexSlot(q, p, slot);
    }
    tieList_.pop_back();
}

bool Adjacency::AddTie(NodeId a, NodeId b) {
    const auto slot = static_cast<std::uint32_t>(tieList_.size());
    if (a == b || !Insert(a, b, slot)) return false;
    Insert(b, a, slot);
    ++tieCount_;
    Changed();
    if (indexed_) tieList_.emplace_back(std::min(a, b), std::max(a, b));
    return true;
}

bool Adjacency::RemoveTie(NodeId a, NodeId b) {
    std::uint32_t slot = 0;
    if (!Erase(a, b, &slot)) return false;
    Erase(b, a, nullptr);
    --tieCount_;
    Changed();
    if (indexed_) IndexRemoveSlot(slot);
    return true;
}

bool Adjacency::HideTie(NodeId a, NodeId b) {
    if (!Erase(a, b, &hiddenSlot_)) return false;
    Erase(b, a, nullptr);
    --tieCount_;
    Changed();
    return true;
}

void Adjacency::DropHiddenTie() {
    if (indexed_) IndexRemoveSlot(hiddenSlot_);
}

bool Adjacency::ReplaceHiddenTie(NodeId a, NodeId b) {
    if (a == b || !Insert(a, b, hiddenSlot_)) {
        DropHiddenTie();
        return false;
    }
    Insert(b, a, hiddenSlot_);
    ++tieCount_;
    Changed();
    if (indexed_) tieList_[hiddenSlot_] = {std::min(a, b), std::max(a, b)};
    return true;
}

void Adjacency::RestoreTie(NodeId a, NodeId b) {
    if (a == b || !Insert(a, b, hiddenSlot_)) return;
    Insert(b, a, hiddenSlot_);
    ++tieCount_;
    Changed();
}

void Adjacency::Toggle(NodeId a, NodeId b) {
    if (!RemoveTie(a, b)) AddTie(a, b);
}

}  // namespace vellamy
