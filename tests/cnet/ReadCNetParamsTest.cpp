// The CNet parameter file, the attribute file it may name, and the start network.
#include <gtest/gtest.h>

#include <memory>

#include "cnet/CNetRun.h"
#include "io/Errors.h"
#include "support/TempFolder.h"

namespace vellamy {
namespace {

using testing::CrLf;

std::string Params(const std::string& n, const std::string& a, const std::string& endTime, const std::string& rate,
                   const std::string& stars, std::initializer_list<std::string> more = {}) {
    std::string text = CrLf({"NODES " + n, "NETS  3", "ATTRS " + a, "ENDT  " + endTime, "RATE  " + rate,
                             "EDGE:      -1.5", "STARS:     " + stars, "PATHS:     0.25", "POLYS:     "});
    // Extra lines such as the attribute term lists follow the poly line, each ended with CR LF.
    for (const auto& line : more) text += line + "\r\n";
    return text;
}

class CNetParamsTest : public ::testing::Test {
protected:
    // Rewrites CParams.evn and writes att.txt only when attributes are given. It then parses into
    // a fresh CNetRun, so nothing carries over from an earlier call. The attribute path is always
    // set, so opening att.txt depends only on the attribute count in the file.
    CNetRun& Read(const std::string& params, const std::string& attributes = "") {
        folder_.Write("CParams.evn", params);
        if (!attributes.empty()) folder_.Write("att.txt", attributes);
        run_ = std::make_unique<CNetRun>();
        run_->ParamFilePath = folder_.File("CParams.evn");
        run_->AttFilePath = folder_.File("att.txt");
        run_->AttFileName = "att.txt";
        run_->ReadCNetParams();
        return *run_;
    }
    // Passes only if the read throws a VellamyError whose message, file name and line all match.
    // file defaults to the parameter file and is given as att.txt when the fault lies in the
    // attribute file.
    void ExpectError(const std::string& params, const std::string& message, int line,
                     const std::string& attributes = "", const std::string& file = "CParams.evn") {
        try {
            Read(params, attributes);
            ADD_FAILURE() << "no error for " << message;
        } catch (const VellamyError& error) {
            EXPECT_EQ(error.Message(), message);
            EXPECT_EQ(error.FileName(), file);
            EXPECT_EQ(error.Line(), line);
        }
    }
    testing::TempFolder folder_;
    std::unique_ptr<CNetRun> run_;
};

TEST_F(CNetParamsTest, ReadsEveryLineTheAttributeBlockAndTheAttributes) {
    const CNetRun& run = Read(Params("4", "1", "12", "2.5", "0.5 -0.1",
                                      {"ADYAD:     1 2", "ASTAR:     3 4 5 6 7", "ATRI:      8 9 10 comment",
                                       "IGNORED    not read"}),
                               CrLf({"ATTS: 1", "1", "0 ignored", "1", "0"}));
    EXPECT_EQ(run.Net.NodeCount, 4);
    EXPECT_EQ(run.NetCount, 3);
    EXPECT_EQ(run.EndTime, 12);
    EXPECT_EQ(run.EventRate, 2.5);
    EXPECT_EQ(run.Net.AttributeCount, 1);
    EXPECT_EQ(run.Sampler.Model.EdgeParam, -1.5);
    EXPECT_EQ(run.Sampler.Model.MaxStar, 3);
    // The star list "0.5 -0.1" fills positions 2 and 3, so MaxStar is 3 and positions 0 and 1 stay
    // 0. StarOn is sized NodeCount + 1 = 5 and marks only 2 and 3.
    EXPECT_EQ(run.Sampler.Model.StarParams, (std::vector<double>{0, 0, 0.5, -0.1}));
    EXPECT_EQ(run.Sampler.Model.StarOn, (std::vector<std::uint8_t>{0, 0, 1, 1, 0}));
    EXPECT_EQ(run.Sampler.Model.MaxPath, 3);
    // A single path value lands at position 3, so MaxPath is 3 and only PathOn[3] is set.
    EXPECT_EQ(run.Sampler.Model.PathParams, (std::vector<double>{0, 0, 0, 0.25}));
    EXPECT_EQ(run.Sampler.Model.PathOn[3], 1);
    EXPECT_EQ(run.Sampler.Model.MaxPoly, 0);
    // An empty poly list gives MaxPoly 0 yet still leaves one entry in PolyParams.
    EXPECT_EQ(run.Sampler.Model.PolyParams.size(), 1u);
    EXPECT_EQ(run.Sampler.Model.MaxNestedStar, 0);
    // Attribute records are indexed from 1, and each holds a leading 0 before the values read from
    // its line. The text after the last value on the ATRI line, and the whole IGNORED line, are
    // not read.
    EXPECT_EQ(run.Sampler.Model.AttrDyadParams[1], (AttrDyadParamRecord{0, 1, 2}));
    EXPECT_EQ(run.Sampler.Model.AttrTwoStarParams[1], (AttrTwoStarParamRecord{0, 3, 4, 5, 6, 7}));
    EXPECT_EQ(run.Sampler.Model.AttrTriangleParams[1], (AttrTriangleParamRecord{0, 8, 9, 10}));
    // Slot 0 is followed by the values of nodes 1 to 4, and the word after the 0 on node 2's line
    // is not read.
    EXPECT_EQ(run.Net.Attributes[1], (std::vector<std::uint8_t>{0, 1, 0, 1, 0}));
}

// With zero attributes the named file, which is absent here, is never opened. The same run object
// is reused for the cut files below.
TEST_F(CNetParamsTest, WithoutAttributesNoAttributeFileIsOpenedAndAnEarlyEndIsRefused) {
    CNetRun run;
    run.ParamFilePath = folder_.File("CParams.evn");
    run.ParamFileName = "CParams.evn";
    run.AttFilePath = folder_.File("missing.txt");
    run.AttFileName = "missing.txt";
    folder_.Write("CParams.evn", Params("5", "0", "3", "1", "0.5"));
    run.ReadCNetParams();
    EXPECT_EQ(run.Net.NodeCount, 5);
    EXPECT_EQ(run.Net.AttributeCount, 0);
    EXPECT_EQ(run.EndTime, 3);
    // Cut after line 2 (or after the attribute line): the numbers it must hold lie past its end.
    for (const auto& [text, line] : {std::pair{CrLf({"NODES 5", "NETS  2"}), 3},
                                     std::pair{CrLf({"NODES 5", "NETS  2", "ATTRS 0"}), 4}}) {
        folder_.Write("CParams.evn", text);
        try {
            run.ReadCNetParams();
            ADD_FAILURE() << "no error";
        } catch (const FileError& error) {
            EXPECT_EQ(error.Message(), "Read beyond end of file");
            EXPECT_EQ(error.FileName(), "CParams.evn");
            EXPECT_EQ(error.Line(), line);
        }
    }
}

// The size is the value count plus one, except that no values give 0: "" gives 0, "0.5" gives 2
// and "1 2 3" gives 4. Trailing and leading blanks add nothing, and five values with six nodes
// give 6, the largest size accepted.
TEST_F(CNetParamsTest, TermListsRunToTheEndOfTheirLine) {
    // Trailing blanks after the last value are no further value; an LF file reads as CR LF.
    struct Case {
        std::string stars;
        std::int32_t maxStar;
    } cases[] = {{"", 0}, {"0.5", 2}, {"1 2 3", 4}, {"1 2   ", 3}, {"  -1", 2}, {"1 2 3 4 5", 6}};  // up to the node count
    for (const auto& c : cases) {
        std::string text = Params("6", "0", "1", "1", c.stars);
        EXPECT_EQ(Read(text).Sampler.Model.MaxStar, c.maxStar) << "'" << c.stars << "'";
        // Removing every CR turns the file into one with LF line ends only.
        std::erase(text, '\r');
        EXPECT_EQ(Read(text).Sampler.Model.MaxStar, c.maxStar) << "LF '" << c.stars << "'";
        // MaxPath staying 3 shows that the path line was still read as its own line after an
        // LF-only star line.
        EXPECT_EQ(run_->Sampler.Model.MaxPath, 3);
    }
}

TEST_F(CNetParamsTest, RefusesSettingsOutsideTheModel) {
    // Each error names the line of the value at fault: 1 for the node count, 3 for attributes, 4
    // for end time, 5 for rate and 7 for the star list.
    ExpectError(Params("1", "0", "1", "1", ""), "The node count 1 must lie in 2..1000000", 1);
    ExpectError(Params("1000001", "0", "1", "1", ""), "The node count 1000001 must lie in 2..1000000", 1);
    ExpectError(Params("4", "-1", "1", "1", ""), "The attribute count -1 must not be negative", 3);
    ExpectError(Params("4", "0", "-1", "1", ""), "The end time -1 must not be negative", 4);
    ExpectError(Params("4", "0", "1", "-0.5", ""), "The event rate -0.5 must be a finite number not below 0", 5);
    // 1E999 overflows a double to infinity and is reported as INF.
    ExpectError(Params("4", "0", "1", "1E999", ""), "The event rate INF must be a finite number not below 0", 5);
    // 1000000 times 1E7 gives 1E13 expected arrivals, above the 1E12 limit. The error is placed on
    // the rate line.
    ExpectError(Params("4", "0", "1000000", "1E7", ""),
                "The event rate times the end time, 1E13 expected arrivals, must not pass 1E12", 5);
    // Three values give size 4, which is above 3 nodes. With 6 nodes, five values pass but six
    // give 7.
    ExpectError(Params("3", "0", "1", "1", "1 2 3"), "The term list has a size above the node count 3", 7);
    ExpectError(Params("6", "0", "1", "1", "1 2 3 4 5 6"), "The term list has a size above the node count 6", 7);
    ExpectError(Params("4", "1", "1", "1", "", {"AD:        0 0", "AS:        0 0 0 0 0", "AT:        0 0 0"}),
                "Attribute value 2 of node 2 is not 0 or 1", 3, CrLf({"ATTS: 1", "1", "2", "0", "1"}), "att.txt");
    ExpectError(Params("4", "0", "x", "1", ""), "Invalid numeric input", 4);
    // The edge values themselves are read: two nodes, no time, no events, and the most arrivals.
    struct Edge {
        const char *nodes, *endTime, *rate;
    };
    // The accepted limits are 2 nodes with end time and rate 0, and 1000000 times 1E6, which is
    // exactly 1E12 arrivals.
    for (const Edge& e : {Edge{"2", "0", "0"}, Edge{"4", "1000000", "1E6"}}) {
        std::string text = Params(e.nodes, "0", e.endTime, e.rate, "");
        text.replace(text.find("0.25"), 4, "");  // a path of 3 nodes does not fit 2
        const CNetRun& run = Read(text);
        EXPECT_EQ(run.Net.NodeCount, std::stoi(e.nodes)) << e.nodes;
        EXPECT_EQ(run.EndTime, std::stoi(e.endTime)) << e.endTime;
        EXPECT_EQ(run.EventRate, std::stod(e.rate)) << e.rate;
    }
}

TEST_F(CNetParamsTest, AttributesNeedANamedFile) {
    folder_.Write("CParams.evn",
                  Params("4", "1", "1", "1", "", {"ADYAD:     0 0", "ASTAR:     0 0 0 0 0", "ATRI:      0 0 0"}));
    CNetRun run;
    run.ParamFilePath = folder_.File("CParams.evn");
    try {
        run.ReadCNetParams();
        ADD_FAILURE() << "no error";
    } catch (const InputError& error) {
        EXPECT_EQ(error.Message(), "The model has 1 attributes but no attribute file is named");
        EXPECT_EQ(error.Line(), 3);
    }
    run.AttFileName = "absent.txt";
    run.AttFilePath = folder_.File("absent.txt");
    try {
        run.ReadCNetParams();
        ADD_FAILURE() << "no error";
    } catch (const FileError& error) {
        EXPECT_EQ(error.Code(), 2);
        EXPECT_EQ(error.FileName(), "absent.txt");
    }
    EXPECT_EQ(run.Net.NodeCount, 0) << "a failed read leaves the object as it was";
}

// Every prefix of a valid file, from empty to whole, must either parse into a run with at least
// two nodes and StarOn sized NodeCount + 1, or throw naming the parameter file. Since att.txt is
// valid, no cut may surface as an attribute-file error.
TEST_F(CNetParamsTest, EveryCutOfAValidFileReadsOrFailsCleanly) {
    const std::string text = Params("5", "1", "3", "2", "0.5 0.25",
                                    {"AD:        1 2", "AS:        0 0 0 0 0", "AT:        0 0 0"});
    folder_.Write("att.txt", CrLf({"ATTS: 1", "1", "0", "1", "0", "1"}));
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        folder_.Write("CParams.evn", text.substr(0, cut));
        CNetRun run;
        run.ParamFilePath = folder_.File("CParams.evn");
        run.AttFilePath = folder_.File("att.txt");
        run.AttFileName = "att.txt";
        try {
            run.ReadCNetParams();
            EXPECT_GE(run.Net.NodeCount, 2);
            EXPECT_EQ(run.Sampler.Model.StarOn.size(), static_cast<std::size_t>(run.Net.NodeCount) + 1);
        } catch (const VellamyError& error) {
            EXPECT_EQ(error.FileName(), "CParams.evn") << cut;
        }
    }
}

// The start network: a 5-node network file with a duplicate, a reversed pair and a header
// whose node count is not the parameter file's.
class CNetStartTest : public ::testing::Test {
protected:
    // The parameter file fixes 5 nodes with no attributes, so start ties are checked against 1..5
    // whatever the network header says.
    void SetUp() override {
        folder_.Write("CParams.evn", Params("5", "0", "10", "0", ""));
        run_.ParamFilePath = folder_.File("CParams.evn");
        run_.ReadCNetParams();
    }
    // The same run_ is reused, so each Load must replace whatever the previous one left.
    void Load(const std::string& network) {
        folder_.Write("SNet.txt", network);
        run_.StartNetPath = folder_.File("SNet.txt");
        run_.StartNetName = "SNet.txt";
        run_.LoadStartNetwork();
    }
    void ExpectError(const std::string& network, const std::string& message, int line) {
        try {
            Load(network);
            ADD_FAILURE() << "no error for " << message;
        } catch (const VellamyError& error) {
            EXPECT_EQ(error.Message(), message);
            EXPECT_EQ(error.FileName(), "SNet.txt");
            EXPECT_EQ(error.Line(), line);
        }
    }
    testing::TempFolder folder_;
    CNetRun run_;
};

TEST_F(CNetStartTest, EveryStartTieGetsOneOpenRecordFromTimeZero) {
    // The header's 99 is not used as the node count. Of the five lines, 2 1 repeats 1 2 and 4 3 is
    // 3 4 reversed, leaving 3 ties with one record each.
    Load(CrLf({"NONODE 99", "1 2", "4 3", "2 1", "3 4", "2 5", ""}));
    EXPECT_EQ(run_.Net.Adjacency.TieCount(), 3);
    ASSERT_EQ(run_.TieRecords.size(), 3u);
    // RecordOf is asked with the lower node first, and it returns nullptr for a pair that holds no
    // tie.
    for (auto [i, j] : {std::pair{1, 2}, {3, 4}, {2, 5}}) {
        const auto* record = run_.RecordOf(i, j);
        ASSERT_NE(record, nullptr) << i << " " << j;
        EXPECT_TRUE(run_.Net.Adjacency.Tie(i, j));
        EXPECT_EQ(record->TieStart, 0.0);
        EXPECT_EQ(record->TieEnd, 0.0);
    }
    EXPECT_EQ(run_.RecordOf(1, 3), nullptr);

    // A second load starts afresh.
    Load(CrLf({"NONODE 5", ""}));
    EXPECT_EQ(run_.Net.Adjacency.TieCount(), 0);
    EXPECT_TRUE(run_.TieRecords.empty());
    EXPECT_EQ(run_.RecordOf(1, 2), nullptr);
}

TEST_F(CNetStartTest, RefusesNodesOutsideTheNetworkAndSelfTies) {
    ExpectError(CrLf({"NONODE 5", "1 2", "0 3", ""}), "The node 0 lies outside 1..5", 3);
    ExpectError(CrLf({"NONODE 6", "6 1", ""}), "The node 6 lies outside 1..5", 2);
    ExpectError(CrLf({"NONODE 5", "2 -1", ""}), "The node -1 lies outside 1..5", 2);
    ExpectError(CrLf({"NONODE 5", "3 3", ""}), "The tie 3 3 joins a node to itself", 2);
    ExpectError(CrLf({"NONODE 5", "1 2", "0 0", "2 3", ""}), "The node 0 lies outside 1..5", 3);
    ExpectError(CrLf({"NONODE 5", "1 x", ""}), "Invalid numeric input", 2);
}

// Each prefix must either load with as many records as ties or fail naming SNet.txt. A missing
// file gives FileError code 2.
TEST_F(CNetStartTest, EveryCutOfANetworkFileLoadsOrFailsCleanly) {
    const std::string text = CrLf({"NONODE 5", "1 2", "3 4", "2 5", ""});
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        try {
            Load(text.substr(0, cut));
            EXPECT_EQ(static_cast<std::size_t>(run_.Net.Adjacency.TieCount()), run_.TieRecords.size());
        } catch (const VellamyError& error) {
            EXPECT_EQ(error.FileName(), "SNet.txt") << cut;
        }
    }
    try {
        run_.StartNetPath = folder_.File("none.txt");
        run_.StartNetName = "none.txt";
        run_.LoadStartNetwork();
        ADD_FAILURE() << "no error";
    } catch (const FileError& error) {
        EXPECT_EQ(error.Code(), 2);
        EXPECT_EQ(error.FileName(), "none.txt");
    }
}

// The example folder's "CParams.evn" with its empty "Paths:" line deleted: the triangle
// parameter would become the 3-path parameter.
TEST_F(CNetParamsTest, AShippedLabelOnALineOfAnotherKindIsRefused) {
    // Labels here are mixed-case, end in a colon with no space after it, and the Paths line is
    // empty. The file still parses, with NetCount 10.
    const std::vector<std::string> shipped = {"Nodes:60",        "Nets: 10",         "Attrs:0",
                                              "EndT: 100",       "Rate: 20",         "Edge:      -2.4",
                                              "Stars:     -0.08", "Paths:     ",     "Polys:     0.5"};
    EXPECT_EQ(Read(CrLf(shipped)).NetCount, 10);
    std::vector<std::string> deleted = shipped;
    deleted.erase(deleted.begin() + 7);
    ExpectError(CrLf(deleted), "The label 'Polys:' is that of the poly line; line 8 is the path line: is a line missing?",
                8);
    deleted = shipped;
    deleted.erase(deleted.begin() + 1);
    ExpectError(CrLf(deleted),
                "The label 'Attrs:' is that of the attribute-count line; line 2 is the network-count line: is a line "
                "missing?",
                2);
}

}  // namespace
}  // namespace vellamy
