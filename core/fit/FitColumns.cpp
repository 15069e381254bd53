#include "fit/FitColumns.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "fit/WeightedRows.h"
#include "io/NumberFormat.h"

namespace vellamy {
namespace {

using LongMatrix = Eigen::Matrix<long double, Eigen::Dynamic, Eigen::Dynamic>;
using LongVector = Eigen::Matrix<long double, Eigen::Dynamic, 1>;

// A column whose variance left after the edge and the columns kept before it is below this
// share of its own is a combination of them.
constexpr long double kCollinearShare = 1e-9L;
// A kept column is named as a partner of a combination when its part of the combination
// (coefficient times its own spread) is above this share of the column's spread; the edge
// when the combination's constant is above this share of the column's mean (or of 1).
constexpr long double kPartnerShare = 1e-6L;

// A whole number as an integer ("3"), a real in the default real form.
std::string ValueText(double value) {
    if (value == std::trunc(value) && std::fabs(value) < 0x1p53) return std::to_string(static_cast<std::int64_t>(value));
    return FormatReal(value);
}

}  // namespace

Moments MomentsOf(WeightedRows& rows, Progress& progress) {
    const std::int32_t columns = rows.ColumnCount();
    Moments m;
    const auto k = static_cast<Eigen::Index>(columns);
    m.Min.assign(static_cast<std::size_t>(columns), HUGE_VAL);
    m.Max.assign(static_cast<std::size_t>(columns), -HUGE_VAL);
    m.Sum = LongVector::Zero(k);
    m.Cross = LongMatrix::Zero(k, k);
    rows.ForEach(
        [&](const double* x, double dyads, double ties) {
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

ColumnChoice ChooseColumns(const Moments& m, const std::vector<std::string>& names) {
    const auto columns = static_cast<std::int32_t>(m.Min.size());
    ColumnChoice choice;
    std::vector<std::int32_t>& kept = choice.Kept;
    for (std::int32_t c = 0; c < columns; ++c) {
        if (m.Min[c] == m.Max[c]) {
            choice.Warnings.push_back("constant column " + names[c] + " (" + ValueText(m.Min[c]) +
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
                    if (std::fabs(coefficients[a]) * std::sqrt(keptCov(a, a)) > kPartnerShare * std::sqrt(own))
                        partners.push_back(names[kept[a]]);
                }
                if (std::fabs(constant) > kPartnerShare * std::max<long double>(1, std::fabs(m.Sum[c] / m.Dyads)))
                    partners.insert(partners.begin(), "edge");
                choice.Warnings.push_back("column " + names[c] + " is collinear with " + JoinNames(partners) +
                                          ": left out");
                continue;
            }
        }
        kept.push_back(c);
    }
    return choice;
}

std::string JoinNames(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

}  // namespace vellamy
