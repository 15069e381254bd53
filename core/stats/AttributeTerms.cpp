/*
 * Turns a row's class counts of each family into the ten term values by summing, for each term,
 * the classes its table entry's bit mask selects. The bulk forms expand over all ten terms at
 * compile time, each reading its own table entry. The one-term form and the parameter lookups read
 * the table at run time, with t counted from 1.
 */
#include "stats/AttributeTerms.h"

#include <utility>

#include "stats/ChangeKernel.h"

namespace vellamy {
namespace {

// The sum of the classes of term t, unrolled at compile time from the table.
template <int t, std::size_t N>
std::int64_t ClassSum(const std::array<std::int64_t, N>& counts) {
    // Term 3's mask sets bits 4 to 7, so on two-star counts its sum is counts[4] + counts[5] +
    // counts[6] + counts[7]. Bits at or above N are never tested.
    constexpr std::uint8_t classes = kAttributeTerms[t].Classes;
    std::int64_t sum = 0;
    [&]<std::size_t... c>(std::index_sequence<c...>) {
        ((sum += (classes & (1u << c)) ? counts[c] : 0), ...);
    }(std::make_index_sequence<N>{});
    return sum;
}

template <int t>
std::int64_t TermValue(const std::array<std::int64_t, 3>& dyad, const std::array<std::int64_t, 8>& twoStar,
                       const std::array<std::int64_t, 4>& triangle) {
    constexpr auto kind = kAttributeTerms[t].Kind;
    // Only the branch of the term's own family is compiled. Every entry of the table is of one of
    // these three families, so one branch returns.
    if constexpr (kind == AttributeTerm::Family::Dyad) return ClassSum<t>(dyad);
    if constexpr (kind == AttributeTerm::Family::TwoStar) return ClassSum<t>(twoStar);
    if constexpr (kind == AttributeTerm::Family::Triangle) return ClassSum<t>(triangle);
}

std::array<std::int64_t, kAttributeTermCount> TermValues(const std::array<std::int64_t, 3>& dyad,
                                                         const std::array<std::int64_t, 8>& twoStar,
                                                         const std::array<std::int64_t, 4>& triangle) {
    // Expands to ten calls. Index t here is term t + 1, so the array comes out in the table's
    // order.
    return [&]<int... t>(std::integer_sequence<int, t...>) {
        return std::array<std::int64_t, kAttributeTermCount>{TermValue<t>(dyad, twoStar, triangle)...};
    }(std::make_integer_sequence<int, kAttributeTermCount>{});
}

}  // namespace

std::array<std::int64_t, kAttributeTermCount> AttributeTermChanges(const ChangeKernel& changes, int r) {
    return TermValues(changes.AttrDyadChange[r], changes.AttrTwoStarChange[r], changes.AttrTriangleChange[r]);
}

std::array<std::int64_t, kAttributeTermCount> AttributeTermChangesDouble(const ChangeKernel& changes, int r) {
    return TermValues(changes.AttrDyadChangeDouble[r], changes.AttrTwoStarChangeDouble[r],
                      changes.AttrTriangleChangeDouble[r]);
}

std::int64_t AttributeTermChange(const ChangeKernel& changes, int r, int t, bool doubleToggle) {
    // t must lie in 1..10, and its entry is at t - 1.
    const AttributeTerm& term = kAttributeTerms[static_cast<std::size_t>(t - 1)];
    // The same mask test as ClassSum, in a loop, as the term is known only at run time. E.g. term
    // 9 (bits 1 and 3) on triangle counts {5, 2, 0, 4} gives 2 + 4 = 6.
    const auto sum = [&](const auto& counts) {
        std::int64_t value = 0;
        for (std::size_t c = 0; c < counts.size(); ++c)
            if (term.Classes & (1u << c)) value += counts[c];
        return value;
    };
    const auto row = static_cast<std::size_t>(r);
    // doubleToggle only picks which set of arrays supplies the counts. The family and the mask are
    // the same for both.
    switch (term.Kind) {
        case AttributeTerm::Family::Dyad: return sum((doubleToggle ? changes.AttrDyadChangeDouble : changes.AttrDyadChange)[row]);
        case AttributeTerm::Family::TwoStar:
            return sum((doubleToggle ? changes.AttrTwoStarChangeDouble : changes.AttrTwoStarChange)[row]);
        case AttributeTerm::Family::Triangle:
            return sum((doubleToggle ? changes.AttrTriangleChangeDouble : changes.AttrTriangleChange)[row]);
    }
    return 0;
}

std::array<std::int64_t, kAttributeTermCount> AttributeTermValues(const std::array<std::int64_t, 3>& dyad,
                                                                  const std::array<std::int64_t, 8>& twoStar,
                                                                  const std::array<std::int64_t, 4>& triangle) {
    return TermValues(dyad, twoStar, triangle);
}

std::array<double, kAttributeTermCount> AttributeTermParams(const ModelTerms& model, int r) {
    std::array<double, kAttributeTermCount> params{};
    // params[t - 1] holds term t, the order TermValues gives its values in.
    for (int t = 1; t <= kAttributeTermCount; ++t) params[t - 1] = AttributeTermParam(model, r, t);
    return params;
}

double AttributeTermParam(const ModelTerms& model, int r, int t) {
    const AttributeTerm& term = kAttributeTerms[t - 1];
    switch (term.Kind) {
        // Each family keeps its own parameter record per row, and Position picks the entry within
        // it.
        case AttributeTerm::Family::Dyad: return model.AttrDyadParams[r][term.Position];
        case AttributeTerm::Family::TwoStar: return model.AttrTwoStarParams[r][term.Position];
        case AttributeTerm::Family::Triangle: return model.AttrTriangleParams[r][term.Position];
    }
    return 0;
}

}  // namespace vellamy
