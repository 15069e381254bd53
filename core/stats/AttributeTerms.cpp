#include "stats/AttributeTerms.h"

#include "net/TStaticSocioNet.h"

namespace vellamy {
namespace {

template <std::size_t N>
std::int64_t ClassSum(const std::array<std::int64_t, N>& counts, std::uint8_t classes) {
    std::int64_t sum = 0;
    for (std::size_t c = 0; c < N; ++c)
        if (classes & (1u << c)) sum += counts[c];
    return sum;
}

std::array<std::int64_t, kAttributeTermCount> TermValues(const std::array<std::int64_t, 3>& dyad,
                                                         const std::array<std::int64_t, 8>& twoStar,
                                                         const std::array<std::int64_t, 4>& triangle) {
    std::array<std::int64_t, kAttributeTermCount> values{};
    for (int t = 0; t < kAttributeTermCount; ++t) {
        const AttributeTerm& term = kAttributeTerms[t];
        switch (term.Kind) {
            case AttributeTerm::Family::Dyad: values[t] = ClassSum(dyad, term.Classes); break;
            case AttributeTerm::Family::TwoStar: values[t] = ClassSum(twoStar, term.Classes); break;
            case AttributeTerm::Family::Triangle: values[t] = ClassSum(triangle, term.Classes); break;
        }
    }
    return values;
}

}  // namespace

std::array<std::int64_t, kAttributeTermCount> AttributeTermChanges(const TStaticSocioNet& net, int r) {
    return TermValues(net.AttrDyadChange[r], net.AttrTwoStarChange[r], net.AttrTriangleChange[r]);
}

std::array<std::int64_t, kAttributeTermCount> AttributeTermChangesDouble(const TStaticSocioNet& net, int r) {
    return TermValues(net.AttrDyadChangeDouble[r], net.AttrTwoStarChangeDouble[r], net.AttrTriangleChangeDouble[r]);
}

double AttributeTermParam(const TModelTerms& model, int r, int t) {
    const AttributeTerm& term = kAttributeTerms[t - 1];
    switch (term.Kind) {
        case AttributeTerm::Family::Dyad: return model.AttrDyadParams[r][term.Position];
        case AttributeTerm::Family::TwoStar: return model.AttrTwoStarParams[r][term.Position];
        case AttributeTerm::Family::Triangle: return model.AttrTriangleParams[r][term.Position];
    }
    return 0;
}

}  // namespace vellamy
