/*
 * Turns term names into TermIds and back, and gives each term its model parameter, its change in a
 * sampler step and its value in a whole network. Each kind of term is one row of kTermKinds, a
 * table of function pointers; the public functions find the row with KindOf and call through it.
 * The edge, structural and attribute kinds are weighed by the sampler and read their changes off a
 * step's ChangeKernel. The ergm-named kinds are only counted from networks and take their changes
 * from the network itself. CountTerms builds one CountedNetwork per term list: the structural
 * counts are made once up front, and the degree, shared-partner and attribute counts are made on
 * first use and shared by the terms that read them.
 */
#include "stats/TermList.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "io/Errors.h"
#include "io/NumberFormat.h"
#include "net/TStaticSocioNet.h"
#include "stats/AttributeClasses.h"
#include "stats/AttributeMixTerms.h"
#include "stats/AttributeTerms.h"
#include "stats/ChangeKernel.h"
#include "stats/DegreeTerms.h"
#include "stats/FullCount.h"
#include "stats/GeometricWeights.h"
#include "stats/MyMath.h"
#include "stats/SharedPartnerTerms.h"

namespace vellamy {
namespace {

// A term's words, blanks as hyphens: "mixed dyad" is "mixed-dyad".
std::string Word(const char* name) {
    std::string word(name);
    std::replace(word.begin(), word.end(), ' ', '-');
    return word;
}

// Reads the whole text as a decimal int32 whose first character is not '0'. "12" is 12, while "",
// "0", "012", "12a", "+12" and a number too large for int32 give nullopt. The empty test only runs
// after from_chars has already failed on empty text, so text[0] is not reached then.
std::optional<std::int32_t> Number(std::string_view text) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || text.empty() || text[0] == '0') return std::nullopt;
    return value;
}

// Drops spaces and tabs at the two ends only. "  star2\t" becomes "star2", while an inner blank
// stays and the name then matches no term.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Class counts of the whole network for attribute row r: the dyads of its ties, the two-stars
// by centre (pairs of its neighbours by their values), the triangles by their 1s.
std::array<std::int64_t, kAttributeTermCount> CountAttributeRow(const TStaticSocioNet& net, std::int32_t r) {
    // The sums treat each attribute value as 0 or 1: a centre's neighbour values add up to its
    // count of 1s, and a triangle's class is indexed by the number of its 1s, 0 to 3.
    const auto& x = net.Attributes[static_cast<std::size_t>(r)];
    const Adjacency& ties = net.Adjacency;
    std::array<std::int64_t, 3> dyad{};
    std::array<std::int64_t, 8> twoStar{};
    std::array<std::int64_t, 4> triangle{};
    for (NodeId c = 1; c <= net.NodeCount; ++c) {
        std::int64_t ones = 0;
        for (NodeId v : ties.Neighbours(c)) ones += x[v];
        const std::int64_t zeros = ties.Degree(c) - ones;
        // A centre's neighbour pairs split into three classes. E.g. degree 4 with 3 ones gives
        // C(3,2)=3 pairs of 1s, C(1,2)=0 pairs of 0s and 3*1=3 mixed pairs, 6 = C(4,2) in all.
        twoStar[kTwoStarClass[x[c]][1][1]] += Binomial(static_cast<std::int32_t>(ones), 2);
        twoStar[kTwoStarClass[x[c]][0][0]] += Binomial(static_cast<std::int32_t>(zeros), 2);
        twoStar[kTwoStarClass[x[c]][0][1]] += ones * zeros;
    }
    // Walks each tie once, counting its dyad class and the triangles it closes.
    ties.ForEachTie([&](NodeId i, NodeId j) {
        ++dyad[kDyadClass[x[i]][x[j]]];
        // Each triangle once, from its tie of the two lowest nodes: common neighbours above j.
        const auto a = ties.Neighbours(i), b = ties.Neighbours(j);
        // Neighbour lists are taken as sorted ascending: upper_bound skips the neighbours up to j,
        // and the merge advances whichever side is smaller. E.g. tie {1,2}, neighbours of 1
        // {2,3,5}, of 2 {1,3,4,5}: above 2 these are {3,5} and {3,4,5}, so triangles {1,2,3} and
        // {1,2,5} are counted here.
        auto p = std::upper_bound(a.begin(), a.end(), j), q = std::upper_bound(b.begin(), b.end(), j);
        while (p != a.end() && q != b.end()) {
            if (*p < *q) {
                ++p;
            } else if (*q < *p) {
                ++q;
            } else {
                ++triangle[kTriangleClass[x[i] + x[j] + x[*p]]];
                ++p, ++q;
            }
        }
    });
    return AttributeTermValues(dyad, twoStar, triangle);
}


