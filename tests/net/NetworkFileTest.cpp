/*
 * Checks the text network format end to end: writing a network as a "NONODE" header line, its ties
 * and an empty line, then reading such text back into an Adjacency. The Read helper feeds
 * in-memory text through TextReader and ReadNetwork under the file name "net.txt", so error tests
 * can check the name and line each error reports. Other tests go through a temporary folder to
 * cover the file-level readers, including ReadNetworkFileTies, which takes its node count from the
 * caller rather than from the header.
 */
#include "net/NetworkFile.h"

#include <gtest/gtest.h>

#include "io/Errors.h"
#include "io/TextReader.h"
#include "io/TextWriter.h"
#include "net/TStaticSocioNet.h"
#include "support/TempFolder.h"

namespace vellamy {
namespace {

using testing::CrLf;

// nodeCount is optional; when given, it receives the node count that ReadNetwork returns from the
// header.
Adjacency Read(const std::string& text, NodeId* nodeCount = nullptr) {
    auto reader = TextReader::FromText(text, "net.txt");
    Adjacency ties;
    NodeId n = ReadNetwork(reader, ties);
    if (nodeCount) *nodeCount = n;
    return ties;
}

TEST(NetworkFile, WritesFirstLineTiesInDyadOrderAndTheEmptyLine) {
    testing::TempFolder folder;
    TStaticSocioNet net;
    // Twelve nodes and no attributes; the ties are added out of order and one with its larger node
    // first, so the expected text shows the writer's own ordering.
    net.SizeFor(12, 0);
    net.Adjacency.AddTie(10, 3);
    net.Adjacency.AddTie(1, 12);
    net.Adjacency.AddTie(3, 4);
    {
        TextWriter writer(folder.File("SNet1.txt"), "SNet1.txt");
        WriteNetworkFile(writer, net);
        writer.Close();
    }
    // Ties come out ordered by smaller node, then larger: {1,12}, {3,4}, then {10,3} written as "3
    // 10".
    EXPECT_EQ(folder.Read("SNet1.txt"), CrLf({"NONODE 12", "1 12", "3 4", "3 10", ""}));

    TStaticSocioNet empty;
    empty.SizeFor(3, 0);
    {
        TextWriter writer(folder.File("SNet2.txt"), "SNet2.txt");
        WriteNetworkFile(writer, empty);
        writer.Close();
    }
    // A network with no ties still writes its header and the closing empty line.
    EXPECT_EQ(folder.Read("SNet2.txt"), CrLf({"NONODE 3", ""}));
}

TEST(NetworkFile, ReadsWhatItWrites) {
    testing::TempFolder folder;
    // A star from node 1 to every other node plus one more tie, so node 30 is used and the header
    // count must survive the round trip.
    Adjacency ties(30);
    for (NodeId v = 2; v <= 30; ++v) ties.AddTie(1, v);
    ties.AddTie(7, 9);
    {
        TextWriter writer(folder.File("net.txt"), "net.txt");
        WriteNetworkFile(writer, ties);
        writer.Close();
    }
    Adjacency back;
    // ReadNetworkFile returns the node count read from the header.
    EXPECT_EQ(ReadNetworkFile(folder.File("net.txt"), "net.txt", back), 30);
    EXPECT_EQ(back, ties);
}

TEST(NetworkFile, ReversedRepeatedTiesAndLineEnds) {
    NodeId n = 0;
    // "3 1" is the tie {1, 3}; "1 3" again is the same tie; LF-only ends, blanks, no final
    // empty line and a label of any 6 characters all read.
    auto ties = Read("NODES: 4\n3 1\n1 3\n  2\t4 extra words\n", &n);
    EXPECT_EQ(n, 4);
    // Two ties, not three: the reversed and the repeated line collapse into {1, 3}.
    EXPECT_EQ(ties.TieCount(), 2);
    EXPECT_TRUE(ties.Tie(1, 3));
    EXPECT_TRUE(ties.Tie(2, 4));
    EXPECT_EQ(Read(CrLf({"NONODE 5", ""})).TieCount(), 0) << "the empty last line is no tie";
    EXPECT_EQ(Read("NONODE 5").TieCount(), 0) << "a file that ends after line 1";
    EXPECT_EQ(Read(CrLf({"NONODE 1", ""})).NodeCount(), 1);
    // One million is the top of the node count range that the error messages below give, and a tie
    // may name it.
    EXPECT_TRUE(Read(CrLf({"NONODE 1000000", "1000000 1", ""})).Tie(1, 1000000)) << "the most nodes";
}

TEST(NetworkFile, RefusesBadNodesWithFileAndLine) {
    struct Case {
        std::string text;
        int line;
        std::string message;
    };
    const std::vector<Case> cases = {
        {CrLf({"NONODE 0", ""}), 1, "The node count 0 must lie in 1..1000000"},
        {CrLf({"NONODE 1000001", ""}), 1, "The node count 1000001 must lie in 1..1000000"},
        {CrLf({"NONODE -3"}), 1, "The node count -3 must lie in 1..1000000"},
        {"", 1, "The network file is empty: it lacks its \"NONODE\" line"},
        {CrLf({"NONODE 4", "1 2", "3", "4", "2 3", ""}), 3, "The tie line holds the one node 3; a tie names two on one line"},
        {"NONODE 4\r1 2\r2 5\r", 3, "The node 5 lies outside 1..4"},
        {CrLf({"NONODE 4", "1 2", "2 5", ""}), 3, "The node 5 lies outside 1..4"},
        {CrLf({"NONODE 4", "1 2", "0 3", ""}), 3, "The node 0 lies outside 1..4"},
        {CrLf({"NONODE 4", "-1 3", ""}), 2, "The node -1 lies outside 1..4"},
        {CrLf({"NONODE 4", "1 2", "3 3", ""}), 3, "The tie 3 3 joins a node to itself"},
        {CrLf({"NONODE 4", "1 2", "3"}), 3, "The tie line holds the one node 3; a tie names two on one line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            Read(c.text);
            // Reached only if Read did not throw.
            ADD_FAILURE() << "accepted";
        } catch (const InputError& error) {
            EXPECT_EQ(error.Message(), c.message);
            EXPECT_EQ(error.FileName(), "net.txt");
            EXPECT_EQ(error.Line(), c.line);
        }
    }
    // A non-numeric node is refused as a FileError carrying a code and the line, not as an
    // InputError.
    try {
        Read(CrLf({"NONODE 4", "1 x", ""}));
        ADD_FAILURE();
    } catch (const FileError& error) {
        EXPECT_EQ(error.Code(), 106);
        EXPECT_EQ(error.Line(), 2);
    }
}

// Every prefix, from the empty one to the whole text, must either read with no more ties than the
// full file or throw an error naming the file. For example, a cut inside "1 12" leaves "1 1", a
// tie from a node to itself.
TEST(NetworkFile, EveryCutOfAValidFileReadsOrFailsCleanly) {
    const std::string text = CrLf({"NONODE 12", "1 12", "3 4", "3 10", ""});
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        try {
            auto ties = Read(text.substr(0, cut));
            EXPECT_LE(ties.TieCount(), 3);
        } catch (const VellamyError& error) {
            EXPECT_EQ(error.FileName(), "net.txt");
        }
    }
}

TEST(NetworkFile, SkippingLineOneUsesTheGivenNodeCount) {
    testing::TempFolder folder;
    folder.Write("start.txt", CrLf({"NONODE 99", "1 2", "2 3", ""}));
    Adjacency ties;
    // The header says 99, but only the given count of 3 sizes the network.
    ReadNetworkFileTies(folder.File("start.txt"), "start.txt", 3, ties);
    EXPECT_EQ(ties.NodeCount(), 3);
    EXPECT_EQ(ties.TieCount(), 2);
    // With a count of 2, the tie "2 3" names node 3, which lies outside 1..2.
    EXPECT_THROW(ReadNetworkFileTies(folder.File("start.txt"), "start.txt", 2, ties), InputError);
    EXPECT_THROW(ReadNetworkFile(folder.File("missing.txt"), "missing.txt", ties), FileError);
    // A first line that is no header is refused by both readers alike, not skipped as one: a
    // tie line, another kind of file, garbage.
    const std::pair<std::string, std::string> notHeaders[] = {
        {CrLf({"1 2", "2 3", ""}), "The first line is shorter than its label \"NONODE\" of 6 characters"},
        {CrLf({"network edge triangle se:edge", "1 -2 0.5"}),
         "The file is not a network file (its first line is 'network edge triangle se:edge', not \"NONODE\" and the "
         "node count)"},
        {CrLf({"NONODE", "3", "1 2"}),
         "The file is not a network file (its first line is 'NONODE', not \"NONODE\" and the node count)"},
        {"\x01\x7f\xff garbage", "The file is not a network file (its first line is '\x01\x7f\xff garbage', not "
                                 "\"NONODE\" and the node count)"},
    };
    for (const auto& [text, message] : notHeaders) {
        folder.Write("start.txt", text);
        for (bool headerCount : {false, true}) {
            try {
                if (headerCount)
                    ReadNetworkFile(folder.File("start.txt"), "start.txt", ties);
                else
                    ReadNetworkFileTies(folder.File("start.txt"), "start.txt", 3, ties);
                ADD_FAILURE() << text;
            } catch (const InputError& error) {
                EXPECT_EQ(error.Message(), message);
                EXPECT_EQ(error.Line(), 1);
            }
        }
    }
    // An empty start network is no network without ties: both readers refuse it alike.
    for (const char* text : {"", "  \r\n"}) {
        folder.Write("start.txt", text);
        for (bool headerCount : {false, true}) {
            try {
                if (headerCount)
                    ReadNetworkFile(folder.File("start.txt"), "start.txt", ties);
                else
                    ReadNetworkFileTies(folder.File("start.txt"), "start.txt", 3, ties);
                ADD_FAILURE() << "an empty file read as a network";
            } catch (const InputError& error) {
                EXPECT_EQ(error.Message(), "The network file is empty: it lacks its \"NONODE\" line");
                EXPECT_EQ(error.Line(), 1);
            }
        }
    }
}

}  // namespace
}  // namespace vellamy
