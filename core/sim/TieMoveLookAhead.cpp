#include "sim/TieMoveLookAhead.h"

#include <tuple>

#include "net/TStaticSocioNet.h"

namespace vellamy {
namespace {

// The degrees and first attribute row of v's neighbours. A short list is read whole, without a
// branch on its length (the entries past the degree are 0, a node of no data); a long one is
// left alone, as its own walk outlasts the misses.
void FetchNeighbourData(const Adjacency& ties, NodeId v, const std::uint8_t* firstRow) {
    const auto list = ties.Neighbours(v);
    if (list.size() > Adjacency::kReadAhead) return;
    const NodeId* degree = ties.Degrees();
    for (std::size_t k = 0; k < Adjacency::kReadAhead; ++k) {
        const auto s = static_cast<std::uint32_t>(list.data()[k]);
        __builtin_prefetch(degree + s);
        if (firstRow) __builtin_prefetch(firstRow + s);
    }
}

}  // namespace

bool TieMoveLookAhead::Advance(const Adjacency& ties, const std::uint8_t* firstRow, const RandomGenerator& rng) {
    // A network of another size makes every node drawn for it suspect.
    const bool foreseen = drawn_ && nodeCount_ == ties.NodeCount() && moves_[next_].Start == rng;
    if (!foreseen) Restart(ties, rng);
    // The move about to run leaves the window and the one kDepth moves ahead takes its place;
    // then every move ahead climbs one level, the nearest to the top.
    Draw(moves_[next_], ties);
    next_ = (next_ + 1) % kDepth;
    auto ahead = [this](std::size_t d) -> Move& { return moves_[(next_ + d - 1) % kDepth]; };

    Move& records = ahead(4);
    ties.PrefetchNode(records.I);
    ties.PrefetchNode(records.J);
    ties.PrefetchTie(records.Slot);

    Move& blocks = ahead(3);
    if (ties.TieIndexEnabled() && blocks.Slot < ties.TieCount()) {
        std::tie(blocks.A, blocks.B) = ties.TieAt(blocks.Slot);
        ties.PrefetchNode(blocks.A);
        ties.PrefetchNode(blocks.B);
    }
    ties.Prefetch(blocks.I);
    ties.Prefetch(blocks.J);

    const Move& lists = ahead(2);
    ties.Prefetch(lists.A);
    ties.Prefetch(lists.B);
    FetchNeighbourData(ties, lists.I, firstRow);
    FetchNeighbourData(ties, lists.J, firstRow);

    const Move& next = ahead(1);
    FetchNeighbourData(ties, next.A, firstRow);
    FetchNeighbourData(ties, next.B, firstRow);
    return foreseen;
}

void TieMoveLookAhead::Restart(const Adjacency& ties, const RandomGenerator& rng) {
    draws_ = rng;
    drawn_ = true;
    nodeCount_ = ties.NodeCount();
    next_ = 0;
    for (Move& move : moves_) Draw(move, ties);
}

// The draws of a move whose first dyad is empty, in the step's order: the dyad, the partner
// tie's slot, the acceptance draw.
void TieMoveLookAhead::Draw(Move& move, const Adjacency& ties) {
    move.Start = draws_;
    std::tie(move.I, move.J) = TStaticSocioNet::RandomDyad(draws_, ties.NodeCount());
    move.A = move.B = 0;  // node 0 has no ties: harmless to fetch until the partner is read
    const auto tieCount = static_cast<std::uint64_t>(ties.TieCount());
    move.Slot = tieCount > 0 ? static_cast<std::int64_t>(draws_.UniformInt(tieCount)) : 0;
    draws_.UniformReal();
}

}  // namespace vellamy
