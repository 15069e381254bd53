#pragma once
// The attribute classes as tables over the 0/1 values, for the inner loops of the change
// statistics; equal to the class operations of the network object, which number a class by
// the binary digits of its yes/no answers.
#include <cstdint>

namespace vellamy {

// [x_a][x_b]: 0 both 0, 1 both 1, 2 mixed.
inline constexpr std::int8_t kDyadClass[2][2] = {{0, 2}, {2, 1}};
// [x_centre][x_end1][x_end2]: 0 all 0, 1 all 1, 4 centre 0 ends 1 1, 5 centre 1 ends 0 0,
// 6 centre 0 ends mixed, 7 centre 1 ends mixed; 2 and 3 never occur.
inline constexpr std::int8_t kTwoStarClass[2][2][2] = {{{0, 6}, {6, 4}}, {{5, 7}, {7, 1}}};
// [number of 1s among the three]: 0 none, 2 one, 3 two, 1 all three.
inline constexpr std::int8_t kTriangleClass[4] = {0, 2, 3, 1};

}  // namespace vellamy