// A network counted once for every term of a list: the structural counts up to the largest
// sizes asked, and each attribute row's ten values when first asked for.
class CountedNetwork {
public:
    // Each family's stop is the largest size of that family in the list, 0 where none is asked.
    // CountStatistics then counts up to those sizes once for all terms. E.g. star2, star4 and
    // triangle give stops 4, 0 and 3.
    CountedNetwork(const TStaticSocioNet& net, std::span<const TermId> terms) : net_(net) {
        StopSizes stops;
        for (const TermId& term : terms) {
            if (term.Family == TermId::Kind::Star) stops.Star = std::max(stops.Star, term.Size);
            if (term.Family == TermId::Kind::Path) stops.Path = std::max(stops.Path, term.Size);
            if (term.Family == TermId::Kind::Poly) stops.Poly = std::max(stops.Poly, term.Size);
        }
        counts_ = CountStatistics(net, stops);
        // One slot per attribute row plus slot 0, so rows index directly from 1. Every slot starts
        // empty and is filled on first ask.
        rows_.resize(static_cast<std::size_t>(net.AttributeCount) + 1);
        mixes_.resize(static_cast<std::size_t>(net.AttributeCount) + 1);
    }
    const NetworkCounts& Counts() const { return counts_; }
    const TStaticSocioNet& Net() const { return net_; }
    // The degree and shared-partner counts are made on first call and kept, so later terms of the
    // same list reuse them. The returned references last as long as this object.
    const std::vector<std::int64_t>& Degrees() {
        if (!degrees_) degrees_ = CountDegrees(net_);
        return *degrees_;
    }
    const SharedPartnerHistograms& SharedPartners() {
        if (!partners_) partners_ = CountSharedPartners(net_);
        return *partners_;
    }
    // The first ask for a row counts all four of its mixes at once; later asks, for any mix of
    // that row, read the stored array. A row outside 1..AttributeCount fails the check before any
    // index is taken.
    std::int64_t MixValue(std::int32_t row, AttributeMix mix) {
        VELLAMY_CHECK(row >= 1 && row <= net_.AttributeCount, "an attribute term of a row the network lacks");
        auto& values = mixes_[static_cast<std::size_t>(row)];
        if (!values) values = CountAttributeMix(net_, row);
        return (*values)[static_cast<std::size_t>(mix)];
    }
    // Term is 1-based, hence term - 1 into the row's values.
    std::int64_t AttributeValue(std::int32_t row, std::int32_t term) {
        VELLAMY_CHECK(row >= 1 && row <= net_.AttributeCount, "an attribute term of a row the network lacks");
        auto& values = rows_[static_cast<std::size_t>(row)];
        if (!values) values = CountAttributeRow(net_, row);
        return (*values)[static_cast<std::size_t>(term - 1)];
    }

private:
    // Held by reference: the network must outlive this object.
    const TStaticSocioNet& net_;
    NetworkCounts counts_;
    std::vector<std::optional<std::array<std::int64_t, kAttributeTermCount>>> rows_;
    std::optional<std::vector<std::int64_t>> degrees_;
    std::optional<SharedPartnerHistograms> partners_;
    std::vector<std::optional<std::array<std::int64_t, 4>>> mixes_;
};

// A size outside the counted vector reads as 0 rather than indexing past it, e.g. size 6 against
// counts kept to size 4.
std::int64_t AtSize(const std::vector<std::int64_t>& values, std::int32_t size) {
    return size >= 0 && static_cast<std::size_t>(size) < values.size() ? values[static_cast<std::size_t>(size)] : 0;
}

// A size above the family's max or beyond the list has parameter 0, which makes NonZeroTerms leave
// it out.
double ParamAt(const std::vector<double>& params, std::int32_t max, std::int32_t k) {
    return k <= max && static_cast<std::size_t>(k) < params.size() ? params[static_cast<std::size_t>(k)] : 0.0;
}

// Sets one size's parameter and its on flag and raises the family's max, which is not lowered
// here. The on list's length bounds the sizes: with 5 entries, size 4 is set and size 5 is
// dropped. The parameter list is first padded with zeros to that length so the index is in range.
void SwitchOnSize(std::vector<double>& params, std::vector<std::uint8_t>& on, std::int32_t& max, std::int32_t size,
                  double parameter) {
    // A structure larger than the network never forms: nothing to weigh.
    if (size < 0 || static_cast<std::size_t>(size) >= on.size()) return;
    if (params.size() < on.size()) params.resize(on.size(), 0.0);
    params[static_cast<std::size_t>(size)] = parameter;
    on[static_cast<std::size_t>(size)] = 1;
    max = std::max(max, size);
}

// None: the name is the whole term. Integer and Real: the argument after "Prefix:" is read by
// from_chars as an int32 or a double.
enum class ArgumentForm : std::uint8_t { None, Integer, Real };

// One entry per kind of term. A kind with an argument is named "Prefix:argument" (its Name and
// Parse are then null: the argument's form says how it is written and read).
struct TermKind {
    TermId::Kind Kind;
    // Whether the value sits in TermValue's Real field rather than its Count. AsReal and
    // TermValueText choose by it, and the network changes of such kinds require weights.
    bool RealValue;
    ArgumentForm Argument;
    std::string_view Prefix;
    std::string (*Name)(const TermId&);
    std::optional<TermId> (*Parse)(std::string_view name);
    // Parameter reads the term's weight from a model and SwitchOn writes it. Change gives the
    // term's change in a step from the kernel, and Count gives its value in a whole network. The
    // network-counted kinds fill the first three with NoParameter, NotSampled and NotInKernel.
    double (*Parameter)(const ModelTerms&, const TermId&);
    void (*SwitchOn)(ModelTerms&, const TermId&, double);
    TermValue (*Change)(const TermId&, const ChangeKernel&, std::int64_t edgeChange, bool doubleToggle);
    TermValue (*Count)(const TermId&, CountedNetwork&);
    // Whether a parsed argument lies in the kind's range; null: any.
    bool (*Valid)(const TermId&) = nullptr;
    // The changes of toggling a dyad and of a tie move, read off the network, its shared-partner
    // counts and the term's weights (the terms counted from networks; null for the kernel's terms).
    double (*ToggleChange)(const TermId&, const TStaticSocioNet&, const SharedPartnerCache&, const GeometricWeights*,
                           NodeId, NodeId) = nullptr;
    double (*MoveChange)(const TermId&, const TStaticSocioNet&, const SharedPartnerCache&, const GeometricWeights*,
                         NodeId, NodeId, NodeId, NodeId) = nullptr;
};

