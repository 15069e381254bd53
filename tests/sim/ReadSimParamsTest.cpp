/*
 * Tests TSSimNet::ReadSimParams by writing "SParams.evn" and "att.txt" into a temporary folder,
 * pointing a fresh TSSimNet at them and reading. Each test then checks either the model and
 * attributes that were read, or the message, file name and line of the error raised. The parameter
 * file is read by position: node count, burn-in, steps between samples, sample count, attribute
 * count, then the edge line (the start tie count in double-toggle mode), the star, path and poly
 * lists, and three lines per attribute. The refusal messages show a label width of 6 characters on
 * the first five lines and 11 characters after them.
 */
#include <gtest/gtest.h>

#include "io/Errors.h"
#include "sim/TSSimNet.h"
#include "support/TempFolder.h"

namespace vellamy {
namespace {

using testing::CrLf;

class ReadSimParamsTest : public ::testing::Test {
protected:
    // The attribute file is written only when its text is not empty, so an att.txt from an earlier
    // Read in the same test stays in the folder. The returned reference points into run_, and the
    // next Read replaces it.
    const TSSimNet& Read(const std::string& params, const std::string& attributes = "", bool doubleToggle = false) {
        folder_.Write("SParams.evn", params);
        if (!attributes.empty()) folder_.Write("att.txt", attributes);
        run_ = std::make_unique<TSSimNet>();
        TSSimNet& run = *run_;
        run.DoubleToggle = doubleToggle;
        run.ParamFilePath = folder_.File("SParams.evn");
        run.ParamFileName = "SParams.evn";
        run.AttFilePath = folder_.File("att.txt");
        // attName_ can be cleared by a test to stand for an empty attribute-file field.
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
        // Fails the test when reading succeeds. Only a VellamyError is caught here; FileError
        // cases are caught in their own tests.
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

// Nine lines that make a whole file for ATTRS 0. "STARS:    " is only 10 characters, so a
// non-empty `stars` begins with a space that becomes the label's 11th character. Lines in `more`
// are appended with CR LF.
std::string Params(const std::string& n, const std::string& a, const std::string& stars,
                   std::initializer_list<std::string> more = {}) {
    std::string text = CrLf({"NODES " + n, "BURN  100", "STEPS 10", "SAMPL 3", "ATTRS " + a,
                             "EDGE:      -1.5", "STARS:    " + stars, "PATHS:     0.25", "POLYS:     "});
    for (const auto& line : more) text += line + "\r\n";
    return text;
}

TEST_F(ReadSimParamsTest, ReadsEveryLineAndTheAttributeBlock) {
    // Two star values give MaxStar 3, because the star list starts at the 2-star ({0, 0, 0.5,
    // -0.1}). One path value likewise gives MaxPath 3. Text after the values, such as "comment",
    // is not read.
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
    // Attributes are indexed by node from 1, so slot 0 stays 0 and nodes 1..4 read 1, 0, 1, 0. The
    // "ignored" after a value is skipped.
    EXPECT_EQ(run.Attributes[1], (std::vector<std::uint8_t>{0, 1, 0, 1, 0}));
}

TEST_F(ReadSimParamsTest, LfLineEndsReadLikeCrLf) {
    std::string text = Params("4", "0", " 0.5");
    std::string lf;
    // Drops every CR, which leaves the same file with LF line ends only.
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
    // With ATTRS 0 no attribute file is opened, so leaving it unwritten raises no error.
    const auto& run = Read(Params("4", "0", ""));  // att.txt is never written
    EXPECT_EQ(run.Model.MaxStar, 0);
    EXPECT_EQ(run.Model.StarParams.size(), 1u);
}

// A number the file must hold past its end is refused at the line that should hold it; a
// list line at the end of the file stays an empty list.
TEST_F(ReadSimParamsTest, FileEndingEarlyIsRefusedAtTheLineItExpected) {
    ExpectError(CrLf({"NODES 10"}), "Read beyond end of file", 2);
    ExpectError("NODES 10", "Read beyond end of file", 2);
    ExpectError(CrLf({"NODES 10", "BURN  5"}), "Read beyond end of file", 3);
    ExpectError(CrLf({"NODES 10", "BURN  5", "STEPS 1", "SAMPL 1", "ATTRS 0"}), "Read beyond end of file", 6);
    ExpectError(Params("3", "1", ""), "Read beyond end of file", 10);
    ExpectError(Params("3", "1", "", {"A:         0 0", "A:         0 0 0 0 0", "A:         0 0"}),
                "The attribute-triangle line needs 3 values; it holds 2", 12);
    // A file that ends after the star line reads with empty path and poly lists.
    const auto& run = Read(CrLf({"NODES 10", "BURN  5", "STEPS 1", "SAMPL 1", "ATTRS 0", "EDGE:      -1", "STARS:     "}));
    EXPECT_EQ(run.Model.MaxStar, 0);
    EXPECT_EQ(run.Model.MaxPath + run.Model.MaxPoly, 0);
}

// Inputs that were misread and reported as success, each refused with its file and line.
TEST_F(ReadSimParamsTest, MisreadInputsAreRefused) {
    const std::string head = CrLf({"NODES 10", "BURN  1", "STEPS 1", "SAMPL 1", "ATTRS 0"});
    const std::string tail = CrLf({"STARS:     ", "PATHS:     ", "POLYS:     "});
    // "Edge:   -2.45" has 8 characters before the number, so the 11-character label would cut into
    // "-2.45". "Edge:     +.5" puts the '+' at character 11.
    const std::string label = "The label of 11 characters ends inside a number: pad the label to its full width";
    struct Case {
        std::string params, message;
        int line;
    } cases[] = {
        {head + CrLf({"Edge:   -2.45"}) + tail, label, 6},
        {head + CrLf({"Edge:      -2.45", "Stars:  0.15"}) + CrLf({"PATHS:     ", "POLYS:     "}), label, 7},
        {head + CrLf({"Edge:     +.5"}) + tail, label, 6},
        {CrLf({"Nod:100", "BURN  1"}), "The label of 6 characters ends inside a number: pad the label to its full width",
         1},
        {CrLf({"NODES 10", "BURN  -5", "STEPS 1", "SAMPL 1", "ATTRS 0"}), "The burn-in steps -5 must not be negative",
         2},
        {CrLf({"NODES 10", "BURN  -1", "STEPS 1", "SAMPL 1", "ATTRS 0"}), "The burn-in steps -1 must not be negative",
         2},
        {CrLf({"NODES 10", "BURN  5", "STEPS -1", "SAMPL 1", "ATTRS 0"}),
         "The steps between samples -1 must not be negative", 3},
        {CrLf({"NODES 10", "BURN  5", "STEPS 1", "SAMPL 1", "ATTRS 2000000000"}),
         "The attribute count 2000000000 needs 6000000000 lines of attribute parameters; the file ends before them", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.params);
        ExpectError(c.params, c.message, c.line);
    }
    // Labels that merely hold digits stay labels.
    const auto& run = Read(head + CrLf({"Edge2:     -2.45", "Stars2:    0.5 -0.1"}) + CrLf({"PATHS:     ", "POLYS:     "}));
    EXPECT_EQ(run.Model.EdgeParam, -2.45);
    EXPECT_EQ(run.Model.MaxStar, 3);
}

// Every node line holds the attribute count's values on that line, one line per node, under a
// header that gives the same count.
TEST_F(ReadSimParamsTest, AttributeFilesThatDoNotFitAreRefused) {
    // `one` is 3 nodes with 1 attribute. `two` is 3 nodes with 2 attributes and six attribute
    // lines, three for each attribute.
    const auto one = Params("3", "1", "", {"A:         0 0", "A:         0 0 0 0 0", "A:         0 0 0"});
    const auto two = Params("3", "2", "",
                            {"A:         0 0", "A:         0 0 0 0 0", "A:         0 0 0", "A:         0 0",
                             "A:         0 0 0 0 0", "A:         0 0 0"});
    struct Case {
        std::string params, attributes, message;
        int line;
    } cases[] = {
        {one, CrLf({"ATTS: 1", "0", "1"}), "The file holds 2 node lines; the network has 3 nodes", 4},
        {one, CrLf({"ATTS: 1"}), "The file holds 0 node lines; the network has 3 nodes", 2},
        {one, CrLf({"ATTS: 2", "0 1", "1 1", "1 0"}), "The header gives 2 attributes; the parameter file gives 1", 1},
        {two, CrLf({"ATTS: 2", "1", "0 1", "1 1"}),
         "The line of node 1 holds 1 values; every node line holds the 2 attribute values", 2},
        {two, CrLf({"ATTS: 2", "1 0", "", "0 1"}),
         "The line of node 2 holds 0 values; every node line holds the 2 attribute values", 3},
        {one, "ATTS: 1\r0\r2\r1\r", "Attribute value 2 of node 2 is not 0 or 1", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        ExpectError(c.params, c.message, c.line, c.attributes, "att.txt");
    }
    folder_.Write("att.txt", "");
    ExpectError(one, "Read beyond end of file", 1, "", "att.txt");
    // Trailing comments and blank lines are accepted. Column 1 of nodes 1..3 reads 1, 0, 1 and
    // column 2 reads 0, 1, 1.
    const auto& run = Read(two, CrLf({"ATTS: 2", "1 0 (comment)", "0 1", "1 1", "", ""}));
    EXPECT_EQ(run.Attributes[1], (std::vector<std::uint8_t>{0, 1, 0, 1}));
    EXPECT_EQ(run.Attributes[2], (std::vector<std::uint8_t>{0, 0, 1, 1}));
}

// A lone CR ends a line as CR LF does: for the lists and for the line numbers of errors.
TEST_F(ReadSimParamsTest, CrOnlyLineEndsReadLikeCrLf) {
    const std::string text = "NODES 10\rBURN  5\rSTEPS 1\rSAMPL 2\rATTRS 0\rEDGE:      -1\rSTARS:     0.5\r"
                             "PATHS:     0.25\rPOLYS:     \r";
    const auto& run = Read(text);
    EXPECT_EQ(run.SampleCount, 2);
    EXPECT_EQ(run.Model.MaxStar, 2);
    EXPECT_EQ(run.Model.MaxPath, 3);
    EXPECT_EQ(run.Model.MaxPoly, 0);
    ExpectError("NODES 10\rBURN  5\rSTEPS x\r", "Invalid numeric input", 3);
    ExpectError("NODES 10\rBURN  5\r", "Read beyond end of file", 3);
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
    // The node count must lie in 2..1000000. Both ends are tried one step outside.
    ExpectError(Params("1", "0", ""), "The node count 1 must lie in 2..1000000", 1);
    ExpectError(Params("1000001", "0", ""), "The node count 1000001 must lie in 2..1000000", 1);
    ExpectError(Params("x", "0", ""), "Invalid numeric input", 1);
    ExpectError(Params("3", "-1", ""), "The attribute count -1 must not be negative", 5);
    ExpectError(Params("3", "0", " 1 2 3"), "The term list has a size above the node count 3", 7);
    // The file stops after SAMPL, so the sample count is refused before any later line is needed.
    ExpectError(CrLf({"NODES 5", "BURN  1", "STEPS 1", "SAMPL -2"}), "The sample count -2 must not be negative", 4);
    ExpectError(CrLf({"NODES 5", "BURN  1", "STEPS 1", "SAMPL -1"}), "The sample count -1 must not be negative", 4);
    ExpectError(Params("4", "0", " 0.5 abc"), "Invalid numeric input", 7);
}

// Each count at the edge value it accepts, beside the refusals above and in RefusedSettings.
TEST_F(ReadSimParamsTest, CountsAtTheirEdgesAreRead) {
    struct Case {
        std::string nodes, burn, steps, samples, stars;
        std::int32_t maxStar;
    };
    // The node count at both ends of its range, and burn-in, steps and samples at 0 and at the
    // largest int32. Two star values on 3 nodes reach MaxStar 3, equal to the node count.
    for (const Case& c : std::vector<Case>{
             {"2", "0", "0", "0", "", 0},
             {"1000000", "0", "1", "1", "", 0},
             {"3", "2147483647", "2147483647", "2147483647", " 0.5 0.25", 3},  // the stars up to the node count
         }) {
        SCOPED_TRACE(c.nodes + " " + c.burn + " " + c.stars);
        const auto& run = Read(CrLf({"NODES " + c.nodes, "BURN  " + c.burn, "STEPS " + c.steps, "SAMPL " + c.samples,
                                     "ATTRS 0", "EDGE:      -1", "STARS:    " + c.stars, "PATHS:     ", "POLYS:     "}));
        EXPECT_EQ(run.NodeCount, std::stoi(c.nodes));
        EXPECT_EQ(run.BurnInSteps, std::stoi(c.burn));
        EXPECT_EQ(run.SampleSteps, std::stoi(c.steps));
        EXPECT_EQ(run.SampleCount, std::stoi(c.samples));
        EXPECT_EQ(run.Model.MaxStar, c.maxStar);
    }
}

TEST_F(ReadSimParamsTest, RefusedAttributeFiles) {
    const auto params = Params("3", "1", "", {"A:         0 0", "A:         0 0 0 0 0", "A:         0 0 0"});
    ExpectError(params, "Attribute value 2 of node 2 is not 0 or 1", 3, CrLf({"ATTS: 1", "0", "2", "1"}), "att.txt");
    ExpectError(params, "Invalid numeric input", 4, CrLf({"ATTS: 1", "0", "1", "x"}), "att.txt");
    attName_.clear();  // the window's field left empty
    ExpectError(params, "The model has 1 attributes but no attribute file is named", 5, "", "SParams.evn");
    attName_ = "att.txt";
    // Removes the att.txt that the reads above left, so the next Read finds no file with the name
    // set.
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
        // The text names the folder searched and, on its own line, the file.
        EXPECT_EQ(error.DisplayText(), "File not found: looked for in " + folder_.Path().string() + "\nnone.evn");
    }
}

// The example folder's "SParams.evn", and an attribute file for its 60 nodes.
const std::vector<std::string> kShippedParams = {"Nodes:60",         "Burn: 100000", "Steps:2000",
                                                 "Samps:200",        "Attrs:1",      "Edge:      -2.4",
                                                 "Stars:     -0.08", "Paths:     ",  "Polys:     0.5",
                                                 "AttDyad:   -0.8 0.3", "AttStar:   0 0 0 0 0", "AttTri:    0 0 0"};

// A header of one attribute, then one line per node: 1 for every third node and 0 otherwise.
std::string AttributeLines(int nodes) {
    std::vector<std::string> lines{"Atts: 1"};
    for (int v = 1; v <= nodes; ++v) lines.push_back(v % 3 == 0 ? "1" : "0");
    return CrLf(lines);
}

// `line` counts from 1, as the error lines do.
std::string Without(std::vector<std::string> lines, int line) {
    lines.erase(lines.begin() + (line - 1));
    return CrLf(lines);
}

// A deleted line would shift every later value onto the line before it (the triangle parameter
// read as the 3-path one): a label the shipped files write, met on a line of another kind, is
// refused naming both.
TEST_F(ReadSimParamsTest, AShippedLabelOnALineOfAnotherKindIsRefusedNamingBoth) {
    // "Paths:" is empty, so MaxPath is 0, and the one poly value lands at PolyParams[3].
    const TSSimNet& shipped = Read(CrLf(kShippedParams), AttributeLines(60));
    EXPECT_EQ(shipped.Model.MaxPath, 0);
    EXPECT_EQ(shipped.Model.PolyParams[3], 0.5);
    const struct {
        int deleted;
        std::string message;
    } cases[] = {
        {8, "The label 'Polys:' is that of the poly line; line 8 is the path line: is a line missing?"},
        {2, "The label 'Steps:' is that of the steps-between-samples line; line 2 is the burn-in line: is a line "
            "missing?"},
        {6, "The label 'Stars:' is that of the star line; line 6 is the edge line: is a line missing?"},
        {10, "The label 'AttStar:' is that of the attribute-two-star line; line 10 is the attribute-dyad line: is a "
             "line missing?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deleted);
        // With a line deleted, the next line slides into its place, so the refusal names the
        // deleted line's number.
        ExpectError(Without(kShippedParams, c.deleted), c.message, c.deleted, AttributeLines(60));
    }
    // Both line-6 labels are a line 6: the kind of toggle decides what its value must be.
    std::vector<std::string> ties = kShippedParams;
    ties[5] = "Ties:      90";
    EXPECT_EQ(Read(CrLf(ties), AttributeLines(60), true).StartTieCount, 90);
    EXPECT_EQ(Read(CrLf(kShippedParams), AttributeLines(60)).Model.EdgeParam, -2.4);
}

// The limit of the check: labels the shipped files do not write, labels without a colon, and
// the attribute lines' labels repeated for every attribute are read past as ever.
TEST_F(ReadSimParamsTest, OtherLabelsAreReadPastAsBefore) {
    const auto& run = Read(CrLf({"Param:4", "Param:100", "Param:10", "Param:3", "Param:2", "Param:     -1.5",
                                 "Param:     0.5", "Stars      0.25", "Param:     ", "AttDyad:   1 2",
                                 "AttStar:   3 4 5 6 7", "AttTri:    8 9 10", "AttDyad:   -1 -2",
                                 "AttStar:   -3 -4 -5 -6 -7", "AttTri:    -8 -9 -10"}),
                           CrLf({"ATTS: 2", "1 0", "0 1", "1 1", "0 0"}));
    EXPECT_EQ(run.NodeCount, 4);
    EXPECT_EQ(run.Model.StarParams, (std::vector<double>{0, 0, 0.5}));
    EXPECT_EQ(run.Model.PathParams, (std::vector<double>{0, 0, 0, 0.25})) << "'Stars' without its colon is no label";
    // With two attributes the second block of three lines fills row 2.
    EXPECT_EQ(run.Model.AttrTriangleParams[2], (AttrTriangleParamRecord{0, -8, -9, -10}));
}

// A value missing on an attribute line is named on that line, not taken from the next.
TEST_F(ReadSimParamsTest, AnAttributeLineThatRunsShortNamesItself) {
    std::vector<std::string> lines = kShippedParams;
    lines[9] = "AttDyad:   -0.8";
    ExpectError(CrLf(lines), "The attribute-dyad line needs 2 values; it holds 1", 10, AttributeLines(60));
    lines[9] = "AttDyad:   -0.8 0.3";
    lines[10] = "AttStar:   0 0 0 0";
    ExpectError(CrLf(lines), "The attribute-two-star line needs 5 values; it holds 4", 11, AttributeLines(60));
}

// More node lines than nodes (the file of another model) are read as far as the nodes go, with
// a warning that says how many were left.
TEST_F(ReadSimParamsTest, AnAttributeFileLongerThanTheNetworkIsTakenWithAWarning) {
    // Blank lines after the 60 node lines are not counted as node lines, so no warning is raised.
    EXPECT_TRUE(Read(CrLf(kShippedParams), AttributeLines(60) + "\r\n  \r\n").Warnings.empty())
        << "blank lines at the end are no node lines";
    const TSSimNet& run = Read(CrLf(kShippedParams), AttributeLines(200));
    ASSERT_EQ(run.Warnings.size(), 1u);
    EXPECT_EQ(run.Warnings[0],
              "att.txt holds 200 node lines; the network has 60 nodes: the first 60 were read, the other 140 were "
              "not (is it the file of another model?)");
    // Node 60 is a multiple of 3, so its line reads 1 and is the last one taken.
    EXPECT_EQ(run.Attributes[1][60], 1);
}

}  // namespace
}  // namespace vellamy
