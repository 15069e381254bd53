#pragma once
// The known solution of tests/fit/logistic_reference.py (Newton's method in 50-digit decimal
// arithmetic) as a LogReg file of 30 dyads whose columns star2 = 7d mod 9 and star4 = 5d mod 4
// are fitted, with a star3 column (d mod 5) between them that is not: a fit of chosen terms must
// give the reference's estimates.
#include <string>

namespace vellamy::testing {

// Dyad d = 0..29 as "1 (d + 2)", the tie when 13d mod 7 < 3, then the three star columns.
inline std::string KnownFitLogRegFileWithAnExtraColumn() {
    std::string text;
    for (int d = 0; d < 30; ++d)
        text += "1 " + std::to_string(d + 2) + " " + std::to_string((d * 13) % 7 < 3 ? 1 : 0) + " " +
                std::to_string((d * 7) % 9) + " " + std::to_string(d % 5) + " " + std::to_string((d * 5) % 4) +
                " \r\n";
    return text;
}

// The edge's, star2's and star4's estimates, and the deviance.
inline constexpr double kKnownFitEstimates[] = {-3.28260550727080182660e-1, 4.61602847693610256588e-2,
                                                -8.79217115094873505546e-2};
inline constexpr double kKnownFitDeviance = 4.09062706569291359279e+1;

}  // namespace vellamy::testing
