// Networks from other tools: export then import gives the same ties and attributes for every
// format; labels, attributes and faults of files written by other tools.
#include "formats/NetworkImport.h"

#include <gtest/gtest.h>

#include <functional>

#include "io/Errors.h"
#include "progress/Progress.h"
#include "support/TempFolder.h"
#include "tasks/ExportTask.h"
#include "tasks/ImportTask.h"

namespace vellamy {
namespace {

using testing::CrLf;
using testing::TempFolder;
using Ties = std::vector<std::pair<NodeId, NodeId>>;

// Seven nodes, 6 and 7 without ties, two attributes.
const std::string kNetwork = CrLf({"NONODE 7", "1 2", "1 5", "2 3", "3 4", "4 5", ""});
const std::string kAttributes = CrLf({"Attrs:2", "0 1", "1 1", "0 0", "1 0", "0 0", "1 1", "0 1"});

struct RoundTrip {
    ExportFormat To;
    ImportFormat From;
    const char* Name;
};

class ImportRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(ImportRoundTrip, GivesBackTheNetworkAndItsAttributes) {
    TempFolder folder;
    folder.Write("net.txt", kNetwork);
    folder.Write("att.txt", kAttributes);
    Progress progress;
    ExportInputs out;
    out.Folder = folder.Path();
    out.File = "net.txt";
    out.Format = GetParam().To;
    out.AttFile = "att.txt";
    out.Out = std::string("other.") + GetParam().Name;
    RunExport(out, progress);

