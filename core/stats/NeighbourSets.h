#pragma once
// Walks over sorted neighbour lists for the change statistics: the tie test and the common
// neighbours of two nodes. The lists of a sparse network are short, so the merges run without
// data-dependent branches (a mispredicted branch costs more than a whole short merge); a
// hub's long list is searched by bisection instead.
#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "net/Adjacency.h"

namespace vellamy {

inline constexpr std::size_t kShortList = 32;
// Up to this many pairs two lists are intersected by comparing every pair.
inline constexpr std::size_t kAllPairs = 256;

// Whether v is in the sorted list.
inline bool Contains(std::span<const NodeId> list, NodeId v) {
    if (list.size() <= kShortList) {
        bool found = false;
        for (NodeId u : list) found |= u == v;
        return found;
    }
    return std::binary_search(list.begin(), list.end(), v);
}

// tie(a, b), searching the shorter list.
inline bool TieOf(const Adjacency& ties, NodeId a, NodeId b) {
    auto la = ties.Neighbours(a), lb = ties.Neighbours(b);
    return la.size() <= lb.size() ? Contains(la, b) : Contains(lb, a);
}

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

struct CommonCount {
    std::int64_t All = 0;
    std::int64_t Ones = 0;  // of those with value 1
};

// The number of common neighbours and of those with value 1 (values 0 or 1; null: no values).
inline CommonCount CountCommon(std::span<const NodeId> a, std::span<const NodeId> b,
                               const std::uint8_t* values = nullptr) {
    CommonCount count;
    if (a.size() > b.size()) std::swap(a, b);
    if (a.size() * 16 < b.size()) {
        ForEachCommon(a, b, [&](NodeId t) {
            ++count.All;
            if (values) count.Ones += values[t];
        });
        return count;
    }
    std::int64_t all = 0, ones = 0;
    if (a.size() * b.size() <= kAllPairs) {
        // Every pair compared: no chain of dependent loads as in a merge.
        for (NodeId u : a) {
            std::int32_t in = 0;
            for (NodeId v : b) in |= u == v;
            all += in;
            if (values) ones += in & values[u];
        }
        count.All = all;
        count.Ones = ones;
        return count;
    }
    const NodeId *p = a.data(), *pe = p + a.size(), *q = b.data(), *qe = q + b.size();
    if (values) {
        while (p != pe && q != qe) {
            const NodeId u = *p, v = *q;
            const bool same = u == v;
            all += same;
            ones += same & values[u];
            p += u <= v;
            q += v <= u;
        }
    } else {
        while (p != pe && q != qe) {
            const NodeId u = *p, v = *q;
            all += u == v;
            p += u <= v;
            q += v <= u;
        }
    }
    count.All = all;
    count.Ones = ones;
    return count;
}

// The common neighbours into `common`, ascending.
inline void CollectCommon(std::span<const NodeId> a, std::span<const NodeId> b, std::vector<NodeId>& common) {
    if (a.size() > b.size()) std::swap(a, b);
    if (a.size() * 16 < b.size()) {
        common.clear();
        ForEachCommon(a, b, [&common](NodeId t) { common.push_back(t); });
        return;
    }
    common.resize(a.size() + 1);
    NodeId* out = common.data();
    std::size_t found = 0;
    if (a.size() * b.size() <= kAllPairs) {
        // Every pair compared: independent compares the compiler vectorises, no chain of loads.
        for (NodeId u : a) {
            bool in = false;
            for (NodeId v : b) in |= u == v;
            out[found] = u;
            found += in;
        }
        common.resize(found);
        return;
    }
    const NodeId *p = a.data(), *pe = p + a.size(), *q = b.data(), *qe = q + b.size();
    while (p != pe && q != qe) {
        const NodeId u = *p, v = *q;
        out[found] = u;
        found += u == v;
        p += u <= v;
        q += v <= u;
    }
    common.resize(found);
}

// Number of nodes of the list whose value is 1 (values 0 or 1).
inline std::int64_t CountOnes(std::span<const NodeId> list, const std::uint8_t* values) {
    std::int64_t ones = 0;
    for (NodeId t : list) ones += values[t];
    return ones;
}

}  // namespace vellamy
