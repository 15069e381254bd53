// The steps of one iteration of the maximum-likelihood fit against values worked out by hand:
// samples small enough to sum on paper, their autocorrelation known, and maximisers with a
// closed form.
#include <gtest/gtest.h>

#include <cmath>

#include "fit/McmleSteps.h"

namespace vellamy {
namespace {

// Two chains of four networks; the first column is constant within each chain (+2, then -2):
// its autocorrelation time is the chain's length, 4. The second alternates +1, -1 within each
// chain: its lag covariances sum to nothing, time 1. Both have mean 0; the columns are
// uncorrelated.
McmleSample TwoChainSample() {
    McmleSample sample;
    sample.Chains = 2;
    sample.Differences.resize(8, 2);
    sample.Differences << 2, 1, 2, -1, 2, 1, 2, -1,  //
        -2, 1, -2, -1, -2, 1, -2, -1;
    return sample;
}

TEST(McmleStepsTest, TheMeansMonteCarloVarianceCarriesEachColumnsAutocorrelation) {
    const ScaledSample scaled = ScaleSample(TwoChainSample());
    EXPECT_EQ(scaled.Sd, Eigen::Vector2d(2, 1));
    EXPECT_EQ(scaled.Mean, Eigen::Vector2d(0, 0));
    EXPECT_EQ(scaled.Covariance, Eigen::Matrix2d::Identity());
    EXPECT_EQ(scaled.Times, Eigen::Vector2d(4, 1));
    EXPECT_DOUBLE_EQ(scaled.EffectiveSize, 2);
    // Variance 1 over m = 8 samples, times 4 for the first column, 1 for the second.
    Eigen::Matrix2d meanVariance;
    meanVariance << 4.0 / 8, 0, 0, 1.0 / 8;
    EXPECT_EQ(scaled.MeanVariance, meanVariance);
}

TEST(McmleStepsTest, AConstantColumnIsNamed) {
    McmleSample sample = TwoChainSample();
    sample.Differences.col(1).setConstant(3);
    const ScaledSample scaled = ScaleSample(sample);
    EXPECT_EQ(ConstantColumns(scaled, {"edge", "triangle"}), "triangle");
    EXPECT_EQ(ConstantColumns(ScaleSample(TwoChainSample()), {"edge", "triangle"}), "");
}

// At equal weights the information is the sample's covariance (the identity here), so each
// variance is 1 plus the Monte Carlo part, MeanVariance's diagonal; both over Sd squared.
TEST(McmleStepsTest, StandardErrorsAddTheMonteCarloPart) {
    const ScaledSample scaled = ScaleSample(TwoChainSample());
    const EstimateErrors errors = ErrorsAtEstimate(scaled, Eigen::VectorXd::Constant(8, 1.0 / 8));
    ASSERT_EQ(errors.Standard.size(), 2u);
    EXPECT_NEAR(errors.Standard[0], std::sqrt(1 + 4.0 / 8) / 2, 1e-14);
    EXPECT_NEAR(errors.Standard[1], std::sqrt(1 + 1.0 / 8) / 1, 1e-14);
    EXPECT_NEAR(errors.MonteCarlo[0], std::sqrt(4.0 / 8) / 2, 1e-14);
    EXPECT_NEAR(errors.MonteCarlo[1], std::sqrt(1.0 / 8) / 1, 1e-14);
}

// Covariance diag(4, 1), mean (0.5, 0): the Mahalanobis distance is 0.25. MeanVariance
// diag(1/64, 1/64) scaled by the Cholesky factor diag(2, 1) is diag(1/256, 1/64), whose largest
// eigenvalue 1/64 at quantile 4 gives the radius sqrt(4/64) = 0.25: the bound is 0.5.
TEST(McmleStepsTest, ConvergenceNeedsTheDistanceAndTheMonteCarloRadiusWithinTheTolerance) {
    ScaledSample sample;
    sample.Covariance = Eigen::Vector2d(4, 1).asDiagonal();
    sample.Mean = Eigen::Vector2d(0.5, 0);
    sample.MeanVariance = Eigen::Vector2d(1.0 / 64, 1.0 / 64).asDiagonal();
    struct Case {
        double Tolerance;
        Convergence Expected;
    };
    for (const Case& c : {Case{0.5, Convergence::Reached}, Case{0.499, Convergence::NotYet},
                          Case{0.3, Convergence::NotYet}, Case{0.2, Convergence::NotYet}}) {
        EXPECT_EQ(TestConvergence(sample, 4, c.Tolerance), c.Expected) << c.Tolerance;
    }
    sample.Covariance << 1, 1, 1, 1;
    EXPECT_EQ(TestConvergence(sample, 4, 10), Convergence::Dependent);
}

// Observed statistics (0) inside the hull of z = -1, 0, 3: the step goes all the way, to the eta
// whose weights exp(eta z) put the mean at 0: -e^-eta + 3 e^(3 eta) = 0, eta = -ln(3) / 4. One
// Newton step from 0 would stop at -3/13.
TEST(McmleStepsTest, TheStepInsideTheHullSolvesTheMomentEquation) {
    const Eigen::Vector3d z(-1, 0, 3);
    const RatioStep step = GeyerThompsonStep(z, Eigen::VectorXd::Constant(1, 2.0 / 3), 0.05);
    ASSERT_EQ(step.Eta.size(), 1);
    EXPECT_NEAR(step.Eta(0), -std::log(3.0) / 4, 1e-8);
    EXPECT_NEAR(step.Weights.dot(z), 0, 1e-8);
    EXPECT_NEAR(step.Weights.sum(), 1, 1e-12);
}

// Observed statistics outside the hull of z = 1, 3 (mean 2): the step goes the share g of the
// way to 0 for which 2 - 2.1 g, the margin of 5 % added, reaches the hull's edge 1: g = 1/2.1,
// and the weights put the mean at 2 - 2 g = 1 + 1/21 (to the bisection's 1e-4 in g).
TEST(McmleStepsTest, TheStepOutsideTheHullStopsShortByTheMargin) {
    const Eigen::Vector2d z(1, 3);
    const RatioStep step = GeyerThompsonStep(z, Eigen::VectorXd::Constant(1, 2), 0.05);
    EXPECT_NEAR(step.Weights.dot(z), 1 + 1.0 / 21, 3e-4);
    const double target = step.Weights.dot(z);
    EXPECT_NEAR(step.Eta(0), std::log((target - 1) / (3 - target)) / 2, 1e-6);
}

// At 1000 steps an interval, a target of 400 in 800 networks: the next interval is 500 steps per
// unit of the longest time, rounded up, within half and twice the last and within 64..1500.
TEST(McmleStepsTest, TheNextIntervalFollowsTheAutocorrelationWithinItsBounds) {
    struct Case {
        double Time;
        std::int64_t Interval, Expected;
    };
    for (const Case& c : {Case{2, 1000, 1000}, Case{2.0011, 1000, 1001}, Case{1, 1000, 500}, Case{0.5, 1000, 500},
                          Case{2.5, 1000, 1250}, Case{4, 1000, 1500}, Case{8, 600, 1200}, Case{0.5, 100, 64}}) {
        EXPECT_EQ(NextInterval(c.Time, c.Interval, 400, 800, 64, 1500), c.Expected) << c.Time << " at " << c.Interval;
    }
}

}  // namespace
}  // namespace vellamy
