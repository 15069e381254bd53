/*
 * Reads a design once and, while it can, merges equal rows into one table entry with a dyad count
 * and a tie count, so that later passes cost the distinct rows. MergedTable picks a 32-bit integer
 * table or a double table by the source's RealColumns, and bounds it at mergedRowBytes divided by
 * RowBytes rows. The constructor feeds every row to Add; the first Add that fails clears merged_
 * and releases the table, and ForEach then streams the source with weight 1 a dyad instead of
 * reading the table.
 */
#include "fit/WeightedRows.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <limits>
#include <vector>

#include "fit/DesignRows.h"
#include "progress/Progress.h"

namespace vellamy {

// Distinct rows with their dyad and tie counts, in blocks (so that growing never copies the
// rows), found through an open-addressed table of row numbers. Whole-number columns are held in
// 32 bits (a row with a larger value, or one that is no whole number, does not fit, as a row
// beyond the limit does not); columns with real values as doubles, compared bit for bit.
class MergedRows {
public:
    virtual ~MergedRows() = default;
    // False when the row does not fit the table.
    virtual bool Add(const double* values, bool tie) = 0;
    virtual std::size_t Rows() const = 0;
    virtual void CopyRow(std::size_t r, double* values) const = 0;
    virtual double Dyads(std::size_t r) const = 0;
    virtual double Ties(std::size_t r) const = 0;
    virtual void Release() = 0;
};

namespace {

template <typename Cell>
class MergedRowsOf final : public MergedRows {
public:
    MergedRowsOf(std::int32_t columns, std::size_t maxRows)
        : columns_(columns), maxRows_(maxRows), scratch_(static_cast<std::size_t>(columns)) {
        // 1024 slots, a power of two, so that hash & (size - 1) indexes the table; Rehash only
        // ever doubles it, which keeps the size a power of two.
        slots_.assign(1024, 0);
    }