    ImportInputs in;
    in.Folder = folder.Path();
    in.File = out.Out;
    in.Format = GetParam().From;
    const TaskResult result = RunImport(in, progress);
    EXPECT_EQ(result.FileNames(), (std::vector<std::string>{"other.txt", "other-att.txt"}));
    EXPECT_TRUE(result.Warnings.empty());
    EXPECT_EQ(folder.Read("other.txt"), kNetwork);
    EXPECT_EQ(folder.Read("other-att.txt"), kAttributes);
}

INSTANTIATE_TEST_SUITE_P(Formats, ImportRoundTrip,
                         ::testing::Values(RoundTrip{ExportFormat::GraphML, ImportFormat::GraphML, "graphml"},
                                           RoundTrip{ExportFormat::Pajek, ImportFormat::Pajek, "net"},
                                           RoundTrip{ExportFormat::EdgeList, ImportFormat::EdgeList, "edges"}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(NetworkImport, RenumbersLabelsInOrderOfFirstAppearanceAndWritesTheirTable) {
    TempFolder folder;
    folder.Write("friends.csv", "# who knows whom\nann bob 0.5\nbob cy\r\ncy ann\ndan dan\nbob ann\n");
    ImportInputs in;
    in.Folder = folder.Path();
    in.File = "friends.csv";
    Progress progress;
    const TaskResult result = RunImport(in, progress);
    EXPECT_EQ(result.FileNames(), (std::vector<std::string>{"friends.txt", "friends-nodes.txt"}));
    EXPECT_EQ(folder.Read("friends.txt"), CrLf({"NONODE 4", "1 2", "1 3", "2 3", ""}));
    EXPECT_EQ(folder.Read("friends-nodes.txt"), CrLf({"node label", "1 ann", "2 bob", "3 cy", "4 dan"}));
    ASSERT_EQ(result.Warnings.size(), 1u);
    EXPECT_NE(result.Warnings[0].find("1 tie of a node to itself"), std::string::npos);
}

TEST(NetworkImport, NumbersThatAreNotOneToNAreRenumbered) {
    // 0-based ids, as networkx writes them: 0 1 2 become 1 2 3 in order of appearance.
    const ImportedNetwork imported = ReadEdgeListText("2 0\n0 1\n", "x");
    EXPECT_EQ(imported.Network.Ties, (Ties{{1, 2}, {2, 3}}));
    EXPECT_EQ(imported.Labels, (std::vector<std::string>{"2", "0", "1"}));
    // 1..N in any order keep their numbers.
    const ImportedNetwork plain = ReadEdgeListText("3 1\n2 3\n", "x");
    EXPECT_TRUE(plain.Labels.empty());
    EXPECT_EQ(plain.Network.Ties, (Ties{{1, 3}, {2, 3}}));
}

TEST(NetworkImport, KeepsOnlyAttributesThatAreZeroOrOneEverywhere) {
    const std::string graphml = R"(<?xml version="1.0"?>
<graphml xmlns="http://graphml.graphdrawing.org/xmlns">
  <key id="d0" for="node" attr.name="female" attr.type="boolean"><default>false</default></key>
  <key id="d1" for="node" attr.name="age" attr.type="int"/>
  <key id="d2" for="edge" attr.name="weight" attr.type="double"/>
  <key id="d3" for="node" attr.name="member" attr.type="int"/>
  <graph edgedefault="undirected">
    <node id="a"><data key="d0">true</data><data key="d1">34</data><data key="d3">1</data></node>
    <node id="b"><data key="d1">1</data><data key="d3">0</data></node>
    <node id="c"><data key="d1">0</data></node>
    <edge source="a" target="c"><data key="d2">2.5</data></edge>
  </graph>
</graphml>)";
    const ImportedNetwork imported = ReadGraphMLText(graphml, "g.graphml");
    EXPECT_EQ(imported.Network.Ties, (Ties{{1, 3}}));
    EXPECT_EQ(imported.AttributeNames, (std::vector<std::string>{"female"}));
    ASSERT_EQ(imported.Network.AttributeCount(), 1);
    EXPECT_EQ(imported.Network.Attributes[1], (std::vector<std::uint8_t>{0, 1, 0, 0}));
    ASSERT_EQ(imported.Warnings.size(), 2u);
    EXPECT_NE(imported.Warnings[0].find("'age'"), std::string::npos);
    EXPECT_NE(imported.Warnings[1].find("'member'"), std::string::npos);  // no value at node c
}

// Every tie section, alone and mixed: arcs of either form are ties, and say so.
TEST(NetworkImport, PajekEdgesListsAndArcs) {
    const struct {
        const char* text;
        Ties ties;
        bool arcs;
    } cases[] = {
        {"%comment\n*Vertices 5\n1 \"a b\" 0.1 0.2\n2 \"c\"\n*Arcs\n1 2 3.0\n*Edgeslist\n3 4 5 1\n",
         {{1, 2}, {1, 3}, {3, 4}, {3, 5}}, true},
        {"*Vertices 5\n*Edges\n1 2\n*Arcslist\n3 4 5 1\n5 2\n", {{1, 2}, {1, 3}, {2, 5}, {3, 4}, {3, 5}}, true},
        {"*Vertices 4\n*Edgeslist\n1 2 3\n4 1\n", {{1, 2}, {1, 3}, {1, 4}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const ImportedNetwork imported = ReadPajekText(c.text, "p.net");
        EXPECT_EQ(imported.Network.Ties, c.ties);
        EXPECT_TRUE(imported.Labels.empty());
        ASSERT_EQ(imported.Warnings.size(), c.arcs ? 1u : 0u);
        if (c.arcs) {
            EXPECT_EQ(imported.Warnings[0], "p.net: its arcs are read as undirected ties");
        }
    }
}

// Lines end in CR LF, LF or a lone CR (old Mac tools), mixed in one file: the same ties, and
// errors count the lines as an editor does.
TEST(NetworkImport, EveryLineEndEndsOneLine) {
    for (const char* end : {"\n", "\r\n", "\r"}) {
        SCOPED_TRACE(::testing::PrintToString(end));
        const std::string e = end;
        EXPECT_EQ(ReadEdgeListText("1 2" + e + "2 3" + e + "# c" + e + "3 1", "x").Network.Ties,
                  (Ties{{1, 2}, {1, 3}, {2, 3}}));
        EXPECT_EQ(ReadPajekText("*Vertices 3" + e + "*Edges" + e + "1 2" + e + "2 3" + e, "p.net").Network.Ties,
                  (Ties{{1, 2}, {2, 3}}));
        const std::pair<std::function<void()>, int> faults[] = {
            {[&] { ReadEdgeListText("1 2" + e + e + "3" + e, "x"); }, 3},
            {[&] { ReadPajekText("*Vertices 3" + e + "*Edges" + e + e + "1 4" + e, "x"); }, 4},
            {[&] {
                 ReadGraphMLText("<graphml><graph>" + e + "<node id=\"1\"/>" + e + "<node id=\"1\"/></graph></graphml>", "x");
             },
             3},
        };
        for (const auto& [read, line] : faults) {
            try {
                read();
                ADD_FAILURE() << "accepted";
            } catch (const VellamyError& error) {
                EXPECT_EQ(error.Line(), line) << error.Message();
            }
        }
    }
    EXPECT_EQ(ReadEdgeListText("1 2\r\r\n2 3\n\r3 1", "x").Network.Ties, (Ties{{1, 2}, {1, 3}, {2, 3}}));
}

// A label is a name in an edge list and in GraphML: "01" and "1" are two nodes, and labels
// with leading zeros ("01", "02") are renumbered with their table, so that they come back. In
// Pajek a vertex is its number, written plainly: "01" is refused with its line, never taken
// for vertex 1 nor for another.
TEST(NetworkImport, ALabelWithLeadingZerosIsANameNotItsNumber) {
    const ImportedNetwork mixed = ReadEdgeListText("1 2\n01 2\n", "x");
    EXPECT_EQ(mixed.Network.NodeCount, 3);
    EXPECT_EQ(mixed.Network.Ties, (Ties{{1, 2}, {2, 3}}));
    EXPECT_EQ(mixed.Labels, (std::vector<std::string>{"1", "2", "01"}));
    const ImportedNetwork padded = ReadEdgeListText("01 02\n02 03\n", "x");
    EXPECT_EQ(padded.Labels, (std::vector<std::string>{"01", "02", "03"}));
    const ImportedNetwork graphml = ReadGraphMLText(
        "<graphml><graph><node id=\"1\"/><node id=\"01\"/><edge source=\"1\" target=\"01\"/></graph></graphml>", "g");
    EXPECT_EQ(graphml.Network.Ties, (Ties{{1, 2}}));
    EXPECT_EQ(graphml.Labels, (std::vector<std::string>{"1", "01"}));
    const std::pair<const char*, int> pajek[] = {
        {"*Vertices 3\n*Edges\n01 2\n", 3}, {"*Vertices 3\n*Edgeslist\n1 02\n", 3}, {"*Vertices 03\n", 1}};
    for (const auto& [text, line] : pajek) {
        SCOPED_TRACE(text);
        try {
            ReadPajekText(text, "p.net");
            ADD_FAILURE() << "accepted";
        } catch (const VellamyError& error) {
            EXPECT_EQ(error.Line(), line) << error.Message();
        }
    }
}

TEST(NetworkImport, FaultsNameTheFileAndLine) {
    struct Case {
        ImportFormat Format;
        std::string Text;
        int Line;
        std::string Words;
    };
    const std::vector<Case> cases = {
        {ImportFormat::EdgeList, "1 2\n3\n", 2, "two nodes"},
        {ImportFormat::EdgeList, "# nothing\n", 0, "no tie"},
        {ImportFormat::GraphML, "<graphml>\n<graph>\n<node id=\"1\">\n</graph></graphml>", 4, "XML"},
        {ImportFormat::GraphML, "<graphml><graph>\n<node id=\"1\"/>\n<edge source=\"1\" target=\"9\"/></graph></graphml>",
         3, "'9'"},
        {ImportFormat::GraphML, "<graphml><graph>\n<node id=\"1\"/>\n<node id=\"1\"/></graph></graphml>", 3, "twice"},
        {ImportFormat::GraphML, "<graph/>", 0, "<graphml>"},
        {ImportFormat::Pajek, "*Vertices 3\n*Edges\n1 4\n", 3, "'4'"},
        {ImportFormat::Pajek, "*Edges\n1 2\n", 1, "first"},
        {ImportFormat::Pajek, "*Vertices 2000000\n", 1, "node count"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        try {
            if (c.Format == ImportFormat::EdgeList) ReadEdgeListText(c.Text, "in");
            if (c.Format == ImportFormat::GraphML) ReadGraphMLText(c.Text, "in");
            if (c.Format == ImportFormat::Pajek) ReadPajekText(c.Text, "in");
            ADD_FAILURE() << "accepted";
        } catch (const VellamyError& error) {
            EXPECT_EQ(error.FileName(), "in");
            EXPECT_EQ(error.Line(), c.Line);
            EXPECT_NE(error.Message().find(c.Words), std::string::npos) << error.Message();
        }
    }
}

TEST(NetworkImport, PartitionFaultsNameThePartition) {
    const std::string net = "*Vertices 3\n*Edges\n1 2\n";
    for (const char* text : {"*Vertices 2\n0\n1\n", "*Vertices 3\n0\n1\n", "*Vertices 3\n0\n1\n0\n1\n"}) {
        try {
            ReadPajekText(net, "p.net", {{"att1", text, "p-att1.clu"}});
            ADD_FAILURE() << "accepted " << text;
        } catch (const VellamyError& error) {
            EXPECT_EQ(error.FileName(), "p-att1.clu");
        }
    }
}

TEST(NetworkImport, RefusesToOverwriteItsInput) {
    TempFolder folder;
    folder.Write("ties.txt", "a b\n");
    ImportInputs in;
    in.Folder = folder.Path();
    in.File = "ties.txt";
    Progress progress;
    EXPECT_THROW(RunImport(in, progress), InputError);
    EXPECT_EQ(folder.Read("ties.txt"), "a b\n");
    in.Out = "net.txt";
    RunImport(in, progress);
    EXPECT_EQ(folder.Read("net.txt"), CrLf({"NONODE 2", "1 2", ""}));
}

}  // namespace
}  // namespace vellamy