// The size after a family's prefix: "star3" is 3; path3 and poly3 are refused (the size-3
// terms are "3-path" and "triangle" only, to keep one name).
std::optional<TermId> SizedTerm(std::string_view name, std::string_view prefix, TermId::Kind kind, std::int32_t first) {
    // The rest of the name must be a number by Number's rule, so "star02" and "star2x" are
    // refused. It must also be at least first, so "star1" with first 2 gives nullopt.
    if (!name.starts_with(prefix)) return std::nullopt;
    const auto size = Number(name.substr(prefix.size()));
    if (!size || *size < first) return std::nullopt;
    return TermId{kind, *size};
}

// doubleToggle picks the kernel's Double vectors. Any kind other than Star and Path falls to Poly,
// and only the three structural rows call this.
const std::vector<std::int64_t>& StructuralChanges(const ChangeKernel& k, TermId::Kind kind, bool doubleToggle) {
    switch (kind) {
        case TermId::Kind::Star: return doubleToggle ? k.StarChangeDouble : k.StarChange;
        case TermId::Kind::Path: return doubleToggle ? k.PathChangeDouble : k.PathChange;
        default: return doubleToggle ? k.PolyChangeDouble : k.PolyChange;
    }
}

// The edge change is unused here; a size beyond the kernel's vector gives 0 through AtSize.
TermValue StructuralChange(const TermId& term, const ChangeKernel& kernel, std::int64_t, bool doubleToggle) {
    return {AtSize(StructuralChanges(kernel, term.Family, doubleToggle), term.Size)};
}


// The terms by ergm's names are counted and fitted from networks; the sampler's steps do not
// compute their changes, so no sampler switches them on and no step's kernel holds them.
double NoParameter(const ModelTerms&, const TermId&) { return 0; }
void NotSampled(ModelTerms&, const TermId& term, double) {
    VELLAMY_CHECK(false, "the sampler was asked to weigh " + TermName(term));
}
TermValue NotInKernel(const TermId& term, const ChangeKernel&, std::int64_t, bool) {
    VELLAMY_CHECK(false, "a step's change of " + TermName(term));
    return {};
}

// A term whose argument is not a double reads 0.0, and one whose argument is not an int32 reads
// -1, so callers get a plain number either way.
double RealArgument(const TermId& term) {
    const auto* value = std::get_if<double>(&term.Argument);
    return value ? *value : 0.0;
}
std::int32_t IntegerArgument(const TermId& term) {
    const auto* value = std::get_if<std::int32_t>(&term.Argument);
    return value ? *value : -1;
}
bool DecayValid(const TermId& term) { return GeometricDecayInRange(RealArgument(term)); }
bool LambdaValid(const TermId& term) { return AlternatingWeightInRange(RealArgument(term)); }
bool CountValid(const TermId& term) { return PartnerCountInRange(IntegerArgument(term)); }

// Count stays 0; the real-valued kinds carry their value in Real.
TermValue RealValue(double value) { return TermValue{0, value}; }
std::int64_t HistogramAt(const std::vector<std::int64_t>& histogram, std::int32_t k) {
    return SharedPartnerHistograms::At(histogram, k);
}

// "nodematch:att1", "nodefactor:att1": the row after "att".
std::optional<TermId> RowTerm(std::string_view name, std::string_view prefix, TermId::Kind kind) {
    if (!name.starts_with(prefix)) return std::nullopt;
    const auto row = Number(name.substr(prefix.size()));
    if (!row) return std::nullopt;
    TermId term{kind};
    term.Row = *row;
    return term;
}
// Indexed by a nodemix term's Term, 1 or 2; slot 0 only aligns the index.
constexpr const char* kNodemixCells[] = {"", "1-1", "0-1"};

