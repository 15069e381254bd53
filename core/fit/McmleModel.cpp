#include "fit/McmleModel.h"

#include <algorithm>

#include "stats/AttributeTerms.h"

namespace vellamy {

McmleModel::McmleModel(const LogRegStops& stops, std::int32_t attributeCount)
    : stops_(stops), layout_(stops, attributeCount) {
    stops_.NestedStar = 0;  // always 0 in the model: no parameter of its own
    names_.push_back("edge");
    for (const auto& name : layout_.CountColumnNames()) names_.push_back(name);
}

ModelTerms McmleModel::Terms(const std::vector<double>& theta, std::int32_t nodeCount) const {
    ModelTerms m;
    m.SizeFor(nodeCount, layout_.AttributeCount);
    const auto n1 = static_cast<std::size_t>(nodeCount) + 1;
    m.StarParams.assign(n1, 0.0);
    m.PathParams.assign(n1, 0.0);
    m.PolyParams.assign(n1, 0.0);
    m.NestedStarParams.assign(n1, 0.0);
    const double* t = theta.data();
    m.EdgeParam = *t++;
    m.MaxStar = std::min(stops_.Star, nodeCount);
    for (std::int32_t k = 2; k <= m.MaxStar; ++k) m.StarOn[k] = 1, m.StarParams[k] = *t++;
    for (std::int32_t k = m.MaxStar + 1; k <= stops_.Star; ++k) ++t;
    if (layout_.ThreePath) m.MaxPath = 3, m.PathOn[3] = 1, m.PathParams[3] = *t++;
    if (layout_.Triangle) m.MaxPoly = 3, m.PolyOn[3] = 1, m.PolyParams[3] = *t++;
    if (layout_.Recount) {
        m.MaxPath = stops_.Path, m.MaxPoly = stops_.Poly;
        for (std::int32_t k = 3; k <= stops_.Path; ++k) m.PathOn[k] = 1, m.PathParams[k] = *t++;
        for (std::int32_t k = 3; k <= stops_.Poly; ++k) m.PolyOn[k] = 1, m.PolyParams[k] = *t++;
    }
    if (layout_.AttributeCount > 0) {
        // The kernel finds an attribute row's two-star classes only with a star size in the
        // model, and its triangle classes only with a poly size; sizes 1 and 2 have no term.
        m.MaxStar = std::max(m.MaxStar, 1);
        m.MaxPoly = std::max(m.MaxPoly, 2);
    }
    for (std::int32_t r = 1; r <= layout_.AttributeCount; ++r)
        for (const AttributeTerm& term : kAttributeTerms) {
            const double value = *t++;
            switch (term.Kind) {
                case AttributeTerm::Family::Dyad: m.AttrDyadParams[r][term.Position] = value; break;
                case AttributeTerm::Family::TwoStar: m.AttrTwoStarParams[r][term.Position] = value; break;
                case AttributeTerm::Family::Triangle: m.AttrTriangleParams[r][term.Position] = value; break;
            }
        }
    return m;
}

void McmleModel::Changes(const ChangeKernel& kernel, std::int64_t edgeChange, std::int64_t* out) const {
    *out++ = edgeChange;
    const std::int32_t lastStar = kernel.LastStar(stops_.Star);
    for (std::int32_t k = 2; k <= stops_.Star; ++k) *out++ = k <= lastStar ? kernel.StarChange[k] : 0;
    if (layout_.ThreePath) *out++ = kernel.PathChange[3];
    if (layout_.Triangle) *out++ = kernel.PolyChange[3];
    if (layout_.Recount) {
        for (std::int32_t k = 3; k <= stops_.Path; ++k) *out++ = kernel.PathChange[k];
        for (std::int32_t k = 3; k <= stops_.Poly; ++k) *out++ = kernel.PolyChange[k];
    }
    for (std::int32_t r = 1; r <= layout_.AttributeCount; ++r)
        for (std::int64_t value : AttributeTermChanges(kernel, r)) *out++ = value;
}

std::vector<std::int64_t> McmleModel::Count(const TStaticSocioNet& net) const {
    TStaticSocioNet growing;
    growing.SizeFor(net.NodeCount, net.AttributeCount);
    growing.Attributes = net.Attributes;
    LogRegDyadRow row(stops_, growing);
    std::vector<std::int64_t> counts(static_cast<std::size_t>(Size()), 0);
    net.Adjacency.ForEachTie([&](NodeId i, NodeId j) {
        row.Compute(growing, i, j);
        counts[0] += 1;
        for (std::size_t c = 0; c < row.Counts().size(); ++c) counts[c + 1] += row.Counts()[c];
        growing.Adjacency.AddTie(i, j);
    });
    return counts;
}

}  // namespace vellamy
