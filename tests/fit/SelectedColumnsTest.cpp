// A fit on chosen columns is the logistic regression on those columns alone: the known solution
// of tests/fit/logistic_reference.py, its two columns placed among others of a LogReg file and
// picked by name; and the summary of a batch names each network left out with its reason.
#include "fit/SelectedColumns.h"

#include <gtest/gtest.h>

#include <cmath>

#include "fit/FitSummary.h"
#include "fit/LogisticFit.h"
#include "io/Errors.h"
#include "progress/Progress.h"
#include "support/KnownFit.h"
#include "support/TempFolder.h"

namespace vellamy {
namespace {

TEST(SelectedColumns, FitsExactlyTheChosenColumns) {
    testing::TempFolder folder;
    // The file carries star2, star3 and star4, as the error below lists; star3 is the column not
    // chosen.
    folder.Write("SLogReg1.txt", testing::KnownFitLogRegFileWithAnExtraColumn());
    const LogRegStops stops{4, 0, 0, 0};
    LogRegFileRows file(folder.File("SLogReg1.txt"), "SLogReg1.txt", stops, 0);
    const auto terms = ParseTermList("edge, star2, star4");
    // The edge term is dropped from the column terms, yet three estimates come back below, so the
    // fit adds the edge's estimate itself.
    const auto columns = ColumnTermsOf(terms);
    const auto names = TermNames(columns);
    EXPECT_EQ(names, (std::vector<std::string>{"star2", "star4"}));
    // Picks the chosen columns by name out of the file's full layout and passes over star3.
    SelectedColumns rows(file, LogRegLayout(stops, 0).CountColumnTerms(), columns, "SLogReg1.txt");
    Progress progress;
    const NetworkFit fit = FitPseudoLikelihood(rows, names, progress);
    ASSERT_TRUE(fit.Converged);
    ASSERT_EQ(fit.Estimates.size(), 3u);
    // The tolerance is 1e-9 relative to the estimate, plus 1e-9 absolute, so it does not vanish
    // for an estimate near zero.
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(fit.Estimates[c], testing::kKnownFitEstimates[c], 1e-9 * (1 + std::fabs(testing::kKnownFitEstimates[c])));
    EXPECT_NEAR(fit.Deviance, testing::kKnownFitDeviance, 1e-9 * testing::kKnownFitDeviance);

    try {
        const std::vector<TermId> triangle = ParseTermList("triangle");
        // With Poly at 0 the layout has no triangle. The error names the term, lists the file's
        // columns and carries the file name.
        SelectedColumns missing(file, LogRegLayout(stops, 0).CountColumnTerms(), triangle, "SLogReg1.txt");
        FAIL() << "a term that is no column";
    } catch (const InputError& error) {
        EXPECT_EQ(error.Message(), "The term triangle is no column of the file (its columns: star2, star3, star4)");
        EXPECT_EQ(error.FileName(), "SLogReg1.txt");
    }
}

TEST(SelectedColumns, StopSizesHoldEveryTermAsked) {
    // A star3 term raises Star to 3. The triangle and the mixed-dyad attribute term both raise
    // Poly to 3, and nothing raises Path.
    const LogRegStops stops = StopsForTerms(ParseTermList("star3,triangle,att1:mixed-dyad"));
    EXPECT_EQ(stops.Star, 3);
    EXPECT_EQ(stops.Path, 0);
    EXPECT_EQ(stops.Poly, 3);
    // Sizes asked for by 3-path and poly4 must also hold the smaller columns, triangle among them.
    // The one attribute row adds att1:mixed-dyad.
    const auto names = LogRegLayout(StopsForTerms(ParseTermList("3-path,poly4")), 1).CountColumnNames();
    for (const char* name : {"3-path", "triangle", "poly4", "att1:mixed-dyad"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
}

TEST(FitSummary, CountsTheNetworksInAndNamesEachLeftOutWithItsReason) {
    std::vector<NetworkFit> fits(4);
    fits[0].Converged = fits[2].Converged = true;
    fits[1].Warnings = {"constant column star2 (0): left out",
                        "separation: the estimates of triangle run off to infinity; not fitted"};
    fits[3].Warnings = {"no dyad holds a tie: separation, the edge estimate runs off to infinity; not fitted"};
    // The 5 shifts the numbering: fit index 1 is reported as network 6 and index 3 as network 8.
    // Only converged fits count as entered.
    const BatchFitSummary summary = SummariseBatch(fits, 5);
    EXPECT_EQ(summary.Entered, 2);
    // For a network left out, the line shows its warning that ends in "; not fitted", with that
    // ending cut. The constant-column warning of network 6 is not shown.
    EXPECT_EQ(BatchFitSummaryText(summary),
              "4 networks: 2 entered the fit, 2 left out\n"
              "network 6: separation: the estimates of triangle run off to infinity\n"
              "network 8: no dyad holds a tie: separation, the edge estimate runs off to infinity\n");
}

}  // namespace
}  // namespace vellamy