// A toggle's change as the change of adding the tie: negated where the tie is there.
double Added(const TStaticSocioNet& net, NodeId i, NodeId j, double toggleChange) {
    return net.Adjacency.Tie(i, j) ? -toggleChange : toggleChange;
}
// Nodemix Term 1 is the 1-1 cell and any other is 0-1, matching kNodemixCells.
AttributeMix MixOf(const TermId& t) {
    switch (t.Family) {
        case TermId::Kind::Nodematch: return AttributeMix::Match;
        case TermId::Kind::Nodefactor: return AttributeMix::Factor;
        default: return t.Term == 1 ? AttributeMix::BothOnes : AttributeMix::Mixed;
    }
}
// The changes of the terms read off the network: of toggling {i, j}, and of the tie move
// {a, b} -> {c, d}.
double MixToggleChange(const TermId& t, const TStaticSocioNet& net, const SharedPartnerCache&, const GeometricWeights*,
                       NodeId i, NodeId j) {
    return static_cast<double>(AttributeMixChange(net, MixOf(t), t.Row, i, j));
}
double MixMoveChange(const TermId& t, const TStaticSocioNet& net, const SharedPartnerCache&, const GeometricWeights*,
                     NodeId a, NodeId b, NodeId c, NodeId d) {
    return static_cast<double>(AttributeMixMoveChange(net, MixOf(t), t.Row, a, b, c, d));
}
// Isolates is the degree-0 count, so it shares the degree changes with degree 0; degree uses its
// integer argument.
std::int32_t DegreeOf(const TermId& t) { return t.Family == TermId::Kind::Isolates ? 0 : IntegerArgument(t); }
double DegreeToggleChange(const TermId& t, const TStaticSocioNet& net, const SharedPartnerCache&,
                          const GeometricWeights*, NodeId i, NodeId j) {
    return static_cast<double>(DegreeChange(net, DegreeOf(t), i, j));
}
double DegreeMoveChangeOf(const TermId& t, const TStaticSocioNet& net, const SharedPartnerCache&,
                          const GeometricWeights*, NodeId a, NodeId b, NodeId c, NodeId d) {
    return static_cast<double>(DegreeMoveChange(net, DegreeOf(t), a, b, c, d));
}
double EspToggleChange(const TermId& t, const TStaticSocioNet& net, const SharedPartnerCache& partners,
                       const GeometricWeights*, NodeId i, NodeId j) {
    return static_cast<double>(EspChange(net, partners, IntegerArgument(t), i, j));
}
double EspMoveChangeOf(const TermId& t, const TStaticSocioNet& net, const SharedPartnerCache& partners,
                       const GeometricWeights*, NodeId a, NodeId b, NodeId c, NodeId d) {
    return static_cast<double>(EspMoveChange(net, partners, IntegerArgument(t), a, b, c, d));
}
double DspToggleChange(const TermId& t, const TStaticSocioNet& net, const SharedPartnerCache& partners,
                       const GeometricWeights*, NodeId i, NodeId j) {
    return static_cast<double>(DspChange(net, partners, IntegerArgument(t), i, j));
}
double DspMoveChangeOf(const TermId& t, const TStaticSocioNet& net, const SharedPartnerCache& partners,
                       const GeometricWeights*, NodeId a, NodeId b, NodeId c, NodeId d) {
    return static_cast<double>(DspMoveChange(net, partners, IntegerArgument(t), a, b, c, d));
}
// The weights pointer is read without a test. NetworkToggleChange and NetworkMoveChange refuse
// null weights for these real-valued kinds before calling here.
double GwespToggleChange(const TermId&, const TStaticSocioNet& net, const SharedPartnerCache& partners,
                         const GeometricWeights* weights, NodeId i, NodeId j) {
    return GwespChange(net, partners, *weights, i, j);
}
double GwespMoveChangeOf(const TermId&, const TStaticSocioNet& net, const SharedPartnerCache& partners,
                         const GeometricWeights* weights, NodeId a, NodeId b, NodeId c, NodeId d) {
    return GwespMoveChange(net, partners, *weights, a, b, c, d);
}
double GwdspToggleChange(const TermId&, const TStaticSocioNet& net, const SharedPartnerCache& partners,
                         const GeometricWeights* weights, NodeId i, NodeId j) {
    return GwdspChange(net, partners, *weights, i, j);
}
double GwdspMoveChangeOf(const TermId&, const TStaticSocioNet& net, const SharedPartnerCache& partners,
                         const GeometricWeights* weights, NodeId a, NodeId b, NodeId c, NodeId d) {
    return GwdspMoveChange(net, partners, *weights, a, b, c, d);
}
double GwdegreeToggleChange(const TermId&, const TStaticSocioNet& net, const SharedPartnerCache&,
                            const GeometricWeights* weights, NodeId i, NodeId j) {
    return GwdegreeChange(net, *weights, i, j);
}
double GwdegreeMoveChangeOf(const TermId&, const TStaticSocioNet& net, const SharedPartnerCache&,
                            const GeometricWeights* weights, NodeId a, NodeId b, NodeId c, NodeId d) {
    return GwdegreeMoveChange(net, *weights, a, b, c, d);
}
double AltkstarToggleChange(const TermId&, const TStaticSocioNet& net, const SharedPartnerCache&,
                            const GeometricWeights* weights, NodeId i, NodeId j) {
    return AltkstarChange(net, *weights, i, j);
}
double AltkstarMoveChangeOf(const TermId&, const TStaticSocioNet& net, const SharedPartnerCache&,
                            const GeometricWeights* weights, NodeId a, NodeId b, NodeId c, NodeId d) {
    return AltkstarMoveChange(net, *weights, a, b, c, d);
}

