// The maximum-likelihood fit on networks small enough to enumerate: its statistics against a
// brute-force count, its chains against the exact law, and its estimate against the exact
// maximum-likelihood estimate found by Newton's method with exact expectations.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "fit/ChiSquare.h"
#include "fit/ConvexHull.h"
#include "fit/McmleFit.h"
#include "fit/McmleModel.h"
#include "fit/McmleSample.h"
#include "logreg/LogRegFile.h"
#include "progress/Progress.h"
#include "support/ExactErgm.h"

namespace vellamy {
namespace {

using testing::DyadList;

// Bit d of mask puts a tie on the d-th pair of the list, so the masks from 0 up to all bits set
// run over every network of the pairs. For example, mask 0b101 ties pairs 0 and 2. When an
// attribute is given, value v is written at index v + 1 of attribute row 1; otherwise the network
// gets no attribute row.
TStaticSocioNet NetFromMask(const DyadList& dyads, std::uint32_t mask, const std::vector<int>& attribute = {}) {
    TStaticSocioNet net;
    net.SizeFor(dyads.n, attribute.empty() ? 0 : 1);
    for (std::size_t v = 0; v < attribute.size(); ++v) net.Attributes[1][v + 1] = static_cast<std::uint8_t>(attribute[v]);
    for (std::size_t d = 0; d < dyads.dyads.size(); ++d)
        if (mask >> d & 1u) net.Adjacency.AddTie(dyads.dyads[d].first, dyads.dyads[d].second);
    return net;
}

// Does the reverse of NetFromMask for a list of ties. A tie counts only if it equals a listed pair
// in the same order, so (2, 1) would add no bit where the list holds (1, 2). A tie listed twice
// sets its bit once, since the bits are joined with OR.
std::uint32_t MaskOf(const DyadList& dyads, const std::vector<std::pair<int, int>>& ties) {
    std::uint32_t mask = 0;
    for (const auto& tie : ties)
        for (std::size_t d = 0; d < dyads.dyads.size(); ++d)
            if (dyads.dyads[d] == tie) mask |= 1u << d;
    return mask;
}

// The edge and every LogReg column of the stop sizes.
std::vector<TermId> McmleLayoutTerms(int star, int path, int poly, bool attribute) {
    LogRegStops stops;
    stops.Star = star, stops.Path = path, stops.Poly = poly;
    // A default TermId goes first. The count test expects the first name of every model built here
    // to be edge.
    std::vector<TermId> terms{TermId{}};
    for (const TermId& term : LogRegLayout(stops, attribute ? 1 : 0).CountColumnTerms()) terms.push_back(term);
    return terms;
}

struct ModelCase {
    const char* Name;
    std::vector<TermId> Terms;
    bool Attribute;
};

// Cases 0, 1 and 3 also drive the chain test on five nodes. Case 3 lists the edge third, so the
// check that the first name is edge also covers the model reordering its terms.
const std::vector<ModelCase> kModels = {
    {"EdgeStarTriangle", McmleLayoutTerms(2, 0, 3, false), false},
    {"StarsPathTriangleAttribute", McmleLayoutTerms(3, 3, 3, true), true},
    {"Recount", McmleLayoutTerms(0, 4, 4, false), false},
    // Some terms, not in their file order, the edge not first.
    {"ChosenColumns", ParseTermList("att1:two-star-with-centre-1,triangle,edge,star3"), true},
    // The edge alone, though the attribute row has ten terms.
    {"EdgeAlone", ParseTermList("edge"), true},
};
// One value per node of the six-node networks. The chain test keeps the first five for its five
// nodes.
const std::vector<int> kAttribute = {1, 0, 1, 1, 0, 0};

class McmleModelCount : public ::testing::TestWithParam<ModelCase> {};

// Each column is the statistic its parameter weighs: the brute-force weight of the model with
// that parameter 1 and the others 0.
TEST_P(McmleModelCount, EqualsTheBruteForceStatisticOfEachParameter) {
    // Masks up to 0x7fff set all 15 bits, one for each pair of the 6 nodes.
    const DyadList dyads(6);
    const McmleModel model(GetParam().Terms);
    EXPECT_EQ(model.Size(), static_cast<std::int32_t>(GetParam().Terms.size()));
    EXPECT_EQ(model.Names().front(), "edge");
    const std::vector<int> attribute = GetParam().Attribute ? kAttribute : std::vector<int>{};
    // The attribute rows depend only on `attribute`, not on the ties, so they are taken once from
    // the empty network and reused for every mask.
    testing::AttributeRows rows = NetFromMask(dyads, 0, attribute).Attributes;
    for (std::uint32_t mask : {0u, 1u, 0x7fffu, 0x1234u, 0x5a5au, 0x0f0fu, 0x2c71u}) {
        const TStaticSocioNet net = NetFromMask(dyads, mask, attribute);
        const std::vector<std::int64_t> counts = model.Count(net);
        ASSERT_EQ(counts.size(), static_cast<std::size_t>(model.Size()));
        for (std::int32_t k = 0; k < model.Size(); ++k) {
            // With parameter k at 1 and all others at 0, the brute-force weight is the k-th
            // statistic alone. It is rounded before the comparison because it is summed in
            // doubles.
            std::vector<double> unit(static_cast<std::size_t>(model.Size()), 0.0);
            unit[static_cast<std::size_t>(k)] = 1;
            const double brute = testing::ModelWeight(dyads, mask, model.SamplerModel(unit, 6, GetParam().Attribute ? 1 : 0), rows);
            EXPECT_EQ(counts[static_cast<std::size_t>(k)], std::llround(brute))
                << model.Names()[static_cast<std::size_t>(k)] << " of mask " << mask;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Models, McmleModelCount, ::testing::ValuesIn(kModels),
                         [](const auto& info) { return std::string(info.param.Name); });

// Exact expectations and covariance of the statistics at theta, over every network of `dyads`.
struct ExactMoments {
    Eigen::VectorXd Mean;
    Eigen::MatrixXd Covariance;
};

// Enumerates every network of `dyads` once and keeps each distinct statistic vector with the
// number of networks that share it. Moments and the MLE then need only these rows, not the
// networks.
class ExactModel {
public:
    ExactModel(const DyadList& dyads, const McmleModel& model, const std::vector<int>& attribute) {
        std::map<std::vector<std::int64_t>, double> seen;
        // With 15 pairs this loops over 32768 masks. The shift needs fewer than 32 pairs.
        for (std::uint32_t mask = 0; mask < (1u << dyads.dyads.size()); ++mask)
            seen[model.Count(NetFromMask(dyads, mask, attribute))] += 1;
        statistics_.resize(static_cast<Eigen::Index>(seen.size()), model.Size());
        multiplicity_.resize(static_cast<Eigen::Index>(seen.size()));
        Eigen::Index row = 0;
        for (const auto& [s, count] : seen) {
            for (std::size_t k = 0; k < s.size(); ++k) statistics_(row, static_cast<Eigen::Index>(k)) = static_cast<double>(s[k]);
            multiplicity_(row++) = count;
        }
    }
    ExactMoments Moments(const Eigen::VectorXd& theta) const {
        const Eigen::VectorXd exponent = statistics_ * theta;
        // The weights are multiplicity × exp(theta·s). Subtracting the largest exponent first
        // makes the biggest term exp(0) = 1, so nothing overflows. The shift cancels out when the
        // weights are divided by their sum on the next line.
        Eigen::VectorXd w = (exponent.array() - exponent.maxCoeff()).exp().matrix().cwiseProduct(multiplicity_);
        w /= w.sum();
        ExactMoments moments;
        moments.Mean = statistics_.transpose() * w;
        const Eigen::MatrixXd centred = statistics_.rowwise() - moments.Mean.transpose();
        // The covariance is weighted by the same w. It is the second derivative of the log
        // normalising constant, which is the information that Mle solves against.
        moments.Covariance = centred.transpose() * w.asDiagonal() * centred;
        return moments;
    }
    // Newton's method on the exact log-likelihood from 0.
    Eigen::VectorXd Mle(const Eigen::VectorXd& observed) const {
        // The gradient of the log-likelihood is observed − mean and its negative Hessian is the
        // covariance, so each step solves Cov·step = observed − mean. It stops after a step
        // shorter than 1e-12, or after 100 steps, returning theta either way.
        Eigen::VectorXd theta = Eigen::VectorXd::Zero(observed.size());
        for (int i = 0; i < 100; ++i) {
            const ExactMoments m = Moments(theta);
            const Eigen::VectorXd step = m.Covariance.ldlt().solve(observed - m.Mean);
            theta += step;
            if (step.norm() < 1e-12) break;
        }
        return theta;
    }

private:
    // One row per distinct statistic vector, one column per model parameter.
    Eigen::MatrixXd statistics_;
    // The number of networks that share the statistic row of the same index.
    Eigen::VectorXd multiplicity_;
};

Eigen::VectorXd AsVector(const std::vector<std::int64_t>& values) {
    Eigen::VectorXd v(static_cast<Eigen::Index>(values.size()));
    for (std::size_t k = 0; k < values.size(); ++k) v(static_cast<Eigen::Index>(k)) = static_cast<double>(values[k]);
    return v;
}

// The chains, tie/no-tie and single toggle, keep the statistics current: their means are the
// exact expectations within four Monte Carlo standard errors.
TEST(McmleSampleTest, ChainMeansAreTheExactExpectations) {
    // Five nodes give 2^10 = 1024 networks, so the exact moments are cheap to enumerate.
    const DyadList dyads(5);
    for (const ModelCase& c : {kModels[0], kModels[1], kModels[3]}) {
        const std::vector<int> attribute =
            c.Attribute ? std::vector<int>(kAttribute.begin(), kAttribute.begin() + 5) : std::vector<int>{};
        const McmleModel model(c.Terms);
        const ExactModel exact(dyads, model, attribute);
        std::vector<double> theta(static_cast<std::size_t>(model.Size()), 0.05);
        // The edge parameter at −0.4 and 0.05 for the rest.
        theta[0] = -0.4;
        const TStaticSocioNet observed = NetFromMask(dyads, 0x0135u, attribute);
        const std::vector<std::int64_t> statistics = model.Count(observed);
        const ExactMoments moments = exact.Moments(Eigen::Map<const Eigen::VectorXd>(theta.data(), model.Size()));
        for (ToggleType proposal : {ToggleType::TieNoTie, ToggleType::Single}) {
            SCOPED_TRACE(std::string(c.Name) + (proposal == ToggleType::Single ? " single" : " tie/no-tie"));
            McmleSampling sampling;
            sampling.Chains = 4, sampling.SamplesPerChain = 5000, sampling.Interval = 10, sampling.BurnIn = 100;
            sampling.Proposal = proposal;
            Progress progress;
            // The arguments 7 and 2 are the seed and the number of workers; the worker test below
            // passes the worker count in the last position.
            const McmleSample sample = DrawMcmleSample(observed, statistics, model, theta, sampling, 7, 2, progress);
            // Differences hold each draw's statistics minus the observed ones. Adding the observed
            // statistics back gives the mean statistic of the chains.
            const Eigen::VectorXd mean = sample.Differences.colwise().mean().transpose() + AsVector(statistics);
            const Eigen::VectorXd times = AutocorrelationTimes(sample.Differences, sample.Chains);
            const double m = static_cast<double>(sample.Differences.rows());
            for (Eigen::Index k = 0; k < model.Size(); ++k) {
                // The independent-draws variance Var/m is widened by each column's autocorrelation
                // time. m is the total number of rows over all chains, here 4 × 5000 = 20000.
                const double error = std::sqrt(moments.Covariance(k, k) * times(k) / m);
                EXPECT_NEAR(mean(k), moments.Mean(k), 4 * error) << model.Names()[static_cast<std::size_t>(k)];
            }
        }
    }
}

// The draws must match exactly between one and four workers under the same seed 3. This shows that
// a chain's draws do not depend on which worker runs it. The theta has one entry for each of this
// model's three columns.
TEST(McmleSampleTest, SameOnAnyNumberOfWorkers) {
    const DyadList dyads(6);
    const McmleModel model(McmleLayoutTerms(2, 0, 3, false));
    const TStaticSocioNet observed = NetFromMask(dyads, 0x2c71u);
    const auto statistics = model.Count(observed);
    McmleSampling sampling;
    sampling.Chains = 5, sampling.SamplesPerChain = 50, sampling.Interval = 20, sampling.BurnIn = 50;
    Progress progress;
    const std::vector<double> theta{-0.5, 0.1, 0.2};
    const McmleSample one = DrawMcmleSample(observed, statistics, model, theta, sampling, 3, 1, progress);
    const McmleSample four = DrawMcmleSample(observed, statistics, model, theta, sampling, 3, 4, progress);
    EXPECT_EQ(one.Differences, four.Differences);
}

TEST(McmleFitTest, AgreesWithTheExactEstimateWithinItsMonteCarloError) {
    const DyadList dyads(6);
    struct Case {
        ModelCase Model;
        std::uint32_t Mask;
    };
    // 6 nodes, 8 ties, 2 triangles; and 5 ties for edges and 2-stars.
    const std::uint32_t triangles = MaskOf(dyads, {{1, 2}, {1, 3}, {2, 3}, {3, 4}, {4, 5}, {3, 5}, {5, 6}, {2, 6}});
    for (const Case& c : {Case{kModels[0], triangles}, Case{ModelCase{"EdgeStar", McmleLayoutTerms(2, 0, 0, false), false}, 0x1234u}}) {
        SCOPED_TRACE(c.Model.Name);
        const McmleModel model(c.Model.Terms);
        const ExactModel exact(dyads, model, {});
        const TStaticSocioNet observed = NetFromMask(dyads, c.Mask);
        const auto statistics = model.Count(observed);
        // The exact MLE that the Monte Carlo fit is measured against.
        const Eigen::VectorXd mle = exact.Mle(AsVector(statistics));
        for (std::uint64_t seed : {1u, 2u}) {
            McmleSettings settings;
            settings.Jobs = 2;
            Progress progress;
            const std::vector<double> start(static_cast<std::size_t>(model.Size()), 0.0);
            const McmleFit fit = FitMaximumLikelihood(observed, model, start, seed, settings, progress);
            // A non-empty NotFitted would mean the fit refused the model. The text is printed to
            // show why.
            ASSERT_TRUE(fit.NotFitted.empty()) << fit.NotFitted;
            EXPECT_TRUE(fit.Converged);
            const ExactMoments atMle = exact.Moments(mle);
            // The inverse of the exact covariance at the MLE is the inverse Fisher information.
            // The square roots of its diagonal are the exact standard errors.
            const Eigen::MatrixXd inverse = atMle.Covariance.inverse();
            for (Eigen::Index k = 0; k < model.Size(); ++k) {
                const auto K = static_cast<std::size_t>(k);
                // Three Monte Carlo errors of the fit itself, plus 1e-3, which keeps the allowance
                // from shrinking to almost nothing when that error is tiny.
                EXPECT_NEAR(fit.Estimates[K], mle(k), 3 * fit.MonteCarloErrors[K] + 1e-3)
                    << model.Names()[K] << " seed " << seed << " iterations " << fit.Iterations;
                // The standard error: the exact one, within 10 %.
                EXPECT_NEAR(fit.StandardErrors[K], std::sqrt(inverse(k, k)), 0.1 * std::sqrt(inverse(k, k)));
            }
        }
    }
}

TEST(McmleFitTest, SaysWhenTheEstimateCannotExist) {
    const DyadList dyads(5);
    const McmleModel model(McmleLayoutTerms(2, 0, 3, false));
    Progress progress;
    // A path of 4 ties: no triangle.
    const McmleFit path = FitMaximumLikelihood(NetFromMask(dyads, 0b1000'0100'0001u), model, {0, 0, 0}, 1, {}, progress);
    EXPECT_TRUE(path.Estimates.empty());
    EXPECT_NE(path.NotFitted.find("triangle"), std::string::npos) << path.NotFitted;
    // 0x3ff sets all ten pairs of five nodes, so the observed network is the complete one.
    const McmleFit complete = FitMaximumLikelihood(NetFromMask(dyads, 0x3ffu), model, {0, 0, 0}, 1, {}, progress);
    EXPECT_NE(complete.NotFitted.find("complete"), std::string::npos);
}

TEST(McmleHullTest, InsideOutsideAndTheStepLength) {
    Eigen::MatrixXd square(4, 2);
    square << 0, 0, 1, 0, 0, 1, 1, 1;
    EXPECT_TRUE(InConvexHull(square, Eigen::Vector2d(0.5, 0.5)));
    EXPECT_TRUE(InConvexHull(square, Eigen::Vector2d(1, 0.3)));
    // A point on the edge x = 1, as in the line above, counts as inside; just past it does not.
    EXPECT_FALSE(InConvexHull(square, Eigen::Vector2d(1.01, 0.5)));
    EXPECT_FALSE(InConvexHull(square, Eigen::Vector2d(-0.2, -0.2)));
    // From the mean (0.5, 0.5) towards (2.5, 0.5): the edge x = 1 is a quarter of the way, and
    // the margin of 0.05 takes off its share.
    EXPECT_NEAR(HullStepLength(square, Eigen::Vector2d(2.5, 0.5), 0.05), 0.25 / 1.05, 2e-4);
    // Here 0.5 + 1.05 × 0.4 = 0.92 stays below 1, so the full step is taken.
    EXPECT_EQ(HullStepLength(square, Eigen::Vector2d(0.9, 0.5), 0.05), 1.0);
    // (0.98, 0.5) lies inside, but not with the margin: 0.5 + 1.05 * 0.48 passes x = 1.
    EXPECT_NEAR(HullStepLength(square, Eigen::Vector2d(0.98, 0.5), 0.05), 0.5 / 0.504, 2e-4);
}

TEST(McmleHullTest, ChiSquareQuantiles) {
    // Tables: 0.99 quantiles of 1, 3 and 10 degrees of freedom.
    EXPECT_NEAR(ChiSquareQuantile(0.99, 1), 6.634897, 1e-5);
    EXPECT_NEAR(ChiSquareQuantile(0.99, 3), 11.344867, 1e-5);
    EXPECT_NEAR(ChiSquareQuantile(0.99, 10), 23.209251, 1e-5);
}

}  // namespace
}  // namespace vellamy
