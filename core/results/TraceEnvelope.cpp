/*
 * Reduces a trace to at most two points per pixel column by keeping each column's lowest and
 * highest sample, in sample order.
 */
#include "results/TraceEnvelope.h"

namespace vellamy {

std::vector<std::pair<double, double>> TracePoints(const std::vector<double>& values, std::size_t columns) {
    std::vector<std::pair<double, double>> points;
    const std::size_t n = values.size();
    // With no columns, or at most two samples per column, every sample is returned as is.
    if (columns == 0 || n <= 2 * columns) {
        for (std::size_t k = 0; k < n; ++k) points.emplace_back(static_cast<double>(k + 1), values[k]);
        return points;
    }
    points.reserve(2 * columns);
    for (std::size_t c = 0; c < columns; ++c) {
        // Column c covers samples [c·n/columns, (c+1)·n/columns). For n = 10 and 4 columns that
        // gives 0–1, 2–4, 5–6 and 7–9, none empty since n > 2·columns.
        const std::size_t first = c * n / columns, end = (c + 1) * n / columns;
        std::size_t low = first, high = first;
        for (std::size_t k = first + 1; k < end; ++k) {
            if (values[k] < values[low]) low = k;
            if (values[k] > values[high]) high = k;
        }
        const std::size_t a = low < high ? low : high, b = low < high ? high : low;
        points.emplace_back(static_cast<double>(a + 1), values[a]);
        // A flat column, where the lowest and highest are the same sample, gives one point.
        if (b != a) points.emplace_back(static_cast<double>(b + 1), values[b]);
    }
    return points;
}

}  // namespace vellamy