// ParseTermName tries the rows in this order, and the first whose Parse matches, or whose prefix
// and colon match, decides the name. Rows without an argument parse by their own function; rows
// with one leave Name and Parse null.
constexpr TermKind kTermKinds[] = {
    {TermId::Kind::Edge, false, ArgumentForm::None, "", [](const TermId&) -> std::string { return "edge"; },
     [](std::string_view name) -> std::optional<TermId> {
         // TermId{} is the edge term; NonZeroTerms starts its list with it too.
         if (name == "edge") return TermId{};
         return std::nullopt;
     },
     [](const ModelTerms& m, const TermId&) { return m.EdgeParam; },
     [](ModelTerms& m, const TermId&, double parameter) { m.EdgeParam = parameter; },
     [](const TermId&, const ChangeKernel&, std::int64_t edgeChange, bool) { return TermValue{edgeChange}; },
     [](const TermId&, CountedNetwork& net) { return TermValue{net.Counts().EdgeCount}; }},
    {TermId::Kind::Star, false, ArgumentForm::None, "", [](const TermId& t) { return "star" + std::to_string(t.Size); },
     [](std::string_view name) { return SizedTerm(name, "star", TermId::Kind::Star, 2); },
     [](const ModelTerms& m, const TermId& t) { return ParamAt(m.StarParams, m.MaxStar, t.Size); },
     [](ModelTerms& m, const TermId& t, double parameter) {
         SwitchOnSize(m.StarParams, m.StarOn, m.MaxStar, t.Size, parameter);
     },
     StructuralChange, [](const TermId& t, CountedNetwork& net) { return TermValue{AtSize(net.Counts().StarCounts, t.Size)}; }},
    {TermId::Kind::Path, false, ArgumentForm::None, "",
     [](const TermId& t) { return t.Size == 3 ? std::string("3-path") : "path" + std::to_string(t.Size); },
     [](std::string_view name) {
         // Size 3 reads only as "3-path". SizedTerm starts paths at 4, so "path3" gives nullopt
         // and each size keeps one name.
         return name == "3-path" ? std::optional(TermId{TermId::Kind::Path, 3}) : SizedTerm(name, "path", TermId::Kind::Path, 4);
     },
     [](const ModelTerms& m, const TermId& t) { return ParamAt(m.PathParams, m.MaxPath, t.Size); },
     [](ModelTerms& m, const TermId& t, double parameter) {
         SwitchOnSize(m.PathParams, m.PathOn, m.MaxPath, t.Size, parameter);
     },
     StructuralChange, [](const TermId& t, CountedNetwork& net) { return TermValue{AtSize(net.Counts().PathCounts, t.Size)}; }},
    {TermId::Kind::Poly, false, ArgumentForm::None, "",
     [](const TermId& t) { return t.Size == 3 ? std::string("triangle") : "poly" + std::to_string(t.Size); },
     [](std::string_view name) {
         // Likewise size 3 is "triangle" only, and "poly4" and up go by number.
         return name == "triangle" ? std::optional(TermId{TermId::Kind::Poly, 3}) : SizedTerm(name, "poly", TermId::Kind::Poly, 4);
     },
     [](const ModelTerms& m, const TermId& t) { return ParamAt(m.PolyParams, m.MaxPoly, t.Size); },
     [](ModelTerms& m, const TermId& t, double parameter) {
         SwitchOnSize(m.PolyParams, m.PolyOn, m.MaxPoly, t.Size, parameter);
     },
     StructuralChange, [](const TermId& t, CountedNetwork& net) { return TermValue{AtSize(net.Counts().PolyCounts, t.Size)}; }},
    {TermId::Kind::Attribute, false, ArgumentForm::None, "",
     [](const TermId& t) { return "att" + std::to_string(t.Row) + ":" + Word(kAttributeTerms[t.Term - 1].Name); },
     [](std::string_view name) -> std::optional<TermId> {
         // Names are "att<row>:<word>": the row lies between "att" and the first colon, and the
         // word is a hyphenated attribute term name. The stored Term is the name's 1-based place
         // in kAttributeTerms. E.g. "att2:mixed-dyad" gives row 2 and the place of "mixed dyad".
         if (!name.starts_with("att")) return std::nullopt;
         const std::size_t colon = name.find(':');
         if (colon == std::string_view::npos) return std::nullopt;
         const auto row = Number(name.substr(3, colon - 3));
         if (!row) return std::nullopt;
         const std::string_view word = name.substr(colon + 1);
         for (int t = 1; t <= kAttributeTermCount; ++t)
             if (word == Word(kAttributeTerms[t - 1].Name)) return TermId{TermId::Kind::Attribute, 0, *row, t};
         return std::nullopt;
     },
     [](const ModelTerms& m, const TermId& t) {
         // A row beyond the model's attribute count has parameter 0, so it drops out of
         // NonZeroTerms instead of failing.
         return t.Row <= m.AttributeCount ? AttributeTermParam(m, t.Row, t.Term) : 0.0;
     },
     [](ModelTerms& m, const TermId& t, double parameter) {
         // Unlike the parameter read, switching on a row the model lacks fails the check.
         VELLAMY_CHECK(t.Row >= 1 && t.Row <= m.AttributeCount, "an attribute term of a row the model lacks");
         const AttributeTerm& info = kAttributeTerms[static_cast<std::size_t>(t.Term - 1)];
         const auto r = static_cast<std::size_t>(t.Row);
         switch (info.Kind) {
             case AttributeTerm::Family::Dyad: m.AttrDyadParams[r][info.Position] = parameter; break;
             // The kernel finds a row's two-star classes only with a star size in the model, and
             // its triangle classes only with a poly size; sizes 1 and 2 have no term.
             case AttributeTerm::Family::TwoStar:
                 m.AttrTwoStarParams[r][info.Position] = parameter;
                 // Max star 1 and max poly 2 switch the kernel's class counting on, yet add no
                 // structural term: NonZeroTerms starts stars at 2 and polygons at 3.
                 m.MaxStar = std::max(m.MaxStar, 1);
                 break;
             case AttributeTerm::Family::Triangle:
                 m.AttrTriangleParams[r][info.Position] = parameter;
                 m.MaxPoly = std::max(m.MaxPoly, 2);
                 break;
         }
     },
     [](const TermId& t, const ChangeKernel& kernel, std::int64_t, bool doubleToggle) {
         return TermValue{AttributeTermChange(kernel, t.Row, t.Term, doubleToggle)};
     },
     [](const TermId& t, CountedNetwork& net) { return TermValue{net.AttributeValue(t.Row, t.Term)}; }},
    {TermId::Kind::Gwesp, true, ArgumentForm::Real, "gwesp", nullptr, nullptr, NoParameter, NotSampled, NotInKernel,
     [](const TermId& t, CountedNetwork& net) {
         // The weights are built from the decay and the node count at each count. The value is
         // their geometric sum over the edgewise shared-partner histogram.
         const auto weights = GeometricWeights::FromDecay(RealArgument(t), net.Net().NodeCount);
         return RealValue(weights.GeometricSum(net.SharedPartners().Edgewise));
     },
     DecayValid, GwespToggleChange, GwespMoveChangeOf},
    {TermId::Kind::Gwdsp, true, ArgumentForm::Real, "gwdsp", nullptr, nullptr, NoParameter, NotSampled, NotInKernel,
     [](const TermId& t, CountedNetwork& net) {
         const auto weights = GeometricWeights::FromDecay(RealArgument(t), net.Net().NodeCount);
         // As gwesp, but over the dyadwise histogram.
         return RealValue(weights.GeometricSum(net.SharedPartners().Dyadwise));
     },
     DecayValid, GwdspToggleChange, GwdspMoveChangeOf},
    {TermId::Kind::Gwdegree, true, ArgumentForm::Real, "gwdegree", nullptr, nullptr, NoParameter, NotSampled,
     NotInKernel,
     [](const TermId& t, CountedNetwork& net) {
         const auto weights = GeometricWeights::FromDecay(RealArgument(t), net.Net().NodeCount);
         return RealValue(GwdegreeValue(net.Degrees(), weights));
     },
     DecayValid, GwdegreeToggleChange, GwdegreeMoveChangeOf},
    {TermId::Kind::Altkstar, true, ArgumentForm::Real, "altkstar", nullptr, nullptr, NoParameter, NotSampled,
     NotInKernel,
     [](const TermId& t, CountedNetwork& net) {
         // Like gwdegree it reads the degree counts, but its weights come from
         // FromAlternatingWeight.
         const auto weights = GeometricWeights::FromAlternatingWeight(RealArgument(t), net.Net().NodeCount);
         return RealValue(AltkstarValue(net.Degrees(), weights));
     },
     LambdaValid, AltkstarToggleChange, AltkstarMoveChangeOf},
    {TermId::Kind::Degree, false, ArgumentForm::Integer, "degree", nullptr, nullptr, NoParameter, NotSampled,
     NotInKernel,
     [](const TermId& t, CountedNetwork& net) { return TermValue{HistogramAt(net.Degrees(), IntegerArgument(t))}; },
     CountValid, DegreeToggleChange, DegreeMoveChangeOf},
    {TermId::Kind::Isolates, false, ArgumentForm::None, "", [](const TermId&) -> std::string { return "isolates"; },
     [](std::string_view name) -> std::optional<TermId> {
         // Isolates has no argument and no Valid; its count is the degree histogram at 0.
         if (name == "isolates") return TermId{TermId::Kind::Isolates};
         return std::nullopt;
     },
     NoParameter, NotSampled, NotInKernel,
     [](const TermId&, CountedNetwork& net) { return TermValue{HistogramAt(net.Degrees(), 0)}; }, nullptr,
     DegreeToggleChange, DegreeMoveChangeOf},
    {TermId::Kind::Esp, false, ArgumentForm::Integer, "esp", nullptr, nullptr, NoParameter, NotSampled, NotInKernel,
     [](const TermId& t, CountedNetwork& net) {
         return TermValue{HistogramAt(net.SharedPartners().Edgewise, IntegerArgument(t))};
     },
     CountValid, EspToggleChange, EspMoveChangeOf},
    {TermId::Kind::Dsp, false, ArgumentForm::Integer, "dsp", nullptr, nullptr, NoParameter, NotSampled, NotInKernel,
     [](const TermId& t, CountedNetwork& net) {
         return TermValue{HistogramAt(net.SharedPartners().Dyadwise, IntegerArgument(t))};
     },
     CountValid, DspToggleChange, DspMoveChangeOf},
    {TermId::Kind::Nodematch, false, ArgumentForm::None, "",
     [](const TermId& t) { return "nodematch:att" + std::to_string(t.Row); },
     [](std::string_view name) { return RowTerm(name, "nodematch:att", TermId::Kind::Nodematch); }, NoParameter,
     NotSampled, NotInKernel,
     [](const TermId& t, CountedNetwork& net) { return TermValue{net.MixValue(t.Row, AttributeMix::Match)}; }, nullptr,
     MixToggleChange, MixMoveChange},
    {TermId::Kind::Nodefactor, false, ArgumentForm::None, "",
     [](const TermId& t) { return "nodefactor:att" + std::to_string(t.Row); },
     [](std::string_view name) { return RowTerm(name, "nodefactor:att", TermId::Kind::Nodefactor); }, NoParameter,
     NotSampled, NotInKernel,
     [](const TermId& t, CountedNetwork& net) { return TermValue{net.MixValue(t.Row, AttributeMix::Factor)}; }, nullptr,
     MixToggleChange, MixMoveChange},
    {TermId::Kind::Nodemix, false, ArgumentForm::None, "",
     [](const TermId& t) { return "nodemix:att" + std::to_string(t.Row) + ":" + kNodemixCells[t.Term]; },
     [](std::string_view name) -> std::optional<TermId> {
         // The cell follows the last colon, and the rest must be a row term. "nodemix:att1:0-1"
         // gives row 1, Term 2, while "nodemix:att1" fails because "nodemix" alone lacks the
         // "nodemix:att" prefix.
         const std::size_t cell = name.rfind(':');
         if (cell == std::string_view::npos) return std::nullopt;
         auto term = RowTerm(name.substr(0, cell), "nodemix:att", TermId::Kind::Nodemix);
         if (!term) return std::nullopt;
         for (std::int32_t c = 1; c <= 2; ++c)
             if (name.substr(cell + 1) == kNodemixCells[c]) {
                 term->Term = c;
                 return term;
             }
         return std::nullopt;
     },
     NoParameter, NotSampled, NotInKernel,
     [](const TermId& t, CountedNetwork& net) {
         // Term 1 reads the both-ones count and Term 2 the mixed count.
         return TermValue{net.MixValue(t.Row, t.Term == 1 ? AttributeMix::BothOnes : AttributeMix::Mixed)};
     },
     nullptr, MixToggleChange, MixMoveChange},
};

