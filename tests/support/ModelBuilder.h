#pragma once
// A model on n nodes from its term lists: edge parameter, stars from size 2, paths and polys
// from size 3, each list giving consecutive sizes as a parameter file does.
#include <vector>

#include "net/ModelTerms.h"

namespace vellamy::testing {

inline TModelTerms StructuralModel(int n, double edge, const std::vector<double>& stars,
                                   const std::vector<double>& paths, const std::vector<double>& polys,
                                   int attributeCount = 0) {
    TModelTerms m;
    m.SizeFor(n, attributeCount);
    m.EdgeParam = edge;
    auto fill = [](std::vector<double>& params, std::vector<std::uint8_t>& on, int first, const std::vector<double>& v) {
        params.assign(first + v.size(), 0.0);
        for (std::size_t k = 0; k < v.size(); ++k) params[first + k] = v[k], on[first + k] = 1;
        return v.empty() ? 0 : static_cast<std::int32_t>(first + v.size() - 1);
    };
    m.MaxStar = fill(m.StarParams, m.StarOn, 2, stars);
    m.MaxPath = fill(m.PathParams, m.PathOn, 3, paths);
    m.MaxPoly = fill(m.PolyParams, m.PolyOn, 3, polys);
    return m;
}

}  // namespace vellamy::testing
