#pragma once
// The points of a trace drawn on a width of `columns` pixels. Up to two samples a column every
// sample is a point; with more, each column's samples give two points, their smallest and their
// largest value in the order they came, so that the drawing looks the same (every spike stays)
// while its size is bounded by the width, whatever the number of samples.
#include <cstddef>
#include <utility>
#include <vector>

namespace vellamy {

// (sample number from 1, value) pairs.
std::vector<std::pair<double, double>> TracePoints(const std::vector<double>& values, std::size_t columns);

}  // namespace vellamy