// A linear scan of the table by Family. A kind without a row fails the check, and the first row is
// returned only to give the function a value.
const TermKind& KindOf(const TermId& term) {
    for (const TermKind& kind : kTermKinds)
        if (kind.Kind == term.Family) return kind;
    VELLAMY_CHECK(false, "a term kind without its entry");
    return kTermKinds[0];
}

}  // namespace

bool HasRealValue(const TermId& term) { return KindOf(term).RealValue; }

// Decided by the order of TermId::Kind, not by the table: every kind placed up to Attribute counts
// as weighed by the sampler and as an IsLogRegColumn column.
bool SamplerWeighs(const TermId& term) { return term.Family <= TermId::Kind::Attribute; }
bool IsLogRegColumn(const TermId& term) { return term.Family <= TermId::Kind::Attribute; }
// True for the network-counted rows, which give ToggleChange. The five kernel rows (edge, star,
// path, poly, attribute) leave it null.
bool HasNetworkChange(const TermId& term) { return KindOf(term).ToggleChange != nullptr; }
bool NeedsDyadPartners(const TermId& term) {
    return term.Family == TermId::Kind::Dsp || term.Family == TermId::Kind::Gwdsp;
}

// Gives weights, sized by the node count, for the four real-valued kinds. The rest get nullopt and
// may pass null weights to the network change functions, which refuse null only for real-valued
// kinds.
std::optional<GeometricWeights> TermWeights(const TermId& term, std::int64_t nodeCount) {
    switch (term.Family) {
        case TermId::Kind::Gwesp:
        case TermId::Kind::Gwdsp:
        case TermId::Kind::Gwdegree: return GeometricWeights::FromDecay(RealArgument(term), nodeCount);
        case TermId::Kind::Altkstar: return GeometricWeights::FromAlternatingWeight(RealArgument(term), nodeCount);
        default: return std::nullopt;
    }
}

