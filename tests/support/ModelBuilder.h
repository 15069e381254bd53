#pragma once
// A model on n nodes from its term lists: edge parameter, stars from size 2, paths and polys
// from size 3, each list giving consecutive sizes as a parameter file does.
#include <vector>

#include "net/TStaticSocioNet.h"
#include "stats/ModelTerms.h"

namespace vellamy::testing {

inline ModelTerms StructuralModel(int n, double edge, const std::vector<double>& stars,
                                   const std::vector<double>& paths, const std::vector<double>& polys,
                                   int attributeCount = 0) {
    ModelTerms m;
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

// The edge and triangle model the fit and goodness-of-fit tests draw their networks from.
inline ModelTerms EdgeTriangle(std::int32_t n, double edge, double triangle) {
    ModelTerms terms;
    terms.SizeFor(n, 0);
    terms.EdgeParam = edge;
    terms.MaxPoly = 3;
    terms.PolyParams.assign(4, 0.0);
    terms.PolyParams[3] = triangle, terms.PolyOn[3] = 1;
    return terms;
}

// A network without ties on n nodes for `model`, its first attribute row from `attribute`
// (values of nodes 1..n) when the model has one.
inline TStaticSocioNet EmptyNetFor(int n, const ModelTerms& model, const std::vector<int>& attribute = {}) {
    TStaticSocioNet net;
    net.SizeFor(n, model.AttributeCount);
    for (std::size_t v = 0; v < attribute.size() && model.AttributeCount > 0; ++v)
        net.Attributes[1][v + 1] = static_cast<std::uint8_t>(attribute[v]);
    return net;
}

}  // namespace vellamy::testing
