#pragma once
// The terms of a model by identity. A term is one TermId; its kind's entry in the table of
// TermList.cpp gives its name ("edge", "star2", "3-path", "path4", "triangle", "poly4",
// "att1:mixed-dyad" ..., the size-3 path and poly always "3-path" and "triangle"), its change
// after a step, its full count, and how the sampler's model weighs it. Every task reads terms
// through here: the trace of every model term ("STerms.txt"), the pseudo-likelihood fit's
// columns, `mple --terms`, the maximum-likelihood fit and its goodness of fit.
//
// A kind may take an argument (the `name:argument` form, an integer or a real) and may have a
// real value; today's kinds take none and count whole structures.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "stats/GeometricWeights.h"
#include "stats/ModelTerms.h"

namespace vellamy {

class ChangeKernel;
class SharedPartnerCache;
class TStaticSocioNet;

// A term's argument: none, an integer (a degree, a partner count) or a real (a decay).
using TermArgument = std::variant<std::monostate, std::int32_t, double>;

struct TermId {
    // After the parameter files' kinds, the terms by ergm's names (stats/SharedPartnerTerms.h,
    // DegreeTerms.h, AttributeMixTerms.h): gwesp:0.25, degree:2, isolates, nodematch:att1,
    // nodemix:att1:1-1 ...
    enum class Kind : std::uint8_t {
        Edge, Star, Path, Poly, Attribute,
        Gwesp, Gwdsp, Gwdegree, Altkstar, Degree, Isolates, Esp, Dsp, Nodematch, Nodefactor, Nodemix
    };
    Kind Family = Kind::Edge;
    std::int32_t Size = 0;  // stars from 2, paths and polys from 3
    std::int32_t Row = 0;   // attribute row from 1 (also of nodematch, nodefactor, nodemix)
    std::int32_t Term = 0;  // attribute term 1..10 (stats/AttributeTerms.h); nodemix 1: 1-1, 2: 0-1
    TermArgument Argument{};
    friend bool operator==(const TermId&, const TermId&) = default;
};

// A term's statistic or its change: a count, or for a kind whose values are real, a real (kept
// beside so that a count stays exact however large).
struct TermValue {
    std::int64_t Count = 0;
    double Real = 0;
    TermValue& operator+=(const TermValue& other) {
        Count += other.Count, Real += other.Real;
        return *this;
    }
    friend bool operator==(const TermValue&, const TermValue&) = default;
};

// Whether the term's values are reals (written in the default real form) rather than counts.
bool HasRealValue(const TermId& term);
// Whether the sampler weighs the term (simulate, fit and gof can take it); the terms by ergm's
// names are counted and fitted by pseudo-likelihood from networks, not yet sampled.
bool SamplerWeighs(const TermId& term);
// Whether the term is a column of the LogReg files (of some stop sizes).
bool IsLogRegColumn(const TermId& term);
// Whether the term's change is read off the network (AddTieChange) rather than the kernel: the
// terms by ergm's names, the pseudo-likelihood's columns from networks.
bool HasNetworkChange(const TermId& term);
// Whether AddTieChange of the term needs every dyad's shared partners (else the ties' serve).
bool NeedsDyadPartners(const TermId& term);
// The weights of a geometrically weighted term (gwesp, gwdsp, gwdegree, altkstar) on a network
// of `nodeCount` nodes; nothing for the other terms.
std::optional<GeometricWeights> TermWeights(const TermId& term, std::int64_t nodeCount);
// The change of adding {i, j}'s tie (the pseudo-likelihood's column), read off the network and
// its shared-partner counts (stats/SharedPartnerCache.h), with the term's TermWeights where it has
// them; only for HasNetworkChange terms. A whole number for the terms without real values.
double AddTieChange(const TermId& term, const TStaticSocioNet& net, const SharedPartnerCache& partners,
                    const GeometricWeights* weights, std::int32_t i, std::int32_t j);
// The change of toggling {i, j}, and of the tie move {a, b} -> {c, d}, of a HasNetworkChange term
// (what a sampler weighs), read off the network as AddTieChange is.
double NetworkToggleChange(const TermId& term, const TStaticSocioNet& net, const SharedPartnerCache& partners,
                           const GeometricWeights* weights, std::int32_t i, std::int32_t j);
double NetworkMoveChange(const TermId& term, const TStaticSocioNet& net, const SharedPartnerCache& partners,
                         const GeometricWeights* weights, std::int32_t a, std::int32_t b, std::int32_t c,
                         std::int32_t d);
// The value as a real: a fit's sample difference, a mean.
double AsReal(const TermId& term, const TermValue& value);
// The value as a file writes it: an integer, or the default real form.
std::string TermValueText(const TermId& term, const TermValue& value);

std::string TermName(const TermId& term);
// The term a name stands for; nothing for a name that is no term (sizes from their first,
// attribute rows from 1, the ten attribute words).
std::optional<TermId> ParseTermName(std::string_view name);
// A comma-separated list of names, blanks around them ignored; an unknown or repeated name, or
// an empty list, is refused naming it.
std::vector<TermId> ParseTermList(std::string_view list);
// The names of a list, in its order.
std::vector<std::string> TermNames(std::span<const TermId> terms);
// The names joined by commas: the --terms form of a list.
std::string TermListText(std::span<const TermId> terms);

// The term's parameter in the model; 0 for a term outside its sizes or rows.
double TermParameter(const ModelTerms& model, const TermId& term);
// The terms whose parameter is not 0, in the parameter file's order: edge, stars, paths,
// polys, then the ten terms of each attribute row.
std::vector<TermId> NonZeroTerms(const ModelTerms& model);

// Sets the term's parameter in a sampler's model and switches on what its step needs to compute
// the term's change (ModelTerms sized for the network first). Terms switched on at parameter 0
// weigh nothing: the chain is the chain of the other terms.
void SwitchOnTerm(ModelTerms& model, const TermId& term, double parameter);

// The term's change in the latest step of `kernel` (single toggle or tie/no-tie; with
// `doubleToggle` the tie move): signed, negative for a removed structure. `edgeChange` is the
// step's own +1 or -1 (0 for a tie move). The kernel computed it when the term was switched on.
TermValue TermChange(const TermId& term, const ChangeKernel& kernel, std::int64_t edgeChange, bool doubleToggle);

// The statistic of each term on the network, counted in full. Attribute rows must exist.
std::vector<TermValue> CountTerms(const TStaticSocioNet& net, std::span<const TermId> terms);

}  // namespace vellamy
