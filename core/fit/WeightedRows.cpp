#include "fit/WeightedRows.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "fit/DesignRows.h"
#include "progress/Progress.h"

namespace vellamy {

// Distinct rows with their dyad and tie counts, in blocks (so that growing never copies the
// rows), found through an open-addressed table of row numbers. Values are held in 32 bits; a
// row with a larger value does not fit, as a row beyond the limit does not.
class MergedRows {
public:
    MergedRows(std::int32_t columns, std::size_t maxRows)
        : columns_(columns), maxRows_(maxRows), scratch_(static_cast<std::size_t>(columns)) {
        slots_.assign(1024, 0);
    }

    // False when the row does not fit the table.
    bool Add(const std::int64_t* values, bool tie) {
        for (std::int32_t c = 0; c < columns_; ++c) {
            if (values[c] < std::numeric_limits<std::int32_t>::min() || values[c] > std::numeric_limits<std::int32_t>::max())
                return false;
            scratch_[c] = static_cast<std::int32_t>(values[c]);
        }
        const std::uint64_t hash = Hash(scratch_.data());
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            const std::uint32_t held = slots_[slot];
            if (held == 0) break;
            if (std::equal(scratch_.begin(), scratch_.end(), Row(held - 1))) {
                Counts(held - 1)[0] += 1;
                Counts(held - 1)[1] += tie;
                return true;
            }
        }
        if (rows_ >= maxRows_) return false;
        if (rows_ % kBlockRows == 0) {
            values_.emplace_back(new std::int32_t[kBlockRows * static_cast<std::size_t>(std::max(columns_, 1))]);
            counts_.emplace_back(new std::int64_t[2 * kBlockRows]);
        }
        std::copy(scratch_.begin(), scratch_.end(), MutableRow(rows_));
        Counts(rows_)[0] = 1;
        Counts(rows_)[1] = tie;
        ++rows_;
        if (2 * rows_ > slots_.size()) {
            Rehash(2 * slots_.size());
        } else {
            std::size_t slot = hash & mask;
            while (slots_[slot] != 0) slot = (slot + 1) & mask;
            slots_[slot] = static_cast<std::uint32_t>(rows_);
        }
        return true;
    }
    std::size_t Rows() const { return rows_; }
    const std::int32_t* Row(std::size_t r) const {
        return &values_[r / kBlockRows][(r % kBlockRows) * static_cast<std::size_t>(columns_)];
    }
    double Dyads(std::size_t r) const { return static_cast<double>(Counts(r)[0]); }
    double Ties(std::size_t r) const { return static_cast<double>(Counts(r)[1]); }
    void Release() {
        values_.clear();
        values_.shrink_to_fit();
        counts_.clear();
        counts_.shrink_to_fit();
        slots_.clear();
        slots_.shrink_to_fit();
        rows_ = 0;
    }

private:
    static constexpr std::size_t kBlockRows = 4096;

    std::int32_t* MutableRow(std::size_t r) {
        return &values_[r / kBlockRows][(r % kBlockRows) * static_cast<std::size_t>(columns_)];
    }
    std::int64_t* Counts(std::size_t r) const { return &counts_[r / kBlockRows][2 * (r % kBlockRows)]; }
    std::uint64_t Hash(const std::int32_t* values) const {
        std::uint64_t h = 0x9e3779b97f4a7c15ULL;
        for (std::int32_t c = 0; c < columns_; ++c) {
            h ^= static_cast<std::uint64_t>(static_cast<std::uint32_t>(values[c])) + 0x9e3779b97f4a7c15ULL + (h << 6) +
                 (h >> 2);
            h *= 0xbf58476d1ce4e5b9ULL;
        }
        return h ^ (h >> 31);
    }
    void Rehash(std::size_t size) {
        slots_.assign(size, 0);
        const std::size_t mask = size - 1;
        for (std::size_t r = 0; r < rows_; ++r) {
            std::size_t slot = Hash(Row(r)) & mask;
            while (slots_[slot] != 0) slot = (slot + 1) & mask;
            slots_[slot] = static_cast<std::uint32_t>(r + 1);
        }
    }

    std::int32_t columns_;
    std::size_t maxRows_;
    std::size_t rows_ = 0;
    std::vector<std::int32_t> scratch_;
    std::vector<std::unique_ptr<std::int32_t[]>> values_;
    std::vector<std::unique_ptr<std::int64_t[]>> counts_;
    std::vector<std::uint32_t> slots_;
};

WeightedRows::WeightedRows(DesignRows& source, std::size_t mergedRowBytes, Progress& progress)
    : source_(source),
      table_(std::make_unique<MergedRows>(source.ColumnCount(), mergedRowBytes / RowBytes(source.ColumnCount()))) {
    source_.ForEachRow(
        [&](const std::int64_t* values, bool tie) {
            if (merged_ && !table_->Add(values, tie)) {
                merged_ = false;
                table_->Release();
            }
        },
        progress, true);
}

WeightedRows::~WeightedRows() = default;

std::int32_t WeightedRows::ColumnCount() const { return source_.ColumnCount(); }

void WeightedRows::ForEach(const Visit& visit, Progress& progress) {
    progress.CheckStop();
    if (merged_) {
        std::vector<std::int64_t> values(static_cast<std::size_t>(source_.ColumnCount()));
        for (std::size_t r = 0; r < table_->Rows(); ++r) {
            std::copy(table_->Row(r), table_->Row(r) + values.size(), values.begin());
            visit(values.data(), table_->Dyads(r), table_->Ties(r));
        }
        return;
    }
    source_.ForEachRow([&](const std::int64_t* values, bool tie) { visit(values, 1.0, tie ? 1.0 : 0.0); }, progress,
                       false);
}

std::size_t WeightedRows::RowBytes(std::int32_t columns) {
    return sizeof(std::int32_t) * static_cast<std::size_t>(columns) + 2 * sizeof(std::int64_t) +
           4 * sizeof(std::uint32_t);
}

}  // namespace vellamy
