#include <gtest/gtest.h>

#include "io/Errors.h"
#include "sim/TSSimNet.h"
#include "support/TempFolder.h"

namespace vellamy {
namespace {

using testing::CrLf;

class ReadSimParamsTest : public ::testing::Test {
protected:
    const TSSimNet& Read(const std::string& params, const std::string& attributes = "", bool doubleToggle = false) {
        folder_.Write("SParams.evn", params);
        if (!attributes.empty()) folder_.Write("att.txt", attributes);
        run_ = std::make_unique<TSSimNet>();
        TSSimNet& run = *run_;
        run.DoubleToggle = doubleToggle;
        run.ParamFilePath = folder_.File("SParams.evn");
        run.ParamFileName = "SParams.evn";
        run.AttFilePath = folder_.File("att.txt");
        run.AttFileName = attName_;
        run.ReadSimParams();
        return run;
    }
    std::unique_ptr<TSSimNet> run_;
    std::string attName_ = "att.txt";
    // Expects the reading to fail with this message on this line of this file.
    void ExpectError(const std::string& params, const std::string& message, int line,
                     const std::string& attributes = "", const std::string& file = "SParams.evn",
                     bool doubleToggle = false) {
        try {
            Read(params, attributes, doubleToggle);
            ADD_FAILURE() << "no error for " << message;
        } catch (const VellamyError& error) {
            EXPECT_EQ(error.Message(), message);
            EXPECT_EQ(error.FileName(), file);
            EXPECT_EQ(error.Line(), line);
        }
    }
    testing::TempFolder folder_;
};

std::string Params(const std::string& n, const std::string& a, const std::string& stars,
                   std::initializer_list<std::string> more = {}) {
    std::string text = CrLf({"NODES " + n, "BURN  100", "STEPS 10", "SAMPL 3", "ATTRS " + a,
                             "EDGE:      -1.5", "STARS:    " + stars, "PATHS:     0.25", "POLYS:     "});
    for (const auto& line : more) text += line + "\r\n";
    return text;
}

TEST_F(ReadSimParamsTest, ReadsEveryLineAndTheAttributeBlock) {
    const auto& run = Read(Params("4", "1", " 0.5 -0.1",
                           {"ADYAD:     1 2", "ASTAR:     3 4 5 6 7", "ATRI:      8 9 10 comment"}),
                    CrLf({"ATTS: 1", "1", "0 ignored", "1", "0"}));
    EXPECT_EQ(run.NodeCount, 4);
    EXPECT_EQ(run.BurnInSteps, 100);
    EXPECT_EQ(run.SampleSteps, 10);
    EXPECT_EQ(run.SampleCount, 3);
    EXPECT_EQ(run.Model.AttributeCount, 1);
    EXPECT_EQ(run.Model.EdgeParam, -1.5);
    EXPECT_EQ(run.Model.MaxStar, 3);
    EXPECT_EQ(run.Model.StarParams, (std::vector<double>{0, 0, 0.5, -0.1}));
    EXPECT_EQ(run.Model.StarOn, (std::vector<std::uint8_t>{0, 0, 1, 1, 0}));
    EXPECT_EQ(run.Model.MaxPath, 3);
    EXPECT_EQ(run.Model.PathOn[3], 1);
    EXPECT_EQ(run.Model.MaxPoly, 0);
    EXPECT_EQ(run.Model.PolyParams.size(), 1u);
    EXPECT_EQ(run.Model.AttrDyadParams[1], (AttrDyadParamRecord{0, 1, 2}));
    EXPECT_EQ(run.Model.AttrTwoStarParams[1], (AttrTwoStarParamRecord{0, 3, 4, 5, 6, 7}));
    EXPECT_EQ(run.Model.AttrTriangleParams[1], (AttrTriangleParamRecord{0, 8, 9, 10}));
    EXPECT_EQ(run.Attributes[1], (std::vector<std::uint8_t>{0, 1, 0, 1, 0}));
}

TEST_F(ReadSimParamsTest, LfLineEndsReadLikeCrLf) {
    std::string text = Params("4", "0", " 0.5");
    std::string lf;
    for (char c : text)
        if (c != '\r') lf += c;
    const auto& run = Read(lf);
    EXPECT_EQ(run.BurnInSteps, 100);
    EXPECT_EQ(run.Model.MaxStar, 2);
    EXPECT_EQ(run.Model.MaxPath, 3);
}

TEST_F(ReadSimParamsTest, TrailingBlanksOnAListLineAddNoParameter) {
    const auto& run = Read(Params("4", "0", " 0.5  \t"));
    EXPECT_EQ(run.Model.MaxStar, 2);
    EXPECT_EQ(run.Model.MaxPath, 3);
}

TEST_F(ReadSimParamsTest, EmptyStarListAndMissingAttributeFileWithoutAttributes) {
    const auto& run = Read(Params("4", "0", ""));  // att.txt is never written
    EXPECT_EQ(run.Model.MaxStar, 0);
    EXPECT_EQ(run.Model.StarParams.size(), 1u);
}

TEST_F(ReadSimParamsTest, FileEndingEarlyReadsZeros) {
    const auto& run = Read(CrLf({"NODES 10", "BURN  5"}));
    EXPECT_EQ(run.BurnInSteps, 5);
    EXPECT_EQ(run.SampleCount, 0);
    EXPECT_EQ(run.Model.EdgeParam, 0.0);
    EXPECT_EQ(run.Model.MaxStar, 0);
}

TEST_F(ReadSimParamsTest, AttributeFileShortLinesShiftAndMissingLinesReadZero) {
    const auto& run = Read(Params("3", "2", "", {"A:         0 0", "A:         0 0 0 0 0", "A:         0 0 0"}),
                    CrLf({"ATTS: 2", "1", "0 1", "1 1"}));
    // Node 1 takes its second value from the next line; the lines after it shift.
    EXPECT_EQ(run.Attributes[1], (std::vector<std::uint8_t>{0, 1, 1, 0}));
    EXPECT_EQ(run.Attributes[2], (std::vector<std::uint8_t>{0, 0, 1, 0}));
}

TEST_F(ReadSimParamsTest, DoubleToggleLineSixIsAnInteger) {
    const auto& run = Read(CrLf({"NODES 10", "BURN  1", "STEPS 1", "SAMPL 1", "ATTRS 0", "TIES:      12"}), "", true);
    EXPECT_EQ(run.StartTieCount, 12);
    EXPECT_EQ(run.Model.EdgeParam, 0.0);
    // A real number is most likely the edge parameter of a single-toggle file: say what belongs there.
    const struct {
        const char* line6;
        std::string message;
    } refused[] = {
        {"EDGE:      -2.4", "In double-toggle mode line 6 must hold the number of ties of the start network, 1..44; "
                            "it holds -2.4"},
        {"TIES:      0.5", "In double-toggle mode line 6 must hold the number of ties of the start network, 1..44; "
                           "it holds 0.5"},
        {"TIES:      3000000000", "In double-toggle mode line 6 must hold the number of ties of the start network, "
                                  "1..44; it holds 3000000000"},
        {"TIES:      twelve", "Invalid numeric input"},
    };
    for (const auto& c : refused)
        ExpectError(CrLf({"NODES 10", "BURN  1", "STEPS 1", "SAMPL 1", "ATTRS 0", c.line6}), c.message, 6, "",
                    "SParams.evn", true);
}

TEST_F(ReadSimParamsTest, RefusedSettings) {
    ExpectError(Params("1", "0", ""), "The node count 1 must lie in 2..1000000", 1);
    ExpectError(Params("1000001", "0", ""), "The node count 1000001 must lie in 2..1000000", 1);
    ExpectError(Params("x", "0", ""), "Invalid numeric input", 1);
    ExpectError(Params("3", "-1", ""), "The attribute count -1 must not be negative", 5);
    ExpectError(Params("3", "0", " 1 2 3"), "The term list has a size above the node count 3", 7);
    ExpectError(CrLf({"NODES 5", "BURN  1", "STEPS 1", "SAMPL -2"}), "The sample count -2 must not be negative", 4);
    ExpectError(Params("4", "0", " 0.5 abc"), "Invalid numeric input", 7);
}

TEST_F(ReadSimParamsTest, RefusedAttributeFiles) {
    const auto params = Params("3", "1", "", {"A:         0 0", "A:         0 0 0 0 0", "A:         0 0 0"});
    ExpectError(params, "Attribute value 2 of node 2 is not 0 or 1", 3, CrLf({"ATTS: 1", "0", "2", "1"}), "att.txt");
    ExpectError(params, "Invalid numeric input", 4, CrLf({"ATTS: 1", "0", "1", "x"}), "att.txt");
    attName_.clear();  // the window's field left empty
    ExpectError(params, "The model has 1 attributes but no attribute file is named", 5, "", "SParams.evn");
    attName_ = "att.txt";
    std::filesystem::remove(folder_.File("att.txt"));
    try {
        Read(params);
        ADD_FAILURE();
    } catch (const FileError& error) {
        EXPECT_EQ(error.Message(), "File not found");
        EXPECT_EQ(error.FileName(), "att.txt");
    }
}

TEST_F(ReadSimParamsTest, MissingParameterFile) {
    TSSimNet run;
    run.ParamFilePath = folder_.File("none.evn");
    run.ParamFileName = "none.evn";
    try {
        run.ReadSimParams();
        ADD_FAILURE();
    } catch (const FileError& error) {
        EXPECT_EQ(error.DisplayText(), "File not found\nnone.evn");
    }
}

}  // namespace
}  // namespace vellamy