double NetworkToggleChange(const TermId& term, const TStaticSocioNet& net, const SharedPartnerCache& partners,
                           const GeometricWeights* weights, NodeId i, NodeId j) {
    const TermKind& kind = KindOf(term);
    VELLAMY_CHECK(kind.ToggleChange, "a network change of a term without one: " + TermName(term));
    // Real-valued kinds dereference their weights, so a null pointer stops here with the term's
    // name.
    VELLAMY_CHECK(weights || !kind.RealValue, "the change of " + TermName(term) + " without its weights");
    return kind.ToggleChange(term, net, partners, weights, i, j);
}

double NetworkMoveChange(const TermId& term, const TStaticSocioNet& net, const SharedPartnerCache& partners,
                         const GeometricWeights* weights, NodeId a, NodeId b, NodeId c, NodeId d) {
    const TermKind& kind = KindOf(term);
    VELLAMY_CHECK(kind.MoveChange, "a network change of a term without one: " + TermName(term));
    VELLAMY_CHECK(weights || !kind.RealValue, "the change of " + TermName(term) + " without its weights");
    return kind.MoveChange(term, net, partners, weights, a, b, c, d);
}

// Turns the network's toggle change into the change of adding {i, j}, whether or not the tie is
// there now.
double AddTieChange(const TermId& term, const TStaticSocioNet& net, const SharedPartnerCache& partners,
                    const GeometricWeights* weights, NodeId i, NodeId j) {
    return Added(net, i, j, NetworkToggleChange(term, net, partners, weights, i, j));
}

// Count-valued terms are widened to double; real-valued ones return Real as is.
double AsReal(const TermId& term, const TermValue& value) {
    return HasRealValue(term) ? value.Real : static_cast<double>(value.Count);
}

std::string TermValueText(const TermId& term, const TermValue& value) {
    return HasRealValue(term) ? FormatReal(value.Real) : std::to_string(value.Count);
}

std::string TermName(const TermId& term) {
    const TermKind& kind = KindOf(term);
    // Argument kinds are written "prefix:argument", e.g. "degree:2" or "gwesp:0.25", which
    // ParseTermName reads back to the same TermId.
    if (kind.Argument == ArgumentForm::None) return kind.Name(term);
    std::string name(kind.Prefix);
    name += ':';
    if (const auto* integer = std::get_if<std::int32_t>(&term.Argument)) {
        name += std::to_string(*integer);
    } else if (const auto* real = std::get_if<double>(&term.Argument)) {
        // The shortest form that reads back as the same double: "0.25".
        char text[32];
        const auto end = std::to_chars(text, text + sizeof text, *real).ptr;
        name.append(text, end);
    }
    return name;
}

