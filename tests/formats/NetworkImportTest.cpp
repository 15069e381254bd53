// Networks from other tools: export then import gives the same ties and attributes for every
// format; labels, attributes and faults of files written by other tools.
#include "formats/NetworkImport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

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
        std::vector<std::string> labels;  // vertex names; a vertex without one keeps its number
    } cases[] = {
        {"%comment\n*Vertices 5\n1 \"a b\" 0.1 0.2\n2 \"c\"\n*Arcs\n1 2 3.0\n*Edgeslist\n3 4 5 1\n",
         {{1, 2}, {1, 3}, {3, 4}, {3, 5}}, true, {"a b", "c", "3", "4", "5"}},
        {"*Vertices 5\n*Edges\n1 2\n*Arcslist\n3 4 5 1\n5 2\n", {{1, 2}, {1, 3}, {2, 5}, {3, 4}, {3, 5}}, true, {}},
        {"*Vertices 4\n*Edgeslist\n1 2 3\n4 1\n", {{1, 2}, {1, 3}, {1, 4}}, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const ImportedNetwork imported = ReadPajekText(c.text, "p.net");
        EXPECT_EQ(imported.Network.Ties, c.ties);
        EXPECT_EQ(imported.Labels, c.labels);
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

// Each input of an import (the file, its node table, a partition) must be a regular file: a
// pipe would block the open, /dev/zero would grow without end.
TEST(NetworkImport, RefusesInputsThatAreNotRegularFiles) {
    TempFolder folder;
    ASSERT_EQ(mkfifo(folder.File("pipe").c_str(), 0600), 0);
    folder.Write("ties.edges", "1 2\n");
    folder.Write("p.net", "*Vertices 2\n*Edges\n1 2\n");
    ASSERT_EQ(mkfifo(folder.File("p-att1.clu").c_str(), 0600), 0);
    struct Case {
        std::string File;
        ImportFormat Format;
        std::string NodeTable;
        std::string Named;
    };
    const Case cases[] = {
        {"pipe", ImportFormat::EdgeList, "", "pipe"},
        {"/dev/zero", ImportFormat::GraphML, "", "/dev/zero"},
        {"ties.edges", ImportFormat::EdgeList, "pipe", "pipe"},
        {"p.net", ImportFormat::Pajek, "", "p-att1.clu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File + " " + c.NodeTable);
        ImportInputs in;
        in.Folder = folder.Path();
        in.File = c.File;
        in.Format = c.Format;
        in.NodeTable = c.NodeTable;
        in.Out = "out.txt";
        Progress progress;
        try {
            RunImport(in, progress);
            ADD_FAILURE() << "accepted";
        } catch (const FileError& error) {
            EXPECT_EQ(error.OneLineText(), c.Named + ": The file is not a regular file");
        }
        EXPECT_FALSE(folder.Exists("out.txt"));
    }
}

// A UTF-8 byte-order mark, as editors on Windows write it, is no part of the first label.
TEST(NetworkImport, SkipsAByteOrderMark) {
    const std::string bom = "\xEF\xBB\xBF";
    const ImportedNetwork edges = ReadEdgeListText(bom + "ann bob\nbob cy\n", "x", bom + "node female\nann 1\nbob 0\ncy 1\n", "t");
    EXPECT_EQ(edges.Labels, (std::vector<std::string>{"ann", "bob", "cy"}));
    EXPECT_EQ(edges.AttributeNames, std::vector<std::string>{"female"});
    const ImportedNetwork plain = ReadEdgeListText(bom + "1 2\n", "x");
    EXPECT_TRUE(plain.Labels.empty());
    const ImportedNetwork pajek = ReadPajekText(bom + "*Vertices 2\n*Edges\n1 2\n", "p.net", {{"f", bom + "*Vertices 2\n1\n0\n", "p-f.clu"}});
    EXPECT_EQ(pajek.Network.Ties, (Ties{{1, 2}}));
    EXPECT_EQ(pajek.AttributeNames, std::vector<std::string>{"f"});
    const ImportedNetwork graphml =
        ReadGraphMLText(bom + "<graphml><graph edgedefault=\"undirected\"><node id=\"1\"/><node id=\"2\"/>"
                              "<edge source=\"1\" target=\"2\"/></graph></graphml>",
                        "g");
    EXPECT_EQ(graphml.Network.Ties, (Ties{{1, 2}}));
}

// Nothing another tool wrote is passed over without a word: each section or element is read,
// warned about, or refused.
TEST(NetworkImport, ReadsOrWarnsAboutEveryPartOfAFile) {
    struct Case {
        ImportFormat Format;
        std::string Text;
        Ties Read;
        std::vector<std::string> Warnings;  // words of each warning
    };
    const std::string graph = "<graphml><graph edgedefault=\"undirected\"><node id=\"1\"/><node id=\"2\"/><node id=\"3\"/>";
    const Case cases[] = {
        // A matrix: a row of N values a line, any nonzero value a tie; a symmetric one is undirected.
        {ImportFormat::Pajek, "*Network karate\n*Vertices 3\n*Matrix\n0 1 0\n1 0 2.5\n0 2.5 0\n", Ties{{1, 2}, {2, 3}}, {}},
        {ImportFormat::Pajek, "*Vertices 3\n*Matrix\n0 1 0\n0 0 0\n1 0 0\n", Ties{{1, 2}, {1, 3}}, {"arcs"}},
        {ImportFormat::Pajek, "*Vertices 2\n*Edges\n1 2\n*Partition sex\n*Vertices 2\n", Ties{{1, 2}},
         {"p.net, line 4: the section \"*Partition\" is not read"}},
        {ImportFormat::GraphML, graph + "\n<edge source=\"1\" target=\"2\" directed=\"true\"/></graph></graphml>", Ties{{1, 2}},
         {"directed"}},
        {ImportFormat::GraphML, graph + "<edge source=\"1\" target=\"2\"/></graph>\n<graph/></graphml>", Ties{{1, 2}},
         {"p.net, line 2: only the first <graph> is read"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        const ImportedNetwork imported =
            c.Format == ImportFormat::Pajek ? ReadPajekText(c.Text, "p.net") : ReadGraphMLText(c.Text, "p.net");
        EXPECT_EQ(imported.Network.Ties, c.Read);
        ASSERT_EQ(imported.Warnings.size(), c.Warnings.size());
        for (std::size_t w = 0; w < c.Warnings.size(); ++w)
            EXPECT_NE(imported.Warnings[w].find(c.Warnings[w]), std::string::npos) << imported.Warnings[w];
    }
    // Refused, naming the line: what no network of ties between two nodes can hold, or a matrix
    // of the wrong shape.
    const std::pair<std::string, int> refused[] = {
        {graph + "\n<hyperedge><endpoint node=\"1\"/></hyperedge></graph></graphml>", 2},
        {"<graphml><graph>\n<node id=\"1\">\n<graph><node id=\"1::a\"/></graph></node></graph></graphml>", 3},
        {"*Vertices 3\n*Matrix\n0 1 0\n1 0\n", 4},
        {"*Vertices 2\n*Matrix\n0 1\n1 0\n1 1\n", 5},
        {"*Vertices 2\n*Matrix\n0 1\n*Edges\n", 2},
        {"*Vertices 2\n*Matrix\n0 x\n1 0\n", 3},
    };
    for (const auto& [text, line] : refused) {
        SCOPED_TRACE(text);
        try {
            if (text[0] == '*') ReadPajekText(text, "in");
            else ReadGraphMLText(text, "in");
            ADD_FAILURE() << "accepted";
        } catch (const VellamyError& error) {
            EXPECT_EQ(error.FileName(), "in");
            EXPECT_EQ(error.Line(), line) << error.Message();
        }
    }
}

// A read of millions of lines polls for a stop as it goes: a stop asked for ends it.
TEST(NetworkImport, AStoppedReadEnds) {
    std::string ties;
    for (int k = 1; k <= 100000; ++k) ties += std::to_string(k) + " " + std::to_string(k + 1) + "\n";
    std::string graphml = "<graphml><graph>";
    for (int k = 1; k <= 100000; ++k) graphml += "<node id=\"" + std::to_string(k) + "\"/>";
    graphml += "</graph></graphml>";
    Progress progress;
    progress.RequestStop();
    const StopCheck stopped = [&progress] { progress.CheckStop(); };
    EXPECT_THROW(ReadEdgeListText(ties, "x", stopped), TaskStopped);
    EXPECT_THROW(ReadGraphMLText(graphml, "g", stopped), TaskStopped);
    EXPECT_THROW(ReadPajekText("*Vertices 100000\n*Edges\n" + ties.substr(0, ties.rfind("99999 ")), "p", {}, stopped),
                 TaskStopped);
}

TEST(NetworkImport, BooleansInAnyCaseAreZeroOrOne) {
    // networkx writes Python's True and False.
    const ImportedNetwork imported = ReadGraphMLText(R"(<graphml>
  <key id="d0" for="node" attr.name="female" attr.type="boolean"/>
  <graph edgedefault="undirected">
    <node id="0"><data key="d0">True</data></node>
    <node id="1"><data key="d0">False</data></node>
    <node id="2"><data key="d0">TRUE</data></node>
    <edge source="0" target="1"/>
  </graph>
</graphml>)",
                                                     "g");
    EXPECT_TRUE(imported.Warnings.empty());
    ASSERT_EQ(imported.Network.AttributeCount(), 1);
    EXPECT_EQ(imported.Network.Attributes[1], (std::vector<std::uint8_t>{0, 1, 0, 1}));
}

TEST(NetworkImport, ANodeOfTheTiesWithoutItsLineInTheNodeTableIsRefused) {
    try {
        ReadEdgeListText("ann bob\nbob cy\n", "x.edges", "node female\nann 1\nbob 0\n", "x-nodes.txt");
        ADD_FAILURE() << "accepted";
    } catch (const InputError& error) {
        EXPECT_EQ(error.OneLineText(), "x.edges, line 2: The node 'cy' of the edge list has no line in the node table x-nodes.txt");
    }
    // A table without attributes only adds nodes: the others need no line.
    EXPECT_EQ(ReadEdgeListText("ann bob\n", "x.edges", "node\ndan\n", "t").Labels,
              (std::vector<std::string>{"dan", "ann", "bob"}));
}

// The label table an import writes beside its network ("node label") is no node table when the
// same list is imported again: the same command gives the same files, and no phantom nodes.
TEST(NetworkImport, ReimportingAnEdgeListBesideItsLabelsGivesTheSameNetwork) {
    TempFolder folder;
    folder.Write("x.edges", "ann bob\nbob cy\n");
    ImportInputs in;
    in.Folder = folder.Path();
    in.File = "x.edges";
    Progress progress;
    RunImport(in, progress);
    const std::string network = folder.Read("x.txt"), labels = folder.Read("x-nodes.txt");
    EXPECT_EQ(labels, CrLf({"node label", "1 ann", "2 bob", "3 cy"}));
    for (const std::string out : {"", "y.txt"}) {
        in.Out = out;
        const TaskResult again = RunImport(in, progress);
        EXPECT_EQ(folder.Read(out.empty() ? "x.txt" : out), network);
        EXPECT_EQ(folder.Read(out.empty() ? "x-nodes.txt" : "y-nodes.txt"), labels);
        EXPECT_TRUE(again.Warnings.empty());
    }
}

// An edge list holds no node without ties: its node table, always written beside it, does, with
// the labels an import gave the network; import then gives back every node, value and label.
TEST(NetworkImport, AnEdgeListRoundTripKeepsIsolatedNodesAndLabels) {
    TempFolder folder;
    folder.Write("net.txt", kNetwork);
    Progress progress;
    ExportInputs out;
    out.Folder = folder.Path();
    out.File = "net.txt";
    out.Format = ExportFormat::EdgeList;
    RunExport(out, progress);
    EXPECT_EQ(folder.Read("net-nodes.txt"), CrLf({"node", "1", "2", "3", "4", "5", "6", "7"}));
    ImportInputs in;
    in.Folder = folder.Path();
    in.File = "net.edges";
    in.Out = "back.txt";
    RunImport(in, progress);
    EXPECT_EQ(folder.Read("back.txt"), kNetwork);

    // Labels with a blank come back quoted and read back whole.
    folder.Write("friends.edges", "ann \"bo b\"\n\"bo b\" cy\ndan dan\n");
    in.File = "friends.edges";
    in.Out = "friends.txt";
    RunImport(in, progress);
    folder.Write("friends-att.txt", CrLf({"Attrs:1", "1", "0", "1", "1"}));
    out.File = "friends.txt";
    out.AttFile = "friends-att.txt";
    out.Out = "again.edges";
    RunExport(out, progress);
    EXPECT_EQ(folder.Read("again.edges"), CrLf({"ann \"bo b\"", "\"bo b\" cy"}));
    EXPECT_EQ(folder.Read("again-nodes.txt"), CrLf({"node att1", "ann 1", "\"bo b\" 0", "cy 1", "dan 1"}));
    in.File = "again.edges";
    in.Out.clear();
    // Its labels would replace the node table it reads: the advice names a network that does not.
    try {
        RunImport(in, progress);
        ADD_FAILURE() << "overwrote its node table";
    } catch (const InputError& error) {
        EXPECT_EQ(error.OneLineText(), "again-nodes.txt: The import would overwrite its input again-nodes.txt: name the "
                                       "network another way with -o, such as -o again-net.txt");
    }
    in.Out = "again-net.txt";
    RunImport(in, progress);
    EXPECT_EQ(folder.Read("again-net.txt"), folder.Read("friends.txt"));
    EXPECT_EQ(folder.Read("again-net-nodes.txt"), CrLf({"node label", "1 ann", "2 bo b", "3 cy", "4 dan"}));
    EXPECT_EQ(folder.Read("again-net-att.txt"), folder.Read("friends-att.txt"));
    // Its default node table would replace the labels it reads: refused, as any output over an input.
    out.Out.clear();
    EXPECT_THROW(RunExport(out, progress), VellamyError);
}

TEST(NetworkImport, PajekVertexNamesAreKeptAsLabels) {
    TempFolder folder;
    folder.Write("k.net", "*Vertices 3\n1 \"Mr Hi\"\n2 \"John A\"\n3\n*Edges\n1 2\n");
    ImportInputs in;
    in.Folder = folder.Path();
    in.File = "k.net";
    in.Format = ImportFormat::Pajek;
    Progress progress;
    const TaskResult result = RunImport(in, progress);
    EXPECT_EQ(result.FileNames(), (std::vector<std::string>{"k.txt", "k-nodes.txt"}));
    EXPECT_EQ(folder.Read("k-nodes.txt"), CrLf({"node label", "1 Mr Hi", "2 John A", "3 3"}));
}

}  // namespace
}  // namespace vellamy
