#pragma once
// The structural term families that take a list of sizes, as the one definition that the
// parameter readers, the statistics line, the per-term change functions and the steps'
// weighted sums share. The order is that of the parameter files' lines 7 to 9, of the
// statistics line and of the sum in a step.
//
// The edge term (one parameter, change +-1) stands before them everywhere; the nested star
// has a parameter list in the model but no definition and no reader, so its statistic is 0.
//
// A new family: an entry here, its fields in ModelTerms, ChangeKernel and NetworkCounts
// (their Family accessors), its separate change function in the kernel and its count in the
// full count. The one-pass kernel (ToggleChanges.cpp) serves the families it knows; it is
// tested against the separate functions.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "stats/ModelTerms.h"

namespace vellamy {

enum class StructuralFamily : std::uint8_t { Star, Path, Poly };

struct StructuralTerm {
    StructuralFamily Family;
    std::int32_t FirstSize;
    const char* Name;  // as messages and column names say it
    std::vector<double> ModelTerms::*Params;
    std::vector<std::uint8_t> ModelTerms::*On;
    std::int32_t ModelTerms::*Max;
};

inline constexpr std::array<StructuralTerm, 3> kStructuralTerms = {{
    {StructuralFamily::Star, 2, "star", &ModelTerms::StarParams, &ModelTerms::StarOn, &ModelTerms::MaxStar},
    {StructuralFamily::Path, 3, "path", &ModelTerms::PathParams, &ModelTerms::PathOn, &ModelTerms::MaxPath},
    {StructuralFamily::Poly, 3, "poly", &ModelTerms::PolyParams, &ModelTerms::PolyOn, &ModelTerms::MaxPoly},
}};

// The stop sizes of the three families, in table order: the largest size counted or written.
struct StopSizes {
    std::int32_t Star = 0, Path = 0, Poly = 0;
    std::int32_t Of(StructuralFamily family) const {
        return family == StructuralFamily::Star ? Star : family == StructuralFamily::Path ? Path : Poly;
    }
};

// The one check of stop sizes against a network: a size above the node count is refused with
// "The <family> stop size <s> is above the node count <n>", naming the file it concerns.
void CheckStopSizes(const StopSizes& stops, std::int32_t nodeCount, const std::string& fileName);
void CheckStopSize(const char* name, std::int32_t size, std::int32_t nodeCount, const std::string& fileName);

}  // namespace vellamy
