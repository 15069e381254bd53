#pragma once
// Walks over sorted neighbour lists: the common neighbours of two nodes by a merge, or by
// binary search of the shorter list in the longer when their lengths differ widely (a hub).
#include <algorithm>
#include <cstdint>
#include <span>

#include "net/Adjacency.h"

namespace vellamy {

// Calls f(t) for every t in both lists, ascending.
template <class F>
inline void ForEachCommon(std::span<const NodeId> a, std::span<const NodeId> b, F&& f) {
    if (a.size() > b.size()) std::swap(a, b);
    if (a.size() * 16 < b.size()) {
        auto from = b.begin();
        for (NodeId t : a) {
            from = std::lower_bound(from, b.end(), t);
            if (from == b.end()) return;
            if (*from == t) f(t);
        }
        return;
    }
    auto p = a.begin(), q = b.begin();
    while (p != a.end() && q != b.end()) {
        if (*p < *q)
            ++p;
        else if (*q < *p)
            ++q;
        else {
            f(*p);
            ++p;
            ++q;
        }
    }
}

inline std::int64_t CountCommon(std::span<const NodeId> a, std::span<const NodeId> b) {
    std::int64_t count = 0;
    ForEachCommon(a, b, [&count](NodeId) { ++count; });
    return count;
}

// Number of nodes of the list whose value is 1 (values 0 or 1).
inline std::int64_t CountOnes(std::span<const NodeId> list, const std::uint8_t* values) {
    std::int64_t ones = 0;
    for (NodeId t : list) ones += values[t];
    return ones;
}

}  // namespace vellamy
