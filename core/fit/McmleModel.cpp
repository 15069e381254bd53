#include "fit/McmleModel.h"

#include <algorithm>

#include "fit/SelectedColumns.h"
#include "io/Errors.h"
#include "stats/AttributeTerms.h"

namespace vellamy {

McmleModel::McmleModel(const LogRegStops& stops, std::int32_t attributeCount,
                       const std::optional<std::vector<std::string>>& columns)
    : stops_(stops), layout_(stops, attributeCount) {
    stops_.NestedStar = 0;  // always 0 in the model: no parameter of its own
    const std::vector<std::string> all = layout_.CountColumnNames();
    names_.push_back("edge");
    slot_.assign(all.size() + 1, -1);
    slot_[0] = 0;
    if (!columns) {
        for (std::size_t c = 0; c < all.size(); ++c) slot_[c + 1] = static_cast<std::int32_t>(c + 1);
        names_.insert(names_.end(), all.begin(), all.end());
        return;
    }
    const std::vector<std::size_t> picked = PickColumns(all, *columns, "");
    for (std::size_t k = 0; k < picked.size(); ++k) {
        slot_[picked[k] + 1] = static_cast<std::int32_t>(k + 1);
        names_.push_back(all[picked[k]]);
    }
}

ModelTerms McmleModel::Terms(const std::vector<double>& theta, std::int32_t nodeCount) const {
    ModelTerms m;
    m.SizeFor(nodeCount, layout_.AttributeCount);
    const auto n1 = static_cast<std::size_t>(nodeCount) + 1;
    m.StarParams.assign(n1, 0.0);
    m.PathParams.assign(n1, 0.0);
    m.PolyParams.assign(n1, 0.0);
    m.NestedStarParams.assign(n1, 0.0);
    VELLAMY_CHECK(theta.size() == names_.size(), "a parameter vector of another model");
    // Every column's parameter, 0 for those not chosen.
    std::vector<double> full(slot_.size(), 0.0);
    for (std::size_t c = 0; c < slot_.size(); ++c)
        if (slot_[c] >= 0) full[c] = theta[static_cast<std::size_t>(slot_[c])];
    const double* t = full.data();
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
    const std::int32_t* slot = slot_.data();
    const auto put = [&](std::int64_t value) {
        if (*slot >= 0) out[*slot] = value;
        ++slot;
    };
    put(edgeChange);
    const std::int32_t lastStar = kernel.LastStar(stops_.Star);
    for (std::int32_t k = 2; k <= stops_.Star; ++k) put(k <= lastStar ? kernel.StarChange[k] : 0);
    if (layout_.ThreePath) put(kernel.PathChange[3]);
    if (layout_.Triangle) put(kernel.PolyChange[3]);
    if (layout_.Recount) {
        for (std::int32_t k = 3; k <= stops_.Path; ++k) put(kernel.PathChange[k]);
        for (std::int32_t k = 3; k <= stops_.Poly; ++k) put(kernel.PolyChange[k]);
    }
    for (std::int32_t r = 1; r <= layout_.AttributeCount; ++r)
        for (std::int64_t value : AttributeTermChanges(kernel, r)) put(value);
}

std::vector<std::int64_t> McmleModel::Count(const TStaticSocioNet& net) const {
    TStaticSocioNet growing;
    growing.SizeFor(net.NodeCount, net.AttributeCount);
    growing.Attributes = net.Attributes;
    LogRegDyadRow row(stops_, growing);
    std::vector<std::int64_t> full(slot_.size(), 0);
    net.Adjacency.ForEachTie([&](NodeId i, NodeId j) {
        row.Compute(growing, i, j);
        full[0] += 1;
        for (std::size_t c = 0; c < row.Counts().size(); ++c) full[c + 1] += row.Counts()[c];
        growing.Adjacency.AddTie(i, j);
    });
    std::vector<std::int64_t> counts(static_cast<std::size_t>(Size()), 0);
    for (std::size_t c = 0; c < slot_.size(); ++c)
        if (slot_[c] >= 0) counts[static_cast<std::size_t>(slot_[c])] = full[c];
    return counts;
}

}  // namespace vellamy
