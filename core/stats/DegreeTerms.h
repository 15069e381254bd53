#pragma once
// The degree terms: degree:k (nodes of degree k), isolates (degree:0), ergm's gwdegree with a
// fixed decay, and the alternating k-star of the Australian programs (Snijders, Pattison,
// Robins and Handcock 2006), all functions of the degree histogram D_k.
//
//   gwdegree(alpha) = e^alpha sum_k (1 - (1 - e^-alpha)^k) D_k
//   altkstar(lambda) = sum_{k>=2} (-1)^k S_k / lambda^(k-2)        (S_k the k-stars)
//                    = lambda sum_k (k - w(k)) D_k,  w(k) = lambda (1 - (1 - 1/lambda)^k)
//                    = lambda (2 edges - gwdegree(ln lambda))
// since gwdegree(ln lambda) has exactly the weights w(k). A toggle moves two nodes' degrees by
// one: the changes read d_i and d_j alone.
#include <cstdint>
#include <vector>

#include "net/TStaticSocioNet.h"
#include "stats/GeometricWeights.h"

namespace vellamy {

// Both from D_k, k = 0..; `weights` from FromDecay for gwdegree, FromAlternatingWeight for
// altkstar.
double GwdegreeValue(const std::vector<std::int64_t>& degreeCounts, const GeometricWeights& weights);
double AltkstarValue(const std::vector<std::int64_t>& degreeCounts, const GeometricWeights& weights);

// The change of each term when {i, j} is toggled; signed, negative when the tie is there.
std::int64_t DegreeChange(const TStaticSocioNet& net, std::int32_t k, NodeId i, NodeId j);
inline std::int64_t IsolatesChange(const TStaticSocioNet& net, NodeId i, NodeId j) { return DegreeChange(net, 0, i, j); }
double GwdegreeChange(const TStaticSocioNet& net, const GeometricWeights& weights, NodeId i, NodeId j);
double AltkstarChange(const TStaticSocioNet& net, const GeometricWeights& weights, NodeId i, NodeId j);

// The change when the tie {a, b} moves to the empty dyad {c, d}.
std::int64_t DegreeMoveChange(const TStaticSocioNet& net, std::int32_t k, NodeId a, NodeId b, NodeId c, NodeId d);
double GwdegreeMoveChange(const TStaticSocioNet& net, const GeometricWeights& weights, NodeId a, NodeId b, NodeId c,
                          NodeId d);
double AltkstarMoveChange(const TStaticSocioNet& net, const GeometricWeights& weights, NodeId a, NodeId b, NodeId c,
                          NodeId d);

}  // namespace vellamy
