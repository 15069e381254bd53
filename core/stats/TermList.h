#pragma once
// The terms of a model by name, as the trace of every model term ("STerms.txt"), the
// pseudo-likelihood fit's columns and `mple --terms` name them: "edge", "star2", "3-path",
// "path4", "triangle", "poly4", "att1:mixed-dyad" ... (the size-3 path and poly always "3-path"
// and "triangle"), and the full count of each.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "stats/ModelTerms.h"

namespace vellamy {

class TStaticSocioNet;

struct TermId {
    enum class Kind : std::uint8_t { Edge, Star, Path, Poly, Attribute };
    Kind Family = Kind::Edge;
    std::int32_t Size = 0;  // stars from 2, paths and polys from 3
    std::int32_t Row = 0;   // attribute row from 1
    std::int32_t Term = 0;  // attribute term 1..10 (stats/AttributeTerms.h)
    friend bool operator==(const TermId&, const TermId&) = default;
};

std::string TermName(const TermId& term);
// The term a name stands for; nothing for a name that is no term (sizes from their first,
// attribute rows from 1, the ten attribute words).
std::optional<TermId> ParseTermName(std::string_view name);
// A comma-separated list of names, blanks around them ignored; an unknown or repeated name, or
// an empty list, is refused naming it.
std::vector<TermId> ParseTermList(std::string_view list);

// The term's parameter in the model; 0 for a term outside its sizes or rows.
double TermParameter(const ModelTerms& model, const TermId& term);
// The terms whose parameter is not 0, in the parameter file's order: edge, stars, paths,
// polys, then the ten terms of each attribute row.
std::vector<TermId> NonZeroTerms(const ModelTerms& model);

// The statistic of each term on the network, counted in full. Attribute rows must exist.
std::vector<std::int64_t> CountTerms(const TStaticSocioNet& net, std::span<const TermId> terms);

}  // namespace vellamy
