#include "net/Adjacency.h"

#include <algorithm>
#include <atomic>

namespace vellamy {
namespace {

bool Insert(std::vector<NodeId>& list, NodeId v) {
    auto at = std::lower_bound(list.begin(), list.end(), v);
    if (at != list.end() && *at == v) return false;
    list.insert(at, v);
    return true;
}

bool Erase(std::vector<NodeId>& list, NodeId v) {
    auto at = std::lower_bound(list.begin(), list.end(), v);
    if (at == list.end() || *at != v) return false;
    list.erase(at);
    return true;
}

}  // namespace

std::uint64_t Adjacency::TieStamp::Next() {
    static std::atomic<std::uint64_t> counter{0};
    return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

void Adjacency::Reset(NodeId nodeCount) {
    neighbours_.assign(static_cast<std::size_t>(std::max<NodeId>(nodeCount, 0)) + 1, {});
    tieCount_ = 0;
    stamp_.Value = TieStamp::Next();
    indexed_ = false;
    tieList_.clear();
    tieSlot_.clear();
}

void Adjacency::Clear() {
    for (auto& list : neighbours_) list.clear();
    tieCount_ = 0;
    stamp_.Value = TieStamp::Next();
    tieList_.clear();
    tieSlot_.clear();
}

void Adjacency::EnableTieIndex() {
    if (indexed_) return;
    indexed_ = true;
    tieList_.clear();
    tieSlot_.clear();
    tieSlot_.reserve(static_cast<std::size_t>(tieCount_) * 2);
    ForEachTie([this](NodeId i, NodeId j) { IndexAdd(i, j); });
}

void Adjacency::IndexAdd(NodeId a, NodeId b) {
    tieSlot_.emplace(Key(a, b), static_cast<std::uint32_t>(tieList_.size()));
    tieList_.emplace_back(std::min(a, b), std::max(a, b));
}

void Adjacency::IndexRemove(NodeId a, NodeId b) {
    auto at = tieSlot_.find(Key(a, b));
    const std::uint32_t slot = at->second;
    tieSlot_.erase(at);
    if (slot + 1 != tieList_.size()) {
        tieList_[slot] = tieList_.back();
        tieSlot_[Key(tieList_[slot].first, tieList_[slot].second)] = slot;
    }
    tieList_.pop_back();
}

bool Adjacency::Tie(NodeId a, NodeId b) const {
    // Search the shorter list.
    const auto& la = neighbours_[a];
    const auto& lb = neighbours_[b];
    const auto& list = la.size() <= lb.size() ? la : lb;
    NodeId other = la.size() <= lb.size() ? b : a;
    if (list.size() <= 16) {
        for (NodeId v : list)
            if (v == other) return true;
        return false;
    }
    return std::binary_search(list.begin(), list.end(), other);
}

bool Adjacency::AddTie(NodeId a, NodeId b) {
    if (a == b || !Insert(neighbours_[a], b)) return false;
    Insert(neighbours_[b], a);
    ++tieCount_;
    stamp_.Value = TieStamp::Next();
    if (indexed_) IndexAdd(a, b);
    return true;
}

bool Adjacency::HideTie(NodeId a, NodeId b) {
    const bool indexed = indexed_;
    indexed_ = false;
    const bool removed = RemoveTie(a, b);
    indexed_ = indexed;
    return removed;
}

void Adjacency::RestoreTie(NodeId a, NodeId b) {
    const bool indexed = indexed_;
    indexed_ = false;
    AddTie(a, b);
    indexed_ = indexed;
}

bool Adjacency::RemoveTie(NodeId a, NodeId b) {
    if (!Erase(neighbours_[a], b)) return false;
    Erase(neighbours_[b], a);
    --tieCount_;
    stamp_.Value = TieStamp::Next();
    if (indexed_) IndexRemove(a, b);
    return true;
}

void Adjacency::Toggle(NodeId a, NodeId b) {
    if (!RemoveTie(a, b)) AddTie(a, b);
}

}  // namespace vellamy
