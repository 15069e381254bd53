#pragma once
// The attribute classes, numbered from 0: the class operations, which number a class by the
// binary digits of its yes/no answers, and the same as tables over the 0/1 values for the
// inner loops of the change statistics.
#include <cstdint>

#include "net/TStaticSocioNet.h"

namespace vellamy {

// [x_a][x_b]: 0 both 0, 1 both 1, 2 mixed.
inline constexpr std::int8_t kDyadClass[2][2] = {{0, 2}, {2, 1}};
// [x_centre][x_end1][x_end2]: 0 all 0, 1 all 1, 4 centre 0 ends 1 1, 5 centre 1 ends 0 0,
// 6 centre 0 ends mixed, 7 centre 1 ends mixed; 2 and 3 never occur.
inline constexpr std::int8_t kTwoStarClass[2][2][2] = {{{0, 6}, {6, 4}}, {{5, 7}, {7, 1}}};
// [number of 1s among the three]: 0 none, 2 one, 3 two, 1 all three.
inline constexpr std::int8_t kTriangleClass[4] = {0, 2, 3, 1};

// The class of the dyad (a, b), of the two-star centred at c with ends e1 and e2, and of the
// triangle (a, b, c), by attribute row r.
std::int32_t DyadClass(const TStaticSocioNet& net, std::int32_t a, std::int32_t b, std::int32_t r);
std::int32_t TwoStarClass(const TStaticSocioNet& net, std::int32_t c, std::int32_t e1, std::int32_t e2, std::int32_t r);
std::int32_t TriangleClass(const TStaticSocioNet& net, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t r);

}  // namespace vellamy
