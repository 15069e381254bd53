#pragma once
// Design rows held in memory, for the fit's tests: each row's columns and tie, and a count of
// the passes read.
#include <cstdint>
#include <functional>
#include <vector>

#include "fit/DesignRows.h"

namespace vellamy::testing {

class TableRows : public DesignRows {
public:
    TableRows(std::int32_t columns, std::vector<std::vector<std::int64_t>> x, std::vector<int> ties)
        : columns_(columns), x_(std::move(x)), ties_(std::move(ties)) {}
    // Dyads d = 0 .. count - 1 with the columns row(d) and the tie tie(d).
    TableRows(std::int32_t columns, int count, const std::function<std::vector<std::int64_t>(int)>& row,
              const std::function<int(int)>& tie)
        : columns_(columns) {
        for (int d = 0; d < count; ++d) {
            x_.push_back(row(d));
            ties_.push_back(tie(d));
        }
    }
    std::int32_t ColumnCount() const override { return columns_; }
    void ForEachRow(const Visit& visit, Progress&, bool) override {
        ++passes;
        for (std::size_t r = 0; r < x_.size(); ++r) {
            const std::vector<double> row(x_[r].begin(), x_[r].end());
            visit(row.data(), ties_[r] != 0);
        }
    }
    int passes = 0;

private:
    std::int32_t columns_;
    std::vector<std::vector<std::int64_t>> x_;
    std::vector<int> ties_;
};

}  // namespace vellamy::testing
