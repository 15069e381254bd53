#pragma once
// The terms of an exponential random graph model and their parameters, as the parameter-file
// readers fill them; the sampler owns one. The node attributes the attribute terms read
// belong to the network, not to the model.
#include <array>
#include <cstdint>
#include <vector>

namespace vellamy {

// Parameter records of the ten attribute terms of one attribute, by position from 1.
using AttrDyadParamRecord = std::array<double, 3>;      // positions 1..2
using AttrTwoStarParamRecord = std::array<double, 6>;   // positions 1..5
using AttrTriangleParamRecord = std::array<double, 4>;  // positions 1..3

struct ModelTerms {
    double EdgeParam = 0;
    // The families of stats/StructuralTerms.h, indexed by size; entries below the family's
    // first size are unused.
    std::vector<double> StarParams{0.0};        // k = 2..MaxStar
    std::vector<double> PathParams{0.0};        // k = 3..MaxPath
    std::vector<double> PolyParams{0.0};        // k = 3..MaxPoly
    std::vector<double> NestedStarParams{0.0};  // k = 1..MaxNestedStar; no reader fills it
    std::int32_t MaxStar = 0;
    std::int32_t MaxPoly = 0;
    std::int32_t MaxPath = 0;
    std::int32_t MaxNestedStar = 0;
    // n + 1 entries each: 1 when the term of that size is in the model.
    std::vector<std::uint8_t> StarOn;
    std::vector<std::uint8_t> PolyOn;
    std::vector<std::uint8_t> PathOn;
    std::vector<std::uint8_t> NestedStarOn;

    // Rows 1..A of attribute-term parameters; the network holds A attribute rows to match.
    std::int32_t AttributeCount = 0;
    std::vector<AttrDyadParamRecord> AttrDyadParams;          // rows 1..A
    std::vector<AttrTwoStarParamRecord> AttrTwoStarParams;    // rows 1..A
    std::vector<AttrTriangleParamRecord> AttrTriangleParams;  // rows 1..A

    // Sizes the per-size flags to nodeCount + 1 and the attribute records to A + 1 rows, all 0.
    void SizeFor(std::int32_t nodeCount, std::int32_t attributeCount);
};

}  // namespace vellamy
