#pragma once
// Whether a point lies in the convex hull of a sample of points, by the linear program of its
// weights (is there lambda >= 0, sum 1, with sum lambda_m z_m = q?), solved by the first phase
// of the simplex method; and the step length of Hummel, Hunter and Handcock (2012) built on it.
#include <Eigen/Dense>

namespace vellamy {

// Rows of `points` are the sample; `point` has as many entries as it has columns.
bool InConvexHull(const Eigen::MatrixXd& points, const Eigen::VectorXd& point);

// The largest g in [0, 1] for which mean + (1 + margin) g (target - mean) still lies in the
// sample's hull (mean: the sample's mean), to 1e-4 by bisection: the share of the way towards
// `target` a Geyer-Thompson step can be trusted to go.
double HullStepLength(const Eigen::MatrixXd& points, const Eigen::VectorXd& target, double margin);

}  // namespace vellamy
