#pragma once
// The known solution of tests/fit/logistic_reference.py (Newton's method in 50-digit decimal
// arithmetic) as a LogReg file of the 28 dyads of 8 nodes whose columns star2 = 7d mod 9 and star4 = 5d mod 4
// are fitted, with a star3 column (d mod 5) between them that is not: a fit of chosen terms must
// give the reference's estimates.
#include <string>

namespace vellamy::testing {

// Dyad d = 0..27 in the file's order (1,2), (1,3) ... (7,8), the tie when 13d mod 7 < 3, then the
// three star columns.
inline std::string KnownFitLogRegFileWithAnExtraColumn() {
    std::string text;
    int d = 0;
    for (int i = 1; i < 8; ++i)
        for (int j = i + 1; j <= 8; ++j, ++d)
            text += std::to_string(i) + " " + std::to_string(j) + " " + std::to_string((d * 13) % 7 < 3 ? 1 : 0) +
                    " " + std::to_string((d * 7) % 9) + " " + std::to_string(d % 5) + " " +
                    std::to_string((d * 5) % 4) + " \r\n";
    return text;
}

// The edge's, star2's and star4's estimates, and the deviance.
inline constexpr double kKnownFitEstimates[] = {-3.35352724767591260881e-1, 1.58579753822790379470e-2,
                                                -9.07608091747974334369e-3};
inline constexpr double kKnownFitDeviance = 3.82315287875087553154e+1;

}  // namespace vellamy::testing
