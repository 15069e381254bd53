#pragma once
// Fetches the data of the next few double-toggle moves into the caches while the current one
// runs, on networks too large for them.
//
// A move's data hangs off chains of dependent loads: the drawn dyad's degrees and block start,
// then its block, then its neighbours' degrees and attributes; the partner tie's index entry
// before all of that. Each of those loads misses once the network outgrows the caches, and
// within one move they can only wait for each other. The moves ahead are known, though: the
// generator's next draws fix them as long as the first dyad drawn is empty, as it nearly always
// is. So a copy of the generator draws the coming moves, and each move climbs its chains one
// level per move ahead: by the time it runs, its data is in the caches.
//
// Only hints come out of this: a wrong guess (the first dyad a tie, a tie moved in the
// meantime) costs a miss, never a different result. The real generator is never touched.
#include <array>
#include <cstdint>

#include "net/Adjacency.h"
#include "random/Random.h"

namespace vellamy {

class TieMoveLookAhead {
public:
    // Called at the start of every move with the generator as the move finds it: checks that
    // the moves drawn ahead are still the coming ones (else draws them again) and takes each
    // one level further. False when this move was not foreseen, so nothing of it was fetched.
    // The network has at least two nodes.
    bool Advance(const Adjacency& ties, const std::uint8_t* firstRow, const RandomGenerator& rng);

private:
    // Moves ahead: one per level of the chains (node records and partner entry, blocks,
    // neighbours' data of the dyad, then of the partner), so each level has a move's time.
    static constexpr std::size_t kDepth = 4;
    struct Move {
        RandomGenerator Start;  // the generator at the start of the move
        NodeId I = 0, J = 0;    // its first dyad, taken as empty
        NodeId A = 0, B = 0;    // the partner tie, once its index entry is read
        std::int64_t Slot = 0;  // the partner tie's slot
    };
    // The coming moves, the next first: moves_[(next_ + d - 1) % kDepth] is d moves ahead.
    std::array<Move, kDepth> moves_;
    std::size_t next_ = 0;
    bool drawn_ = false;
    NodeId nodeCount_ = 0;  // of the network the moves were drawn for
    RandomGenerator draws_;  // the generator after the last move drawn

    // Draws the kDepth coming moves again from the generator's present state. Their early
    // levels are skipped, so their first moves wait for their data: rare, as a first dyad is
    // nearly always empty in the large networks this is for.
    void Restart(const Adjacency& ties, const RandomGenerator& rng);
    void Draw(Move& move, const Adjacency& ties);  // the move after the last one drawn
};

}  // namespace vellamy
