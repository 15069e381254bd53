#pragma once
// The ties of one undirected network on nodes 1..n, in O(n + ties) memory.
//
// Each node keeps its neighbours in a sorted vector: the degree is the vector's size, the
// tie test a binary search (O(log degree)), a toggle an insertion or erasure in two short
// vectors, and the neighbours of a node are one contiguous run, which is what the change
// statistics walk. The ties come out in dyad order (i ascending, then j ascending, i < j).
#include <cstdint>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vellamy {

using NodeId = std::int32_t;

class Adjacency {
public:
    Adjacency() = default;
    explicit Adjacency(NodeId nodeCount) { Reset(nodeCount); }

    void Reset(NodeId nodeCount);  // nodes 1..nodeCount, no ties
    NodeId NodeCount() const { return static_cast<NodeId>(neighbours_.size()) - 1; }

    // tie(a, b): symmetric; false for a == b.
    bool Tie(NodeId a, NodeId b) const;
    // The cell [i][j] of the upper triangle as 0 or 1, for i < j.
    int Cell(NodeId i, NodeId j) const { return Tie(i, j) ? 1 : 0; }

    void Toggle(NodeId a, NodeId b);  // a != b
    bool AddTie(NodeId a, NodeId b);  // false when already present or a == b
    bool RemoveTie(NodeId a, NodeId b);
    void Clear();  // removes every tie, keeps the node count

    NodeId Degree(NodeId v) const { return static_cast<NodeId>(neighbours_[v].size()); }
    std::span<const NodeId> Neighbours(NodeId v) const { return neighbours_[v]; }
    std::int64_t TieCount() const { return tieCount_; }

    // Calls f(i, j) for every tie, i < j, in dyad order.
    template <class F>
    void ForEachTie(F&& f) const {
        for (NodeId i = 1; i <= NodeCount(); ++i)
            for (NodeId j : neighbours_[i])
                if (j > i) f(i, j);
    }

    bool operator==(const Adjacency& other) const { return neighbours_ == other.neighbours_; }

    // Changes with every change of the ties and is shared only by copies of the same ties, over
    // all objects: a result computed from the ties stays valid while the stamp is the same.
    std::uint64_t Stamp() const { return stamp_.Value; }

    // An index of the ties for drawing one uniformly (the double toggle's partner), kept up to
    // date by every change once enabled; off by default, since it costs a hash update per toggle.
    void EnableTieIndex();
    bool TieIndexEnabled() const { return indexed_; }
    // Takes a present tie out of the neighbour lists for a computation on the network without
    // it; the tie index keeps its slot, so the tie comes back where it was. Put it back with
    // RestoreTie before any other change.
    bool HideTie(NodeId a, NodeId b);
    void RestoreTie(NodeId a, NodeId b);

    // The tie in slot s, 0 <= s < TieCount(): a uniform slot gives a uniform tie (i < j).
    std::pair<NodeId, NodeId> TieAt(std::int64_t slot) const { return tieList_[static_cast<std::size_t>(slot)]; }

private:
    static std::uint64_t Key(NodeId a, NodeId b) {
        return a < b ? (static_cast<std::uint64_t>(a) << 32) | static_cast<std::uint32_t>(b)
                     : (static_cast<std::uint64_t>(b) << 32) | static_cast<std::uint32_t>(a);
    }
    void IndexAdd(NodeId a, NodeId b);
    void IndexRemove(NodeId a, NodeId b);

    // A fresh value from one process-wide counter at creation and at every change; a copy keeps
    // the value, a moved-from object takes a fresh one.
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

    std::vector<std::vector<NodeId>> neighbours_{1};
    std::int64_t tieCount_ = 0;
    TieStamp stamp_;
    bool indexed_ = false;
    std::vector<std::pair<NodeId, NodeId>> tieList_;
    std::unordered_map<std::uint64_t, std::uint32_t> tieSlot_;
};

}  // namespace vellamy
