#include "stats/TermList.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "io/Errors.h"
#include "net/TStaticSocioNet.h"
#include "stats/AttributeClasses.h"
#include "stats/AttributeTerms.h"
#include "stats/FullCount.h"
#include "stats/MyMath.h"

namespace vellamy {
namespace {

// A term's words, blanks as hyphens: "mixed dyad" is "mixed-dyad".
std::string Word(const char* name) {
    std::string word(name);
    std::replace(word.begin(), word.end(), ' ', '-');
    return word;
}

std::optional<std::int32_t> Number(std::string_view text) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || text.empty() || text[0] == '0') return std::nullopt;
    return value;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Class counts of the whole network for attribute row r: the dyads of its ties, the two-stars
// by centre (pairs of its neighbours by their values), the triangles by their 1s.
std::array<std::int64_t, kAttributeTermCount> CountAttributeRow(const TStaticSocioNet& net, std::int32_t r) {
    const auto& x = net.Attributes[static_cast<std::size_t>(r)];
    const Adjacency& ties = net.Adjacency;
    std::array<std::int64_t, 3> dyad{};
    std::array<std::int64_t, 8> twoStar{};
    std::array<std::int64_t, 4> triangle{};
    for (NodeId c = 1; c <= net.NodeCount; ++c) {
        std::int64_t ones = 0;
        for (NodeId v : ties.Neighbours(c)) ones += x[v];
        const std::int64_t zeros = ties.Degree(c) - ones;
        twoStar[kTwoStarClass[x[c]][1][1]] += Binomial(static_cast<std::int32_t>(ones), 2);
        twoStar[kTwoStarClass[x[c]][0][0]] += Binomial(static_cast<std::int32_t>(zeros), 2);
        twoStar[kTwoStarClass[x[c]][0][1]] += ones * zeros;
    }
    ties.ForEachTie([&](NodeId i, NodeId j) {
        ++dyad[kDyadClass[x[i]][x[j]]];
        // Each triangle once, from its tie of the two lowest nodes: common neighbours above j.
        const auto a = ties.Neighbours(i), b = ties.Neighbours(j);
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

}  // namespace

std::string TermName(const TermId& term) {
    switch (term.Family) {
        case TermId::Kind::Edge: return "edge";
        case TermId::Kind::Star: return "star" + std::to_string(term.Size);
        case TermId::Kind::Path: return term.Size == 3 ? "3-path" : "path" + std::to_string(term.Size);
        case TermId::Kind::Poly: return term.Size == 3 ? "triangle" : "poly" + std::to_string(term.Size);
        case TermId::Kind::Attribute:
            return "att" + std::to_string(term.Row) + ":" + Word(kAttributeTerms[term.Term - 1].Name);
    }
    return {};
}

std::optional<TermId> ParseTermName(std::string_view name) {
    if (name == "edge") return TermId{};
    if (name == "3-path") return TermId{TermId::Kind::Path, 3};
    if (name == "triangle") return TermId{TermId::Kind::Poly, 3};
    struct Family {
        std::string_view Prefix;
        TermId::Kind Kind;
        std::int32_t First;
    };
    // path3 and poly3 are the size-3 terms under their other names: refused, to keep one name.
    for (const Family& f : {Family{"star", TermId::Kind::Star, 2}, Family{"path", TermId::Kind::Path, 4},
                            Family{"poly", TermId::Kind::Poly, 4}})
        if (name.starts_with(f.Prefix)) {
            const auto size = Number(name.substr(f.Prefix.size()));
            if (!size || *size < f.First) return std::nullopt;
            return TermId{f.Kind, *size};
        }
    if (name.starts_with("att")) {
        const std::size_t colon = name.find(':');
        if (colon == std::string_view::npos) return std::nullopt;
        const auto row = Number(name.substr(3, colon - 3));
        if (!row) return std::nullopt;
        const std::string_view word = name.substr(colon + 1);
        for (int t = 1; t <= kAttributeTermCount; ++t)
            if (word == Word(kAttributeTerms[t - 1].Name)) return TermId{TermId::Kind::Attribute, 0, *row, t};
    }
    return std::nullopt;
}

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
                                                  "poly4.. and att1:mixed-dyad.. (as the header of SMple.txt)");
        if (std::find(terms.begin(), terms.end(), *term) != terms.end())
            throw VellamyError("The term " + std::string(name) + " is listed twice");
        terms.push_back(*term);
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return terms;
}

double TermParameter(const ModelTerms& model, const TermId& term) {
    auto at = [](const std::vector<double>& params, std::int32_t max, std::int32_t k) {
        return k <= max && static_cast<std::size_t>(k) < params.size() ? params[static_cast<std::size_t>(k)] : 0.0;
    };
    switch (term.Family) {
        case TermId::Kind::Edge: return model.EdgeParam;
        case TermId::Kind::Star: return at(model.StarParams, model.MaxStar, term.Size);
        case TermId::Kind::Path: return at(model.PathParams, model.MaxPath, term.Size);
        case TermId::Kind::Poly: return at(model.PolyParams, model.MaxPoly, term.Size);
        case TermId::Kind::Attribute:
            return term.Row <= model.AttributeCount ? AttributeTermParam(model, term.Row, term.Term) : 0.0;
    }
    return 0;
}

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

std::vector<std::int64_t> CountTerms(const TStaticSocioNet& net, std::span<const TermId> terms) {
    StopSizes stops;
    std::int32_t rows = 0;
    for (const TermId& term : terms) {
        if (term.Family == TermId::Kind::Star) stops.Star = std::max(stops.Star, term.Size);
        if (term.Family == TermId::Kind::Path) stops.Path = std::max(stops.Path, term.Size);
        if (term.Family == TermId::Kind::Poly) stops.Poly = std::max(stops.Poly, term.Size);
        if (term.Family == TermId::Kind::Attribute) rows = std::max(rows, term.Row);
    }
    const NetworkCounts counts = CountStatistics(net, stops);
    std::vector<std::array<std::int64_t, kAttributeTermCount>> attributes(static_cast<std::size_t>(rows) + 1);
    for (std::int32_t r = 1; r <= rows; ++r) attributes[static_cast<std::size_t>(r)] = CountAttributeRow(net, r);
    std::vector<std::int64_t> values;
    for (const TermId& term : terms) {
        const auto size = static_cast<std::size_t>(term.Size);
        switch (term.Family) {
            case TermId::Kind::Edge: values.push_back(counts.EdgeCount); break;
            case TermId::Kind::Star: values.push_back(size < counts.StarCounts.size() ? counts.StarCounts[size] : 0); break;
            case TermId::Kind::Path: values.push_back(size < counts.PathCounts.size() ? counts.PathCounts[size] : 0); break;
            case TermId::Kind::Poly: values.push_back(size < counts.PolyCounts.size() ? counts.PolyCounts[size] : 0); break;
            case TermId::Kind::Attribute:
                values.push_back(attributes[static_cast<std::size_t>(term.Row)][static_cast<std::size_t>(term.Term - 1)]);
                break;
        }
    }
    return values;
}

}  // namespace vellamy
