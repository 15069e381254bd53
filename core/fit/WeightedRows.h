#pragma once
// A network's rows as weighted rows: each distinct row once, with its dyad count and tie count,
// so that the fit's many passes cost the distinct rows, not the dyads. Memory stays bounded:
// when the distinct rows would take more than the bytes allowed, or a whole-number value does
// not fit 32 bits, the table is dropped and every pass reads the source anew, a row at a time.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace vellamy {

class DesignRows;
class MergedRows;
class Progress;

class WeightedRows {
public:
    using Visit = std::function<void(const double* values, double dyads, double ties)>;

    // Reads `source` once, reporting the fraction read on `progress`, and keeps the merged
    // table when its distinct rows fit `mergedRowBytes` (RowBytes each).
    WeightedRows(DesignRows& source, std::size_t mergedRowBytes, Progress& progress);
    ~WeightedRows();
    WeightedRows(const WeightedRows&) = delete;
    WeightedRows& operator=(const WeightedRows&) = delete;

    std::int32_t ColumnCount() const;
    bool Merged() const { return merged_; }
    // One pass over the rows (merged: each distinct row once, in the order first seen;
    // streamed: each dyad with weight 1). Checks for a stop before it starts and, streamed,
    // as it goes.
    void ForEach(const Visit& visit, Progress& progress);

    // What one distinct row of `columns` values costs (whole numbers, or with `real` doubles):
    // its values, its counts and its share of the table that finds it.
    static std::size_t RowBytes(std::int32_t columns, bool real = false);

private:
    DesignRows& source_;
    std::unique_ptr<MergedRows> table_;
    bool merged_ = true;
};

}  // namespace vellamy
