#include "fit/ConvexHull.h"

#include <cmath>
#include <vector>

namespace vellamy {
namespace {

constexpr double kPivotTolerance = 1e-11;

}  // namespace

bool InConvexHull(const Eigen::MatrixXd& points, const Eigen::VectorXd& point) {
    const Eigen::Index m = points.rows(), p = points.cols();
    if (m == 0) return false;
    const Eigen::Index rows = p + 1, columns = m + rows;  // the weights, then one artificial a row
    // Tableau: [A | I | b], A's rows the coordinates and the sum of the weights; each row's sign
    // makes its b non-negative, so the artificials start as the basis.
    Eigen::MatrixXd t = Eigen::MatrixXd::Zero(rows, columns + 1);
    double scale = 1;
    for (Eigen::Index k = 0; k < p; ++k) {
        for (Eigen::Index j = 0; j < m; ++j) t(k, j) = points(j, k);
        t(k, columns) = point(k);
        scale = std::max({scale, std::abs(point(k)), points.col(k).cwiseAbs().maxCoeff()});
    }
    for (Eigen::Index j = 0; j < m; ++j) t(p, j) = 1;
    t(p, columns) = 1;
    for (Eigen::Index r = 0; r < rows; ++r) {
        if (t(r, columns) < 0) t.row(r) *= -1;
        t(r, m + r) = 1;
    }
    std::vector<Eigen::Index> basis(static_cast<std::size_t>(rows));
    for (Eigen::Index r = 0; r < rows; ++r) basis[static_cast<std::size_t>(r)] = m + r;
    // Reduced costs of minimising the artificials' sum: minus the column sums of the rows.
    Eigen::RowVectorXd cost = Eigen::RowVectorXd::Zero(columns + 1);
    for (Eigen::Index j = m; j < columns; ++j) cost(j) = 1;
    for (Eigen::Index r = 0; r < rows; ++r) cost -= t.row(r);
    const double tolerance = kPivotTolerance * scale;
    // Bland's rule (lowest entering and leaving index) cannot cycle; the bound is far above the
    // pivots a problem of p + 1 rows needs.
    for (Eigen::Index pivots = 0; pivots < 50 * (columns + 1); ++pivots) {
        Eigen::Index enter = -1;
        for (Eigen::Index j = 0; j < columns; ++j)
            if (cost(j) < -tolerance) {
                enter = j;
                break;
            }
        if (enter < 0) break;
        Eigen::Index leave = -1;
        double best = 0;
        for (Eigen::Index r = 0; r < rows; ++r) {
            if (t(r, enter) <= tolerance) continue;
            const double ratio = t(r, columns) / t(r, enter);
            if (leave < 0 || ratio < best - 1e-14 ||
                (ratio <= best + 1e-14 && basis[static_cast<std::size_t>(r)] < basis[static_cast<std::size_t>(leave)]))
                leave = r, best = ratio;
        }
        if (leave < 0) break;  // unbounded cannot happen: the objective is bounded below by 0
        t.row(leave) /= t(leave, enter);
        for (Eigen::Index r = 0; r < rows; ++r)
            if (r != leave && t(r, enter) != 0) t.row(r) -= t(r, enter) * t.row(leave);
        cost -= cost(enter) * t.row(leave);
        basis[static_cast<std::size_t>(leave)] = enter;
    }
    // The artificials' sum left over is minus the cost's right-hand entry.
    return -cost(columns) <= 1e-9 * scale;
}

double HullStepLength(const Eigen::MatrixXd& points, const Eigen::VectorXd& target, double margin) {
    const Eigen::VectorXd mean = points.colwise().mean().transpose();
    const Eigen::VectorXd way = (1 + margin) * (target - mean);
    if (InConvexHull(points, mean + way)) return 1;
    double low = 0, high = 1;
    while (high - low > 1e-4) {
        const double g = (low + high) / 2;
        (InConvexHull(points, mean + g * way) ? low : high) = g;
    }
    return low;
}

}  // namespace vellamy
