#include "net/Adjacency.h"

#include <algorithm>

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

void Adjacency::Reset(NodeId nodeCount) {
    neighbours_.assign(static_cast<std::size_t>(std::max<NodeId>(nodeCount, 0)) + 1, {});
    tieCount_ = 0;
}

void Adjacency::Clear() {
    for (auto& list : neighbours_) list.clear();
    tieCount_ = 0;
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
    return true;
}

bool Adjacency::RemoveTie(NodeId a, NodeId b) {
    if (!Erase(neighbours_[a], b)) return false;
    Erase(neighbours_[b], a);
    --tieCount_;
    return true;
}

void Adjacency::Toggle(NodeId a, NodeId b) {
    if (!RemoveTie(a, b)) AddTie(a, b);
}

}  // namespace vellamy
