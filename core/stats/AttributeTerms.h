#pragma once
// The ten terms of one binary attribute, as the one definition the Metropolis steps and the
// logistic-regression writer share: for term t = 1..10 of row r, its parameter (family and
// position) and the class counts whose sum is its statistic. The order is that of the
// parameter file and of the sum in a step.
#include <array>
#include <cstdint>

#include "stats/ModelTerms.h"

namespace vellamy {

class ChangeKernel;

inline constexpr int kAttributeTermCount = 10;

struct AttributeTerm {
    enum class Family { Dyad, TwoStar, Triangle };
    Family Kind;
    int Position;          // in the parameter record of the family, from 1
    std::uint8_t Classes;  // bit c set: class c of the family's counts is in the sum
    const char* Name;
};

// Terms 1..10 at indexes 0..9.
inline constexpr std::array<AttributeTerm, kAttributeTermCount> kAttributeTerms = {{
    {AttributeTerm::Family::Dyad, 1, 1u << 2, "mixed dyad"},
    {AttributeTerm::Family::Dyad, 2, 1u << 1, "dyad of two 1s"},
    {AttributeTerm::Family::TwoStar, 1, (1u << 4) | (1u << 5) | (1u << 6) | (1u << 7), "two-star not all alike"},
    {AttributeTerm::Family::TwoStar, 2, (1u << 6) | (1u << 7), "two-star with differing ends"},
    {AttributeTerm::Family::TwoStar, 3, (1u << 1) | (1u << 5) | (1u << 7), "two-star with centre 1"},
    {AttributeTerm::Family::TwoStar, 4, 1u << 7, "two-star with centre 1 and differing ends"},
    {AttributeTerm::Family::TwoStar, 5, 1u << 5, "two-star with centre 1 and both ends 0"},
    {AttributeTerm::Family::Triangle, 1, (1u << 2) | (1u << 3), "triangle not all alike"},
    {AttributeTerm::Family::Triangle, 2, (1u << 1) | (1u << 3), "triangle with at least two 1s"},
    {AttributeTerm::Family::Triangle, 3, 1u << 3, "triangle with exactly two 1s"},
}};

// The ten statistics of row r from the class counts the single-toggle operations left in
// AttrDyadChange[r], AttrTwoStarChange[r] and AttrTriangleChange[r] (signed, as they are).
std::array<std::int64_t, kAttributeTermCount> AttributeTermChanges(const ChangeKernel& changes, int r);
// The same from the double-toggle arrays.
std::array<std::int64_t, kAttributeTermCount> AttributeTermChangesDouble(const ChangeKernel& changes, int r);
// Term t (1..10) of row r alone, from the single-toggle arrays or with `doubleToggle` the
// double-toggle arrays: for a caller that follows some of a row's terms.
std::int64_t AttributeTermChange(const ChangeKernel& changes, int r, int t, bool doubleToggle);
// The same from class counts held elsewhere.
std::array<std::int64_t, kAttributeTermCount> AttributeTermValues(const std::array<std::int64_t, 3>& dyad,
                                                                  const std::array<std::int64_t, 8>& twoStar,
                                                                  const std::array<std::int64_t, 4>& triangle);

// The parameter of term t (1..10) of row r, and the ten of row r at once (index t - 1), for a
// caller that weighs many dyads with the same parameters.
double AttributeTermParam(const ModelTerms& model, int r, int t);
std::array<double, kAttributeTermCount> AttributeTermParams(const ModelTerms& model, int r);

}  // namespace vellamy
