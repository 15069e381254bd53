/*
 * Checks and resolves the terms chosen for a fit, and presents a source's rows cut down to them.
 * ParseChosenTerms parses a --terms list and runs CheckChosenTerms on it; StopsForTerms gives the
 * stop sizes a network's rows need for those terms, ColumnTermsOf drops the edge, and PickColumns
 * maps each remaining term to its source column. SelectedColumns keeps that mapping and, on every
 * pass, copies the picked values of each source row into one reused buffer before handing it on.
 */
#include "fit/SelectedColumns.h"

#include <algorithm>

#include "io/Errors.h"
#include "net/TStaticSocioNet.h"

namespace vellamy {

std::vector<TermId> ParseChosenTerms(const std::string& list, std::int32_t attributeCount, const std::string& attFile) {
    // An empty list yields no terms, with no parsing and no checks.
    if (list.empty()) return {};
    const std::vector<TermId> terms = ParseTermList(list);
    CheckChosenTerms(terms, attributeCount, attFile);
    return terms;
}

void CheckChosenTerms(std::span<const TermId> terms, std::int32_t attributeCount, const std::string& attFile) {
    for (const TermId& term : terms) {
        // As a stop size: above it every network is refused, and the columns below it would be
        // set up first.
        if (term.Size > kMaxNodeCount)
            throw InputError("The term " + TermName(term) + " is larger than the largest node count " +
                             std::to_string(kMaxNodeCount));
        // Only a row above attributeCount is refused; a row equal to it passes.
        if (term.Row > attributeCount)
            throw InputError("The term " + TermName(term) + " needs attribute row " + std::to_string(term.Row) +
                                 "; the attribute file has " + std::to_string(attributeCount),
                             attFile);
    }
}

void CheckSampledTerms(std::span<const TermId> terms, const std::string& fileName) {
    for (const TermId& term : terms)
        if (!SamplerWeighs(term))
            throw InputError("The sampler does not weigh " + TermName(term) +
                                 " yet, so it cannot be fitted by maximum likelihood or simulated: count it with "
                                 "vellamy count --terms, or fit it by pseudo-likelihood with vellamy mple --from networks",
                             fileName);
}

LogRegStops StopsForTerms(std::span<const TermId> terms) {
    LogRegStops stops;
    for (const TermId& term : terms) {
        // Each family's stop is the largest size asked of it; a family not asked keeps its value
        // from a default-made LogRegStops.
        if (term.Family == TermId::Kind::Star) stops.Star = std::max(stops.Star, term.Size);
        if (term.Family == TermId::Kind::Path) stops.Path = std::max(stops.Path, term.Size);
        if (term.Family == TermId::Kind::Poly) stops.Poly = std::max(stops.Poly, term.Size);
    }
    // A 3-path or triangle term alone is counted directly, which needs the other family at
    // size 3 or below: already so.
    return stops;
}

std::vector<TermId> ColumnTermsOf(std::span<const TermId> terms) {
    std::vector<TermId> columns;
    for (const TermId& term : terms)
        if (term.Family != TermId::Kind::Edge) columns.push_back(term);
    return columns;
}

std::vector<std::size_t> PickColumns(std::span<const TermId> source, std::span<const TermId> wanted,
                                     const std::string& fileName) {
    std::vector<std::size_t> picked;
    for (const TermId& term : wanted) {
        // Linear search: if the source repeats a term the first match wins, and a term asked twice
        // is picked twice.
        const auto at = std::find(source.begin(), source.end(), term);
        if (at == source.end()) {
            // The error lists every source column, comma-separated, so that the user sees what the
            // file offers.
            std::string columns;
            for (const TermId& column : source) {
                if (!columns.empty()) columns += ", ";
                columns += TermName(column);
            }
            throw InputError("The term " + TermName(term) + " is no column of the file (its columns: " +
                                 (columns.empty() ? std::string("none") : columns) + ")",
                             fileName);
        }
        picked.push_back(static_cast<std::size_t>(at - source.begin()));
    }
    return picked;
}

SelectedColumns::SelectedColumns(DesignRows& source, std::span<const TermId> sourceTerms,
                                 std::span<const TermId> wanted, const std::string& fileName)
    : source_(source), picked_(PickColumns(sourceTerms, wanted, fileName)), values_(picked_.size()) {}

void SelectedColumns::ForEachRow(const Visit& visit, Progress& progress, bool report) {
    source_.ForEachRow(
        [&](const double* values, bool tie) {
            // values_ is reused for every row, so the pointer handed to visit is valid only during
            // that call; the tie flag passes through unchanged.
            for (std::size_t c = 0; c < picked_.size(); ++c) values_[c] = values[picked_[c]];
            visit(values_.data(), tie);
        },
        progress, report);
}

}  // namespace vellamy
