/*
 * Checks the logistic pseudo-likelihood fit against reference figures, both from a dyad file read
 * through LogRegFileRows and from in-memory TableRows, and with the rows merged (kMergedRowBytes)
 * or streamed (0 bytes). RunMple is checked through the lines of its SMple.txt output and summary.
 * Columns that are constant or collinear are reported and left out, and separated data is reported
 * as not fitted. Malformed or out-of-order log-reg lines are refused with their line number.
 */
#include "fit/LogisticFit.h"

#include <gtest/gtest.h>

#include <cmath>

#include "fit/DesignRows.h"
#include "fit/MpleFile.h"
#include "fit/TableRows.h"
#include "io/Errors.h"
#include "progress/Progress.h"
#include "support/TempFolder.h"
#include "tasks/MpleTask.h"

namespace vellamy {
namespace {

using testing::CrLf;
using testing::TableRows;

// The known solution's data set: dyad d = 0..29 with the columns (7d mod 9, 5d mod 4) and the
// tie when 13d mod 7 < 3.
std::string KnownLogRegFile() {
    // The 28 dyads of 8 nodes in their order, d = 0..27.
    std::string text;
    // d counts the dyads (i,j) with i < j in row order. For example, d = 3 is (1,5): 39 mod 7 = 4
    // gives no tie, and 21 mod 9 = 3 and 15 mod 4 = 3 give the line "1 5 0 3 3 ".
    int d = 0;
    for (int i = 1; i < 8; ++i)
        for (int j = i + 1; j <= 8; ++j, ++d)
            text += std::to_string(i) + " " + std::to_string(j) + " " + std::to_string((d * 13) % 7 < 3 ? 1 : 0) + " " +
                    std::to_string((d * 7) % 9) + " " + std::to_string((d * 5) % 4) + " \r\n";
    return text;
}

// Figures of tests/fit/logistic_reference.py: Newton's method in 50-digit decimal arithmetic
// (no floating point), to a step below 1e-40, on the same data set.
constexpr double kKnownEstimates[] = {-3.35352724767591260881e-1, 1.58579753822790379470e-2,
                                      -9.07608091747974334369e-3};
constexpr double kKnownErrors[] = {7.81039299659640606386e-1, 1.49050780629561966677e-1, 3.52147656803437321312e-1};
constexpr double kKnownDeviance = 3.82315287875087553154e+1;

// Requires the absolute error to be at most tolerance times the size of expected. For the first
// estimate, -0.3353 at 1e-8 allows about 3.4e-9.
void ExpectRelative(double value, double expected, double tolerance, const std::string& what) {
    EXPECT_LE(std::fabs(value - expected), tolerance * std::fabs(expected)) << what << ": " << value;
}

TEST(LogisticFit, KnownSolutionFromAFileMergedOrStreamed) {
    testing::TempFolder folder;
    folder.Write("SLogReg1.txt", KnownLogRegFile());
    LogRegStops stops;
    // With star stop 2, poly stop 3 and no attributes, the file's two value columns are named
    // star2 and triangle.
    stops.Star = 2, stops.Poly = 3;
    // The merged and streamed paths must both meet the reference to 1e-8 relative, the deviance to
    // 1e-12, within 10 iterations.
    for (std::size_t bytes : {kMergedRowBytes, std::size_t(0)}) {
        LogRegFileRows rows(folder.File("SLogReg1.txt"), "SLogReg1.txt", stops, 0);
        Progress progress;
        const NetworkFit fit = FitPseudoLikelihood(rows, {"star2", "triangle"}, progress, bytes);
        ASSERT_TRUE(fit.Converged) << bytes;
        EXPECT_TRUE(fit.Warnings.empty());
        for (int c = 0; c < 3; ++c) {
            ExpectRelative(fit.Estimates[c], kKnownEstimates[c], 1e-8, "estimate " + std::to_string(c));
            ExpectRelative(fit.StandardErrors[c], kKnownErrors[c], 1e-8, "error " + std::to_string(c));
        }
        ExpectRelative(fit.Deviance, kKnownDeviance, 1e-12, "deviance");
        EXPECT_LE(fit.Iterations, 10);
    }
}

TEST(LogisticFit, MpleFileLinesAndSummary) {
    testing::TempFolder folder;
    folder.Write("SLogReg1.txt", KnownLogRegFile());
    folder.Write("SLogReg2.txt", KnownLogRegFile());
    // With no tie in any dyad, this third network gives a Nan line and a comment line and is left
    // out of the summary.
    folder.Write("SLogReg3.txt", CrLf({"1 2 0 1 0 ", "1 3 0 2 0 ", "2 3 0 1 1 "}));  // no tie
    folder.Write("att.txt", CrLf({"ATTS: 0"}));
    MpleInputs inputs;
    inputs.Folder = folder.Path();
    inputs.Count = 3;
    inputs.AttFile = "att.txt";
    inputs.StarStop = 2, inputs.PolyStop = 3;
    Progress progress;
    const TaskResult result = RunMple(inputs, progress);
    EXPECT_EQ(result.FileNames(), std::vector<std::string>{"SMple.txt"});
    const FitTable& outcome = *result.Fit;
    EXPECT_EQ(outcome.Names, (std::vector<std::string>{"edge", "star2", "triangle"}));
    const std::string text = folder.Read("SMple.txt");
    std::vector<std::string> lines;
    // Splits on CR LF, so a final piece without CR LF is not collected. Eight lines therefore also
    // means the file ends with a line end.
    for (std::size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(text.substr(at, end - at));
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], std::string("vellamy-") + ProgramVersion() +
                            " edge star2 triangle se:edge se:star2 se:triangle deviance iterations");
    // The first estimate is printed to 15 significant digits in E-0001 form and matches
    // kKnownEstimates[0].
    EXPECT_EQ(lines[1].substr(0, 25), "1 -3.35352724767591E-0001");
    EXPECT_EQ(lines[2], "2" + lines[1].substr(1)) << "the same file, the same line";
    EXPECT_EQ(lines[3].substr(0, 25), "3                     Nan");
    EXPECT_EQ(lines[4], "# network 3: no dyad holds a tie: separation, the edge estimate runs off to infinity; "
                        "not fitted");
    // Two equal fits: their mean, no spread.
    EXPECT_EQ(lines[5].substr(0, 28), "mean -3.35352724767591E-0001");
    EXPECT_EQ(lines[6].substr(0, 26), "sd  0.00000000000000E+0000");
    // One count per output column (three estimates, three errors, deviance and iterations), each 2
    // because network 3 is excluded.
    EXPECT_EQ(lines[7], "networks 2 2 2 2 2 2 2 2");
}

// Each case: rows of columns a, b, c and ties, and what the fit must say of them.
TEST(LogisticFit, ColumnsLeftOutAndSeparationReported) {
    struct Case {
        const char* what;
        std::function<std::vector<std::int64_t>(int)> row;
        std::function<int(int)> tie;
        std::string warning;
        bool converged;
        std::vector<bool> fitted;  // edge, a, b, c
    };
    // a and b vary independently enough; the ties overlap every value of them.
    auto a = [](int d) { return std::int64_t((d * 7) % 9); };
    auto b = [](int d) { return std::int64_t((d * 5) % 4); };
    auto overlapping = [](int d) { return (d * 13) % 7 < 3 ? 1 : 0; };
    // The constant c is dropped with its value named, and c = a + 2b is collinear with a and b.
    // Because 8 - a is collinear with the edge and a, that later column is left out and the c
    // column keeps its fit. In both separation cases, Converged is false and every estimate, the
    // edge's included, is NaN.
    const std::vector<Case> cases = {
        {"constant", [&](int d) { return std::vector<std::int64_t>{a(d), b(d), 2}; }, overlapping,
         "constant column c (2 at every dyad) left out", true, {true, true, true, false}},
        {"combination", [&](int d) { return std::vector<std::int64_t>{a(d), b(d), a(d) + 2 * b(d)}; }, overlapping,
         "column c is collinear with a, b: left out", true, {true, true, true, false}},
        {"with the edge", [&](int d) { return std::vector<std::int64_t>{a(d), 8 - a(d), b(d)}; }, overlapping,
         "column b is collinear with edge, a: left out", true, {true, true, false, true}},
        {"complete separation", [&](int d) { return std::vector<std::int64_t>{a(d), b(d), d % 3}; },
         // every estimate runs along the separating direction
         [&](int d) { return a(d) > 4 ? 1 : 0; }, "separation: the estimates of a, b, c run off to infinity; not fitted",
         false, {false, false, false, false}},
        {"quasi-complete separation", [&](int d) { return std::vector<std::int64_t>{a(d), b(d), d % 2}; },
         // c = 1 always a tie; where c = 0 the ties overlap
         [&](int d) { return d % 2 == 1 ? 1 : overlapping(d); },
         "separation: the estimates of c run off to infinity; not fitted", false, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        std::vector<std::vector<std::int64_t>> x;
        std::vector<int> ties;
        for (int d = 0; d < 60; ++d) {
            x.push_back(c.row(d));
            ties.push_back(c.tie(d));
        }
        TableRows rows(3, x, ties);
        Progress progress;
        const NetworkFit fit = FitPseudoLikelihood(rows, {"a", "b", "c"}, progress);
        EXPECT_EQ(fit.Converged, c.converged) << c.what;
        ASSERT_EQ(fit.Warnings.size(), 1u) << c.what;
        EXPECT_EQ(fit.Warnings[0], c.warning) << c.what;
        // An estimate is a number only where fitted[k] says so. It is NaN both for a column left
        // out and for a fit that was not made.
        for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(!std::isnan(fit.Estimates[k]), c.fitted[k]) << c.what << k;
        EXPECT_EQ(rows.passes, 1) << c.what << ": the rows are read once, then merged";
    }
}

// A column left out changes nothing else: the fit equals the fit without it.
TEST(LogisticFit, ConstantColumnLeavesTheOthersAsWithoutIt) {
    std::vector<std::vector<std::int64_t>> with, without;
    std::vector<int> ties;
    // Inserting the constant 5 between x and y leaves x's and y's estimates and the edge's
    // standard error as in the two-column fit. The estimate for x also matches the reference
    // figure for the first column.
    for (int d = 0; d < 28; ++d) {  // the data set of the known solution
        without.push_back({(d * 7) % 9, (d * 5) % 4});
        with.push_back({(d * 7) % 9, 5, (d * 5) % 4});
        ties.push_back((d * 13) % 7 < 3);
    }
    TableRows a(3, with, ties), b(2, without, ties);
    Progress progress;
    const NetworkFit one = FitPseudoLikelihood(a, {"x", "k", "y"}, progress);
    const NetworkFit two = FitPseudoLikelihood(b, {"x", "y"}, progress);
    EXPECT_DOUBLE_EQ(one.Estimates[1], two.Estimates[1]);
    EXPECT_DOUBLE_EQ(one.Estimates[3], two.Estimates[2]);
    EXPECT_DOUBLE_EQ(one.StandardErrors[0], two.StandardErrors[0]);
    ExpectRelative(one.Estimates[1], kKnownEstimates[1], 1e-8, "x");
}

// A good line holds 16 values: the dyad, then 14 more. Dyads must run (1,2), (1,3) and onward,
// with N inferred from node 1's lines. So after (1,2), (1,3) N is 3, and a second (2,3) stands
// where the file should end.
TEST(LogisticFit, LogRegLinesThatDoNotFitTheSizesAreRefused) {
    struct Case {
        std::string file;
        std::string message;
        int line;
    };
    // Stop sizes star 2, poly 3, nested star 2 and one attribute row: 3 + 2 + 1 + 10 values.
    const std::string values = " 1 3 0  0.00000000000000E+0000 1 0 0 0 0 0 0 0 0 0 ";
    const std::string d12 = "1 2" + values, d13 = "1 3" + values, d23 = "2 3" + values;
    const std::string order = ": the lines run (1,2), (1,3) ... (N-1,N)";
    for (const Case& c : std::vector<Case>{
             {CrLf({d12, "1 3 0 3 0 1 0 0 0 0 0 0 0 0 0 "}),
              "The line holds 15 values; the stop sizes and the attribute count give 16", 2},
             {CrLf({d12, d13 + "7 "}), "The line holds 17 values; the stop sizes and the attribute count give 16", 2},
             {CrLf({"1 2 2 3 0 0 1 0 0 0 0 0 0 0 0 0 "}), "The tie value 2 must be 0 or 1", 1},
             {CrLf({d12, d13, "1 4 0 3 x 0 1 0 0 0 0 0 0 0 0 0 "}), "Invalid numeric input", 3},
             {CrLf({"1 2 0 3 0 zero 1 0 0 0 0 0 0 0 0 0 "}), "Invalid numeric input", 1},
             // Incomplete or foreign files: what a cut at a line end or other node numbers would fit.
             {CrLf({d12, d13}), "The file ends before the dyad (2,3)" + order, 3},
             {CrLf({d12, d13, d23, d23}), "The line holds the dyad (2,3) where the file's end (N = 3 by the lines of node 1) is due" + order, 4},
             {CrLf({d13}), "The line holds the dyad (1,3) where (1,2) is due" + order, 1},
             {CrLf({"999999 -5" + values}), "The line holds the dyad (999999,-5) where (1,2) is due" + order, 1},
             {CrLf({d12, d13, "2 4" + values}), "The line holds the dyad (2,4) where (2,3) is due" + order, 3},
             {"", "The file ends before the dyad (1,2)" + order, 1},
             {CrLf({d12}) + "1 3 1 3 0  0.0000", "The last line has no line end: the file was cut short while it was written", 2},
         }) {
        testing::TempFolder folder;
        folder.Write("SLogReg1.txt", c.file);
        LogRegStops stops;
        stops.Star = 2, stops.Poly = 3, stops.NestedStar = 2;
        // The last argument gives one attribute, which with the stop sizes fixes the 16 values
        // expected per line.
        LogRegFileRows rows(folder.File("SLogReg1.txt"), "SLogReg1.txt", stops, 1);
        Progress progress;
        try {
            // The callback does nothing, so every error below surfaces from the reading pass
            // itself.
            rows.ForEachRow([](const double*, bool) {}, progress, false);
            ADD_FAILURE() << c.message;
        } catch (const VellamyError& error) {
            EXPECT_EQ(error.Message(), c.message);
            EXPECT_EQ(error.FileName(), "SLogReg1.txt");
            EXPECT_EQ(error.Line(), c.line) << c.message;
        }
    }
}

TEST(LogisticFit, ReadsLogRegLinesWithTheirNestedStarsPassedOver) {
    testing::TempFolder folder;
    // A lone CR counts as a line end, so this single line is read whole. Its tie value 1 makes tie
    // true.
    folder.Write("SLogReg1.txt", "1 2 1 3 0  0.00000000000000E+0000 1 2 3 4 5 6 7 8 9 10 \r");  // a lone CR
    LogRegStops stops;
    stops.Star = 2, stops.Poly = 3, stops.NestedStar = 2;
    LogRegFileRows rows(folder.File("SLogReg1.txt"), "SLogReg1.txt", stops, 1);
    Progress progress;
    std::vector<std::int64_t> seen;
    rows.ForEachRow([&](const double* values, bool tie) {
        seen.assign(values, values + rows.ColumnCount());
        EXPECT_TRUE(tie);
    }, progress, false);
    // Of the values after the tie, the exponent-form one is passed over, leaving 12 columns: 3, 0
    // and 1 to 10.
    EXPECT_EQ(seen, (std::vector<std::int64_t>{3, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

}  // namespace
}  // namespace vellamy
