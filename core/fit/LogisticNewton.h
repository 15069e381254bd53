#pragma once
// Newton's method for the logistic regression of the tie on the scaled columns (for the logit
// link the same as IRLS), with step halving and a watch for separation.
//
// The deviance is convex, but a full Newton step can still overshoot and raise it (a high-
// leverage row with rare ties); the step is then halved until the deviance no longer rises.
// Complete or quasi-complete separation (the likelihood rises without bound along a direction,
// so estimates run off to infinity) is found from the step: one along which every dyad's fitted
// value moves toward its own tie value, or not at all, is such a direction.
#include <Eigen/Dense>

#include <cmath>
#include <cstdint>
#include <vector>

namespace vellamy {

class Progress;
class WeightedRows;
struct Moments;
struct ScaledColumns;

// Converged when, from one step to the next, the deviance changes by less than kFitTolerance
// of itself and each estimate (on its column scaled to unit standard deviation) by less than
// kFitTolerance of 1 + its size.
inline constexpr double kFitTolerance = 1e-10;
inline constexpr std::int32_t kMaxFitIterations = 100;
// Halvings of one step before it is taken as it stands.
inline constexpr int kMaxHalvings = 30;

// What one pass at the estimates gives: the deviance, the score and the Fisher information,
// and how the step that led there moved each dyad's linear predictor.
struct PassSums {
    double Deviance = 0;
    Eigen::VectorXd Score;
    Eigen::MatrixXd Information;
    double MoveMax = 0;                 // largest |change of the linear predictor|
    double TieMoveMin = HUGE_VAL;       // smallest change at a dyad with a tie
    double NonTieMoveMax = -HUGE_VAL;   // largest change at a dyad without one
    double Strict = 0;                  // largest move toward a row's only tie value
};

// One pass over the rows at `gamma`; the moves only when `step` (the step that led to gamma)
// is given.
PassSums PassAt(WeightedRows& rows, const ScaledColumns& scaled, const Eigen::VectorXd& gamma,
                const Eigen::VectorXd* step, Progress& progress);

// The step measured by `sums` moved no dyad's fitted value away from its tie value (within a
// millionth of the largest move) and some toward it: the likelihood rises along it without bound.
bool Separates(const PassSums& sums);

// The kept columns (source numbers) that take a part of at least a thousandth of the largest
// in a separating step: the columns whose estimates run off.
std::vector<std::int32_t> SeparatingColumns(const ScaledColumns& scaled, const Eigen::VectorXd& step);

struct NewtonOutcome {
    Eigen::VectorXd Gamma;  // the estimates in the scaled coordinates, at the last step
    PassSums At;            // the pass at Gamma
    std::int32_t Iterations = 0;
    std::int32_t Halvings = 0;  // over every step
    bool Converged = false;
    // When not converged: separation was found (along the columns in Separating), or the
    // information became singular; neither: the iterations ran out.
    bool Separated = false, Singular = false;
    std::vector<std::int32_t> Separating;
};

// The fit without the columns, where Newton's method starts: the edge at the log odds of a
// tie, every column at 0. `m` needs a dyad with a tie and one without.
Eigen::VectorXd TieShareStart(const Moments& m, Eigen::Index size);

// From `start`, at most kMaxFitIterations steps; sets the fraction of them taken on `progress`.
NewtonOutcome NewtonFit(WeightedRows& rows, const ScaledColumns& scaled, Eigen::VectorXd start, Progress& progress);

}  // namespace vellamy