// Rows are tried in table order. A row without an argument needs only its Parse. A row with one
// must match its prefix and a colon and then decides alone: a bad argument after "gwesp:" gives
// nullopt without trying later rows.
std::optional<TermId> ParseTermName(std::string_view name) {
    for (const TermKind& kind : kTermKinds) {
        if (kind.Argument == ArgumentForm::None) {
            if (auto term = kind.Parse(name)) return term;
            continue;
        }
        if (!name.starts_with(kind.Prefix) || name.size() <= kind.Prefix.size() || name[kind.Prefix.size()] != ':')
            continue;
        const std::string_view text = name.substr(kind.Prefix.size() + 1);
        TermId term{kind.Kind};
        if (kind.Argument == ArgumentForm::Integer) {
            std::int32_t value = 0;
            // Unlike Number, from_chars here takes a leading minus and leading zeros, so
            // "degree:02" is degree 2; the range is left to Valid.
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
            term.Argument = value;
        } else {
            double value = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            // from_chars reads "inf" and "nan" as doubles, so the finiteness test refuses them.
            if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
            term.Argument = value;
        }
        // Kinds with a null Valid take any parsed argument.
        if (kind.Valid && !kind.Valid(term)) return std::nullopt;
        return term;
    }
    return std::nullopt;
}

// Splits at each comma, trims each piece and parses it. A leading, trailing or doubled comma
// yields an empty piece and the empty-name error.
std::vector<TermId> ParseTermList(std::string_view list) {
    std::vector<TermId> terms;
    while (true) {
        const std::size_t comma = list.find(',');
        const std::string_view name = Trimmed(list.substr(0, comma));
        const auto term = ParseTermName(name);
        if (!term)
            throw VellamyError(name.empty() ? std::string("The term list has an empty name")
                                            : "'" + std::string(name) +
                                                  "' is no term: terms are edge, star2.., 3-path, path4.., triangle, "
                                                  "poly4.. and att1:mixed-dyad.. (as the header of SMple.txt), and "
                                                  "gwesp:a, gwdsp:a, gwdegree:a (a decay above 0), altkstar:l (l from "
                                                  "1), degree:k, esp:k, dsp:k (k from 0), isolates, nodematch:att1, "
                                                  "nodefactor:att1, nodemix:att1:1-1, nodemix:att1:0-1");
        // Duplicates are found by TermId, not by text, so "gwesp:0.5" and "gwesp:0.50" are the
        // same term and the second is refused.
        if (std::find(terms.begin(), terms.end(), *term) != terms.end())
            throw VellamyError("The term " + std::string(name) + " is listed twice");
        terms.push_back(*term);
        // The last piece has no comma after it; otherwise remove_prefix steps past the comma to
        // the next name.
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return terms;
}

std::vector<std::string> TermNames(std::span<const TermId> terms) {
    std::vector<std::string> names;
    for (const TermId& term : terms) names.push_back(TermName(term));
    return names;
}

// Names joined by bare commas, a form ParseTermList reads back.
std::string TermListText(std::span<const TermId> terms) {
    std::string text;
    for (const TermId& term : terms) {
        if (!text.empty()) text += ',';
        text += TermName(term);
    }
    return text;
}

double TermParameter(const ModelTerms& model, const TermId& term) { return KindOf(term).Parameter(model, term); }

// Builds candidates in a fixed order: edge, stars from 2, paths from 3 and polygons from 3 up to
// each family's max, then every row's attribute terms. Only those whose parameter is not 0 are
// kept.
std::vector<TermId> NonZeroTerms(const ModelTerms& model) {
    std::vector<TermId> all{TermId{}};
    for (std::int32_t k = 2; k <= model.MaxStar; ++k) all.push_back({TermId::Kind::Star, k});
    for (std::int32_t k = 3; k <= model.MaxPath; ++k) all.push_back({TermId::Kind::Path, k});
    for (std::int32_t k = 3; k <= model.MaxPoly; ++k) all.push_back({TermId::Kind::Poly, k});
    for (std::int32_t r = 1; r <= model.AttributeCount; ++r)
        for (int t = 1; t <= kAttributeTermCount; ++t) all.push_back({TermId::Kind::Attribute, 0, r, t});
    std::vector<TermId> terms;
    for (const TermId& term : all)
        if (TermParameter(model, term) != 0) terms.push_back(term);
    return terms;
}

// Network-counted kinds reach NotSampled here and fail the check.
void SwitchOnTerm(ModelTerms& model, const TermId& term, double parameter) {
    KindOf(term).SwitchOn(model, term, parameter);
}

// edgeChange is read only by the edge row; the others take their change from the kernel.
TermValue TermChange(const TermId& term, const ChangeKernel& kernel, std::int64_t edgeChange, bool doubleToggle) {
    return KindOf(term).Change(term, kernel, edgeChange, doubleToggle);
}

// One CountedNetwork serves the whole list, so e.g. degree:1 and isolates share one degree count.
// Values come back in the list's order.
std::vector<TermValue> CountTerms(const TStaticSocioNet& net, std::span<const TermId> terms) {
    CountedNetwork counted(net, terms);
    std::vector<TermValue> values;
    values.reserve(terms.size());
    for (const TermId& term : terms) values.push_back(KindOf(term).Count(term, counted));
    return values;
}

}  // namespace vellamy