    bool Add(const double* values, bool tie) override {
        for (std::int32_t c = 0; c < columns_; ++c) {
            // A value out of the int32 range, a NaN (which fails both comparisons) or a fraction
            // refuses the whole row, and the caller falls back to streaming.
            if constexpr (std::is_same_v<Cell, std::int32_t>) {
                if (!(values[c] >= std::numeric_limits<std::int32_t>::min() &&
                      values[c] <= std::numeric_limits<std::int32_t>::max()) ||
                    values[c] != std::trunc(values[c]))
                    return false;
            }
            scratch_[c] = static_cast<Cell>(values[c]);
        }
        const std::uint64_t hash = Hash(scratch_.data());
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            const std::uint32_t held = slots_[slot];
            // Slots hold row number + 1, so 0 marks an empty slot; the linear probe ends at the
            // first empty one, which means the row is new.
            if (held == 0) break;
            // With zero columns every row equals every other, so the first held slot is a match.
            if (scratch_.empty() || std::memcmp(scratch_.data(), Row(held - 1), sizeof(Cell) * scratch_.size()) == 0) {
                Counts(held - 1)[0] += 1;
                Counts(held - 1)[1] += tie;
                return true;
            }
        }
        // The limit applies only to a new distinct row; repeats of rows already held still count
        // after it is reached.
        if (rows_ >= maxRows_) return false;
        // A new block is allocated every kBlockRows rows, so earlier rows never move;
        // max(columns_, 1) keeps a block nonempty at zero columns.
        if (rows_ % kBlockRows == 0) {
            values_.emplace_back(new Cell[kBlockRows * static_cast<std::size_t>(std::max(columns_, 1))]);
            counts_.emplace_back(new std::int64_t[2 * kBlockRows]);
        }
        std::copy(scratch_.begin(), scratch_.end(), MutableRow(rows_));
        Counts(rows_)[0] = 1;
        Counts(rows_)[1] = tie;
        ++rows_;
        // Keeps the table at most half full: e.g. the 513th row in 1024 slots doubles it to 2048,
        // and Rehash reinserts every row, this one included, so it is not placed here as well.
        if (2 * rows_ > slots_.size()) {
            Rehash(2 * slots_.size());
        } else {
            // mask still matches the table's size here, since no rehash took place.
            std::size_t slot = hash & mask;
            while (slots_[slot] != 0) slot = (slot + 1) & mask;
            slots_[slot] = static_cast<std::uint32_t>(rows_);
        }
        return true;
    }
    std::size_t Rows() const override { return rows_; }
    void CopyRow(std::size_t r, double* values) const override {
        const Cell* row = Row(r);
        for (std::int32_t c = 0; c < columns_; ++c) values[c] = static_cast<double>(row[c]);
    }
    double Dyads(std::size_t r) const override { return static_cast<double>(Counts(r)[0]); }
    double Ties(std::size_t r) const override { return static_cast<double>(Counts(r)[1]); }
    // Frees every block and the slots; once a row has failed, ForEach never reads the table again.
    void Release() override {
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

    const Cell* Row(std::size_t r) const {
        return &values_[r / kBlockRows][(r % kBlockRows) * static_cast<std::size_t>(columns_)];
    }
    Cell* MutableRow(std::size_t r) {
        return &values_[r / kBlockRows][(r % kBlockRows) * static_cast<std::size_t>(columns_)];
    }
    std::int64_t* Counts(std::size_t r) const { return &counts_[r / kBlockRows][2 * (r % kBlockRows)]; }
    static std::uint64_t Bits(std::int32_t value) { return static_cast<std::uint32_t>(value); }
    static std::uint64_t Bits(double value) { return std::bit_cast<std::uint64_t>(value); }
    // Mixes each cell's bits into h column by column; equal rows give equal hashes, which both the
    // probe in Add and Rehash rely on.
    std::uint64_t Hash(const Cell* values) const {
        std::uint64_t h = 0x9e3779b97f4a7c15ULL;
        for (std::int32_t c = 0; c < columns_; ++c) {
            h ^= Bits(values[c]) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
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
    std::vector<Cell> scratch_;
    std::vector<std::unique_ptr<Cell[]>> values_;
    std::vector<std::unique_ptr<std::int64_t[]>> counts_;
    std::vector<std::uint32_t> slots_;
};

// maxRows is how many rows of RowBytes fit the byte limit; e.g. 3 whole-number columns cost 12 +
// 16 + 16 = 44 bytes, so 44,000 bytes allow 1,000 rows.
std::unique_ptr<MergedRows> MergedTable(const DesignRows& source, std::size_t mergedRowBytes) {
    const std::int32_t columns = source.ColumnCount();
    const bool real = source.RealColumns();
    const std::size_t maxRows = mergedRowBytes / WeightedRows::RowBytes(columns, real);
    if (real) return std::make_unique<MergedRowsOf<double>>(columns, maxRows);
    return std::make_unique<MergedRowsOf<std::int32_t>>(columns, maxRows);
}

}  // namespace

WeightedRows::WeightedRows(DesignRows& source, std::size_t mergedRowBytes, Progress& progress)
    : source_(source), table_(MergedTable(source, mergedRowBytes)) {
    source_.ForEachRow(
        [&](const double* values, bool tie) {
            // Once merged_ is false no more rows are added, but the read still runs to the end of
            // the source.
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
        // The rows are copied back to doubles in the order first seen, one reused buffer for all
        // of them.
        std::vector<double> values(static_cast<std::size_t>(source_.ColumnCount()));
        for (std::size_t r = 0; r < table_->Rows(); ++r) {
            table_->CopyRow(r, values.data());
            visit(values.data(), table_->Dyads(r), table_->Ties(r));
        }
        return;
    }
    // The streamed pass: each dyad weighs 1 and its tie counts 1 or 0; reporting is left off here,
    // where the constructor reports it on its read.
    source_.ForEachRow([&](const double* values, bool tie) { visit(values, 1.0, tie ? 1.0 : 0.0); }, progress,
                       false);
}

std::size_t WeightedRows::RowBytes(std::int32_t columns, bool real) {
    // Four slot entries per row bound the slot array, which after a doubling holds up to about
    // four slots for each row it holds.
    return (real ? sizeof(double) : sizeof(std::int32_t)) * static_cast<std::size_t>(columns) + 2 * sizeof(std::int64_t) +
           4 * sizeof(std::uint32_t);
}

}  // namespace vellamy
