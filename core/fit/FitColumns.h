#pragma once
// Which columns enter the fit: the sums over every dyad that the checks and the scales need,
// and the choice made from them. A column that is constant over the dyads, or a combination of
// the edge and the columns kept before it, carries no information of its own (the Fisher
// information would be singular), so it is left out with a warning that names it and, for a
// combination, the terms it is a combination of.
#include <Eigen/Dense>

#include <cstdint>
#include <string>
#include <vector>

namespace vellamy {

class Progress;
class WeightedRows;

struct Moments {
    long double Dyads = 0, Ties = 0;
    std::vector<double> Min, Max;  // of each column
    Eigen::Matrix<long double, Eigen::Dynamic, 1> Sum;  // of each column, over the dyads
    // Of each pair's product, over the dyads; the lower triangle only.
    Eigen::Matrix<long double, Eigen::Dynamic, Eigen::Dynamic> Cross;
};

// One pass over the rows.
Moments MomentsOf(WeightedRows& rows, Progress& progress);

struct ColumnChoice {
    std::vector<std::int32_t> Kept;  // source column numbers, ascending
    std::vector<std::string> Warnings;
};

// Columns in source order: a later column is measured against the edge and the columns kept
// before it, so of two collinear columns the later one is left out. `names` are the source's
// columns (without the edge); `m` needs at least one dyad.
ColumnChoice ChooseColumns(const Moments& m, const std::vector<std::string>& names);

// "a, b, c"
std::string JoinNames(const std::vector<std::string>& names);

}  // namespace vellamy
