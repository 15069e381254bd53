#include "fit/LogisticFit.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "fit/DesignRows.h"
#include "progress/Progress.h"

namespace vellamy {
namespace {

using Matrix = Eigen::MatrixXd;
using Vector = Eigen::VectorXd;
using LongMatrix = Eigen::Matrix<long double, Eigen::Dynamic, Eigen::Dynamic>;
using LongVector = Eigen::Matrix<long double, Eigen::Dynamic, 1>;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Of one network's progress: the first pass, which reads or computes every row.
constexpr double kFirstPassShare = 0.8;
// A column whose variance left after the edge and the columns kept before it is below this
// share of its own is a combination of them.
constexpr long double kCollinearShare = 1e-9L;
constexpr int kMaxHalvings = 30;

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
    // Bytes a row takes in the blocks and its share of the table of row numbers.
    static std::size_t RowBytes(std::int32_t columns) {
        return sizeof(std::int32_t) * static_cast<std::size_t>(columns) + 2 * sizeof(std::int64_t) +
               4 * sizeof(std::uint32_t);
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

// The rows of one network as weighted rows: from the merged table, or from the source itself.
class WeightedRows {
public:
    using Visit = std::function<void(const std::int64_t* values, double dyads, double ties)>;
    WeightedRows(DesignRows& source, MergedRows& table, bool merged)
        : source_(source), table_(table), merged_(merged) {}

    void ForEach(const Visit& visit, Progress& progress) {
        progress.CheckStop();
        if (merged_) {
            std::vector<std::int64_t> values(static_cast<std::size_t>(source_.ColumnCount()));
            for (std::size_t r = 0; r < table_.Rows(); ++r) {
                std::copy(table_.Row(r), table_.Row(r) + values.size(), values.begin());
                visit(values.data(), table_.Dyads(r), table_.Ties(r));
            }
            return;
        }
        source_.ForEachRow([&](const std::int64_t* values, bool tie) { visit(values, 1.0, tie ? 1.0 : 0.0); },
                           progress, false);
    }

private:
    DesignRows& source_;
    MergedRows& table_;
    bool merged_;
};

double Softplus(double x) { return x > 0 ? x + std::log1p(std::exp(-x)) : std::log1p(std::exp(x)); }

// The sums over every dyad the columns' checks and scales need.
struct Moments {
    long double Dyads = 0, Ties = 0;
    std::vector<std::int64_t> Min, Max;
    LongVector Sum;
    LongMatrix Cross;
};

Moments MomentsOf(WeightedRows& rows, std::int32_t columns, Progress& progress) {
    Moments m;
    const auto k = static_cast<Eigen::Index>(columns);
    m.Min.assign(static_cast<std::size_t>(columns), std::numeric_limits<std::int64_t>::max());
    m.Max.assign(static_cast<std::size_t>(columns), std::numeric_limits<std::int64_t>::min());
    m.Sum = LongVector::Zero(k);
    m.Cross = LongMatrix::Zero(k, k);
    rows.ForEach(
        [&](const std::int64_t* x, double dyads, double ties) {
            m.Dyads += dyads;
            m.Ties += ties;
            for (Eigen::Index a = 0; a < k; ++a) {
                m.Min[a] = std::min(m.Min[a], x[a]);
                m.Max[a] = std::max(m.Max[a], x[a]);
                const long double wa = dyads * static_cast<long double>(x[a]);
                m.Sum[a] += wa;
                for (Eigen::Index b = 0; b <= a; ++b) m.Cross(a, b) += wa * static_cast<long double>(x[b]);
            }
        },
        progress);
    return m;
}

std::string Join(const std::vector<std::string>& words) {
    std::string text;
    for (const auto& word : words) text += (text.empty() ? "" : ", ") + word;
    return text;
}

// What one pass at the estimates gives: the deviance, the score and the Fisher information,
// and how the step that led there moved each dyad's fitted value.
struct PassSums {
    double Deviance = 0;
    Vector Score;
    Matrix Information;
    double MoveMax = 0;                 // largest |change of the linear predictor|
    double TieMoveMin = HUGE_VAL;       // smallest change at a dyad with a tie
    double NonTieMoveMax = -HUGE_VAL;   // largest change at a dyad without one
    double Strict = 0;                  // largest move toward a row's only tie value
};

}  // namespace

NetworkFit FitPseudoLikelihood(DesignRows& source, const std::vector<std::string>& names, Progress& progress,
                               std::size_t mergedRowBytes) {
    const std::int32_t columns = source.ColumnCount();
    NetworkFit fit;
    fit.Estimates.assign(static_cast<std::size_t>(columns) + 1, kNaN);
    fit.StandardErrors.assign(static_cast<std::size_t>(columns) + 1, kNaN);
    fit.Deviance = kNaN;

    // The first pass: merge what fits.
    MergedRows table(columns, mergedRowBytes / MergedRows::RowBytes(columns));
    bool merged = true;
    {
        ProgressShare first(progress, kFirstPassShare);
        source.ForEachRow(
            [&](const std::int64_t* values, bool tie) {
                if (merged && !table.Add(values, tie)) {
                    merged = false;
                    table.Release();
                }
            },
            first, true);
    }
    WeightedRows rows(source, table, merged);
    const Moments m = MomentsOf(rows, columns, progress);

    if (m.Dyads == 0) {
        fit.Warnings.push_back("no dyad: not fitted");
        return fit;
    }
    if (m.Ties == 0 || m.Ties == m.Dyads) {
        fit.Warnings.push_back(std::string(m.Ties == 0 ? "no dyad holds a tie" : "every dyad holds a tie") +
                               ": separation, the edge estimate runs off to infinity; not fitted");
        return fit;
    }

    // Columns kept: not constant, and not a combination of the edge and the columns kept before.
    std::vector<std::int32_t> kept;
    for (std::int32_t c = 0; c < columns; ++c) {
        if (m.Min[c] == m.Max[c]) {
            fit.Warnings.push_back("constant column " + names[c] + " (" + std::to_string(m.Min[c]) +
                                   " at every dyad) left out");
            continue;
        }
        auto centred = [&](std::int32_t a, std::int32_t b) {
            const std::int32_t hi = std::max(a, b), lo = std::min(a, b);
            return m.Cross(hi, lo) - m.Sum[a] * m.Sum[b] / m.Dyads;
        };
        const long double own = centred(c, c);
        if (!kept.empty()) {
            const auto size = static_cast<Eigen::Index>(kept.size());
            LongMatrix keptCov(size, size);
            LongVector with(size);
            for (Eigen::Index a = 0; a < size; ++a) {
                with[a] = centred(kept[a], c);
                for (Eigen::Index b = 0; b < size; ++b) keptCov(a, b) = centred(kept[a], kept[b]);
            }
            const LongVector coefficients = keptCov.ldlt().solve(with);
            const long double left = own - with.dot(coefficients);
            if (left <= kCollinearShare * own) {
                std::vector<std::string> partners;
                long double constant = m.Sum[c] / m.Dyads;
                for (Eigen::Index a = 0; a < size; ++a) {
                    constant -= coefficients[a] * m.Sum[kept[a]] / m.Dyads;
                    if (std::fabs(coefficients[a]) * std::sqrt(keptCov(a, a)) > 1e-6L * std::sqrt(own))
                        partners.push_back(names[kept[a]]);
                }
                if (std::fabs(constant) > 1e-6L * std::max<long double>(1, std::fabs(m.Sum[c] / m.Dyads)))
                    partners.insert(partners.begin(), "edge");
                fit.Warnings.push_back("column " + names[c] + " is collinear with " + Join(partners) + ": left out");
                continue;
            }
        }
        kept.push_back(c);
    }

    // Newton's method on the kept columns, centred and scaled to unit standard deviation.
    const auto p = static_cast<Eigen::Index>(kept.size()) + 1;
    Vector mean = Vector::Zero(p), inverseScale = Vector::Ones(p);
    for (Eigen::Index a = 1; a < p; ++a) {
        const std::int32_t c = kept[static_cast<std::size_t>(a - 1)];
        mean[a] = static_cast<double>(m.Sum[c] / m.Dyads);
        const long double variance = (m.Cross(c, c) - m.Sum[c] * m.Sum[c] / m.Dyads) / m.Dyads;
        inverseScale[a] = static_cast<double>(1 / std::sqrt(variance));
    }
    auto pass = [&](const Vector& gamma, const Vector* step) {
        PassSums sums;
        sums.Score = Vector::Zero(p);
        sums.Information = Matrix::Zero(p, p);
        Vector z(p);
        z[0] = 1;
        rows.ForEach(
            [&](const std::int64_t* x, double dyads, double ties) {
                for (Eigen::Index a = 1; a < p; ++a)
                    z[a] = (static_cast<double>(x[kept[static_cast<std::size_t>(a - 1)]]) - mean[a]) * inverseScale[a];
                const double eta = gamma.dot(z);
                const double fitted = 1 / (1 + std::exp(-eta));
                const double weight = dyads * fitted * (1 - fitted);
                sums.Deviance += 2 * (ties * Softplus(-eta) + (dyads - ties) * Softplus(eta));
                sums.Score.noalias() += (ties - dyads * fitted) * z;
                sums.Information.selfadjointView<Eigen::Lower>().rankUpdate(z, weight);
                if (step) {
                    const double move = step->dot(z);
                    sums.MoveMax = std::max(sums.MoveMax, std::fabs(move));
                    if (ties > 0) sums.TieMoveMin = std::min(sums.TieMoveMin, move);
                    if (ties < dyads) sums.NonTieMoveMax = std::max(sums.NonTieMoveMax, move);
                    if (ties == dyads) sums.Strict = std::max(sums.Strict, move);
                    if (ties == 0) sums.Strict = std::max(sums.Strict, -move);
                }
            },
            progress);
        sums.Information = sums.Information.selfadjointView<Eigen::Lower>();
        return sums;
    };
    // A step along which no dyad's fitted value moves away from its tie value and some move
    // toward it: the likelihood rises along it without bound.
    auto separates = [](const PassSums& sums) {
        const double tolerance = 1e-6 * sums.MoveMax;
        return sums.MoveMax > 0 && sums.TieMoveMin >= -tolerance && sums.NonTieMoveMax <= tolerance &&
               sums.Strict > 1e3 * tolerance;
    };
    auto separatingNames = [&](const Vector& step) {
        std::vector<std::string> found;
        const double largest = step.tail(p - 1).cwiseAbs().maxCoeff();
        for (Eigen::Index a = 1; a < p; ++a)
            if (std::fabs(step[a]) >= 1e-3 * largest) found.push_back(names[kept[static_cast<std::size_t>(a - 1)]]);
        return found;
    };

    Vector gamma = Vector::Zero(p);
    gamma[0] = static_cast<double>(std::log(m.Ties / (m.Dyads - m.Ties)));
    PassSums at = pass(gamma, nullptr);
    bool separated = false, singular = false;
    std::vector<std::string> separating;
    Vector step;
    for (std::int32_t iteration = 1; iteration <= kMaxFitIterations; ++iteration) {
        progress.Set(kFirstPassShare + (1 - kFirstPassShare) * iteration / kMaxFitIterations);
        const Eigen::LDLT<Matrix> solver(at.Information);
        const Vector d = solver.vectorD();
        if (solver.info() != Eigen::Success || !(d.minCoeff() > 1e-14 * d.cwiseAbs().maxCoeff())) {
            // The information vanishes along a direction the estimates run off in.
            singular = true;
            if (iteration > 1 && p > 1 && separates(at)) {
                separated = true;
                separating = separatingNames(step);
            }
            break;
        }
        step = solver.solve(at.Score);
        Vector next = gamma + step;
        PassSums there = pass(next, &step);
        for (int halving = 0; halving < kMaxHalvings && !(there.Deviance <= at.Deviance * (1 + 1e-12) + 1e-12);
             ++halving) {
            step /= 2;
            next = gamma + step;
            there = pass(next, &step);
        }
        fit.Iterations = iteration;
        bool still = false;
        for (Eigen::Index a = 0; a < p; ++a)
            if (std::fabs(step[a]) > kFitTolerance * (1 + std::fabs(next[a]))) still = true;
        const bool devianceSettled =
            std::fabs(there.Deviance - at.Deviance) <= kFitTolerance * (std::fabs(there.Deviance) + 0.1);
        gamma = next;
        at = std::move(there);
        if (devianceSettled && !still) {
            fit.Converged = true;
            break;
        }
        if (iteration >= 3 && p > 1 && separates(at)) {
            separated = true;
            separating = separatingNames(step);
            break;
        }
    }
    fit.Deviance = at.Deviance;
    if (!fit.Converged) {
        if (separated)
            fit.Warnings.push_back("separation: the estimates of " + Join(separating) +
                                   " run off to infinity; not fitted");
        else if (singular)
            fit.Warnings.push_back("the Fisher information is singular after " + std::to_string(fit.Iterations) +
                                   " steps; not fitted");
        else
            fit.Warnings.push_back("no convergence in " + std::to_string(fit.Iterations) + " steps; not fitted");
        return fit;
    }

    // Back to the columns as they are: beta = T gamma.
    Matrix t = Matrix::Zero(p, p);
    t(0, 0) = 1;
    for (Eigen::Index a = 1; a < p; ++a) {
        t(0, a) = -mean[a] * inverseScale[a];
        t(a, a) = inverseScale[a];
    }
    const Vector beta = t * gamma;
    const Matrix covariance = t * at.Information.ldlt().solve(Matrix::Identity(p, p)) * t.transpose();
    fit.Estimates[0] = beta[0];
    fit.StandardErrors[0] = std::sqrt(covariance(0, 0));
    for (Eigen::Index a = 1; a < p; ++a) {
        const auto c = static_cast<std::size_t>(kept[static_cast<std::size_t>(a - 1)]) + 1;
        fit.Estimates[c] = beta[a];
        fit.StandardErrors[c] = std::sqrt(covariance(a, a));
    }
    return fit;
}

}  // namespace vellamy
