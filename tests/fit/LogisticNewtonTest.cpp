#include "fit/LogisticNewton.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "fit/FitColumns.h"
#include "fit/LogisticFit.h"
#include "fit/ScaledColumns.h"
#include "fit/TableRows.h"
#include "fit/WeightedRows.h"
#include "progress/Progress.h"

namespace vellamy {
namespace {

using testing::TableRows;

// Rare ties and rows far from the few ties: 2 dyads with the count 1 (1 tie), 7 with 15 (1
// tie), 10 with 17 and 9 with 18 (none). From the edge at the tie share, the full Newton step
// raises the deviance, and full steps alone run off to infinity.
TableRows HalvingRows() {
    std::vector<std::vector<std::int64_t>> x;
    std::vector<int> ties;
    for (const auto& [value, dyads, tied] : std::vector<std::array<int, 3>>{{1, 2, 1}, {15, 7, 1}, {17, 10, 0}, {18, 9, 0}})
        for (int d = 0; d < dyads; ++d) {
            x.push_back({value});
            ties.push_back(d < tied);
        }
    return TableRows(1, x, ties);
}

// Figures of tests/fit/logistic_reference.py (50-digit decimal Newton with the same halving
// rule): one halving, in the first step.
constexpr double kHalvingEstimates[] = {4.17483738152682993507e-1, -2.24604940524025461942e-1};
constexpr double kHalvingErrors[] = {1.50510355820036061141e+0, 1.13818996465500832066e-1};
constexpr double kHalvingDeviance = 1.05367258826550027602e+1;

struct Phases {
    explicit Phases(DesignRows& source)
        : rows(source, kMergedRowBytes, progress), m(MomentsOf(rows, progress)),
          scaled(ScaleColumns(m, ChooseColumns(m, {"x"}).Kept)), start(TieShareStart(m, scaled.Size())) {}
    Progress progress;
    WeightedRows rows;
    Moments m;
    ScaledColumns scaled;
    Eigen::VectorXd start;
};

TEST(LogisticNewton, HalvesAStepThatRaisesTheDeviance) {
    TableRows source = HalvingRows();
    Phases phases(source);
    // The fixture does what it is for: the full first step raises the deviance.
    const PassSums atStart = PassAt(phases.rows, phases.scaled, phases.start, nullptr, phases.progress);
    const Eigen::VectorXd full = phases.start + atStart.Information.ldlt().solve(atStart.Score);
    ASSERT_GT(PassAt(phases.rows, phases.scaled, full, nullptr, phases.progress).Deviance, atStart.Deviance * 1.05);

    const NewtonOutcome newton = NewtonFit(phases.rows, phases.scaled, phases.start, phases.progress);
    EXPECT_TRUE(newton.Converged);
    EXPECT_EQ(newton.Halvings, 1);

    Progress progress;
    const NetworkFit fit = FitPseudoLikelihood(source, {"x"}, progress);
    ASSERT_TRUE(fit.Converged);
    EXPECT_TRUE(fit.Warnings.empty());
    for (int c = 0; c < 2; ++c) {
        EXPECT_NEAR(fit.Estimates[c], kHalvingEstimates[c], 1e-8 * std::fabs(kHalvingEstimates[c])) << c;
        EXPECT_NEAR(fit.StandardErrors[c], kHalvingErrors[c], 1e-8 * kHalvingErrors[c]) << c;
    }
    EXPECT_NEAR(fit.Deviance, kHalvingDeviance, 1e-12 * kHalvingDeviance);
}

TEST(LogisticNewton, TakesTheFullStepThatLowersTheDeviance) {
    // The known solution's data set of LogisticFitTest, whose reference takes no halving.
    TableRows source(1, 30, [](int d) { return std::vector<std::int64_t>{(d * 7) % 9}; },
                     [](int d) { return (d * 13) % 7 < 3 ? 1 : 0; });
    Phases phases(source);
    const NewtonOutcome newton = NewtonFit(phases.rows, phases.scaled, phases.start, phases.progress);
    EXPECT_TRUE(newton.Converged);
    EXPECT_EQ(newton.Halvings, 0);
}

// A step moved the linear predictor by at most 1 (so the tolerance is 1e-6): each condition of
// separation at its edge value and just beyond it.
TEST(LogisticNewton, SeparationFoundAtTheEdgeOfEachCondition) {
    const double tolerance = 1e-6 * 1.0;
    const double strictEdge = 1e3 * tolerance;
    struct Case {
        const char* what;
        double tieMoveMin, nonTieMoveMax, strict;
        bool separates;
    };
    for (const Case& c : std::vector<Case>{
             {"no dyad moved back", 0, 0, 1, true},
             {"a tie moved back by the tolerance", -tolerance, 0, 1, true},
             {"a tie moved back beyond it", std::nextafter(-tolerance, -1.0), 0, 1, false},
             {"a non-tie moved up by the tolerance", 0, tolerance, 1, true},
             {"a non-tie moved up beyond it", 0, std::nextafter(tolerance, 1.0), 1, false},
             {"the strict move at a thousand tolerances", 0, 0, strictEdge, false},
             {"the strict move beyond", 0, 0, std::nextafter(strictEdge, 1.0), true},
         }) {
        PassSums sums;
        sums.MoveMax = 1;
        sums.TieMoveMin = c.tieMoveMin;
        sums.NonTieMoveMax = c.nonTieMoveMax;
        sums.Strict = c.strict;
        EXPECT_EQ(Separates(sums), c.separates) << c.what;
    }
    EXPECT_FALSE(Separates(PassSums{})) << "no step";
}

TEST(LogisticNewton, SeparatingColumnsTakeAThousandthOfTheLargestPart) {
    ScaledColumns scaled;
    scaled.Kept = {0, 2, 5, 6};
    scaled.Mean = Eigen::VectorXd::Zero(5);
    scaled.InverseScale = Eigen::VectorXd::Ones(5);
    Eigen::VectorXd step(5);
    // The edge's part, however large, does not count.
    step << 1e6, -2, 0, 2e-3, std::nextafter(-2e-3, 0.0);
    EXPECT_EQ(SeparatingColumns(scaled, step), (std::vector<std::int32_t>{0, 5}));
}

}  // namespace
}  // namespace vellamy
