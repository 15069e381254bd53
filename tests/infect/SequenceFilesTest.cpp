// The sequence files of an infection run and the genealogy of its samples.
#include "infect/SequenceFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "infect/InfectFixture.h"
#include "io/TextWriter.h"
#include "progress/Progress.h"

namespace vellamy {
namespace {

using testing::CrLf;

std::string Repeat(const std::string& unit, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += unit;
    return text;
}

std::string Leaf(std::int32_t node) { return std::string(1, 'N').append(std::to_string(node)); }

std::vector<std::uint8_t> States(const std::string& letters) {
    std::vector<std::uint8_t> states(1, 0);
    for (char c : letters) states.push_back(static_cast<std::uint8_t>(std::string("ACGT").find(c)));
    return states;
}

// A tree read by the Newick grammar: (child,child,...)name:length, the lengths kept as written
// so that the tree can be written back.
struct NewickNode {
    std::string Name, LengthText;
    double Length = 0;
    std::vector<std::unique_ptr<NewickNode>> Children;
};

class NewickParser {
public:
    explicit NewickParser(std::string text) : text_(std::move(text)) {}
    std::unique_ptr<NewickNode> Parse() {
        auto root = Node();
        Expect(';');
        EXPECT_EQ(pos_, text_.size()) << "text after the tree";
        return root;
    }

private:
    std::unique_ptr<NewickNode> Node() {
        auto node = std::make_unique<NewickNode>();
        if (Peek() == '(') {
            ++pos_;
            do node->Children.push_back(Node());
            while (Take(','));
            Expect(')');
        }
        while (pos_ < text_.size() && std::string("(),:;").find(text_[pos_]) == std::string::npos)
            node->Name += text_[pos_++];
        if (Take(':')) {
            while (pos_ < text_.size() && std::string("(),:;").find(text_[pos_]) == std::string::npos)
                node->LengthText += text_[pos_++];
            std::size_t used = 0;
            node->Length = std::stod(node->LengthText, &used);
            EXPECT_EQ(used, node->LengthText.size()) << "a branch length is one number: " << node->LengthText;
        }
        return node;
    }
    char Peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
    bool Take(char c) {
        if (Peek() != c) return false;
        ++pos_;
        return true;
    }
    void Expect(char c) {
        if (!Take(c)) ADD_FAILURE() << "expected '" << c << "' at " << pos_ << " of " << text_;
        if (pos_ > text_.size()) pos_ = text_.size();
    }
    std::string text_;
    std::size_t pos_ = 0;
};

std::string WriteNewick(const NewickNode& node) {
    std::string text;
    if (!node.Children.empty()) {
        text += '(';
        for (std::size_t i = 0; i < node.Children.size(); ++i) {
            if (i) text += ',';
            text += WriteNewick(*node.Children[i]);
        }
        text += ')';
    }
    text += node.Name;
    if (!node.LengthText.empty()) text += ":" + node.LengthText;
    return text;
}

// Each leaf's distance from the root; the largest number of children of a node.
void Walk(const NewickNode& node, double depth, std::map<std::string, double>& leaves, std::size_t& widest) {
    widest = std::max(widest, node.Children.size());
    if (node.Children.empty()) {
        EXPECT_FALSE(leaves.count(node.Name)) << "leaf named twice: " << node.Name;
        leaves[node.Name] = depth;
    }
    for (const auto& child : node.Children) Walk(*child, depth + child->Length, leaves, widest);
}

// Path length between two leaves, from their root paths.
double PathLength(const NewickNode& root, const std::string& a, const std::string& b) {
    std::vector<const NewickNode*> path;
    std::map<std::string, std::vector<const NewickNode*>> paths;
    auto walk = [&](auto&& self, const NewickNode& node) -> void {
        path.push_back(&node);
        if (node.Children.empty()) paths[node.Name] = path;
        for (const auto& child : node.Children) self(self, *child);
        path.pop_back();
    };
    walk(walk, root);
    const auto &pa = paths.at(a), &pb = paths.at(b);
    std::size_t common = 0;
    while (common < pa.size() && common < pb.size() && pa[common] == pb[common]) ++common;
    double length = 0;
    for (std::size_t i = common; i < pa.size(); ++i) length += pa[i]->Length;
    for (std::size_t i = common; i < pb.size(); ++i) length += pb[i]->Length;
    return length;
}

// The time two samples last shared a lineage, from the branch points alone: walk from u's
// own lineage to its sources; the first lineage v's ancestry also passes through is where
// they meet, and both sit on it up to the earlier of the times they left it.
double Divergence(const InfectionNet& net, std::int32_t u, std::int32_t v) {
    const double end = net.EndTime;
    auto ancestry = [&](std::int32_t x) {
        std::map<std::int32_t, double> upTo;  // lineage -> time until which x's ancestry is on it
        double t = end;
        while (x != 0) {
            upTo[x] = t;
            t = std::min(net.BranchTime[x], end);
            x = net.LineageSource[x];
        }
        return upTo;
    };
    const auto av = ancestry(v);
    double t = end;
    for (std::int32_t x = u; x != 0; x = net.LineageSource[x]) {
        if (av.count(x)) return std::min(t, av.at(x));
        t = std::min(net.BranchTime[x], end);
    }
    ADD_FAILURE() << u << " and " << v << " share no lineage";
    return 0;
}

// A chain set by hand (only the fields the files read): nodes in infection order 3, 12, 7.
InfectionNet HandChain() {
    InfectionNet net;
    net.NodeCount = 12;
    net.EndTime = 100;
    net.InfectedCount = 3;
    net.InfectionOrder = {0, 3, 12, 7};
    net.Infector.assign(13, 0);
    net.InfTime.assign(13, 0);
    net.LineageSource.assign(13, 0);
    net.BranchTime.assign(13, 0);
    net.Infector[12] = 3, net.InfTime[12] = 12.5, net.LineageSource[12] = 3, net.BranchTime[12] = 0;
    net.Infector[7] = 12, net.InfTime[7] = 80.25, net.LineageSource[7] = 3, net.BranchTime[7] = 75;
    net.SetSamples({InfectionNet::Pack(States(Repeat("ACGT", 125))), InfectionNet::Pack(States(Repeat("T", 500))),
                    InfectionNet::Pack(States("GA" + Repeat("C", 498)))});
    return net;
}

std::string Written(const std::function<void(TextWriter&)>& write) {
    testing::TempFolder folder;
    {
        TextWriter file(folder.File("out.txt"), "out.txt");
        write(file);
        file.Close();
    }
    return folder.Read("out.txt");
}

TEST(SequenceFiles, WriteEveryLayoutAsWrittenByHand) {
    const InfectionNet net = HandChain();
    const std::string n3 = Repeat("ACGT", 125), n12 = Repeat("T", 500), n7 = "GA" + Repeat("C", 498);
    EXPECT_EQ(Written([&](TextWriter& file) { WriteSequenceFile(file, net, SequenceFormat::Phylip, 2, 5); }),
              CrLf({"3 500", "N3        " + n3, "N12       " + n12, "N7        " + n7}));
    EXPECT_EQ(Written([&](TextWriter& file) { WriteSequenceFile(file, net, SequenceFormat::Mega, 2, 5); }),
              CrLf({"#mega", "!Title IOut2-5;", "#N3", n3, "#N12", n12, "#N7", n7}));
    EXPECT_EQ(Written([&](TextWriter& file) { WriteSequenceFile(file, net, SequenceFormat::Fasta, 2, 5); }),
              CrLf({">N3", n3, ">N12", n12, ">N7", n7}));
    EXPECT_EQ(SequenceFileName(2, 5), "IOut2-5.txt");
    EXPECT_EQ(ChainFileName(10, 20), "IOutExt10-20.txt");

    // Node 12 branches off 3 at time 0, node 7 off 3 at 75: the root at 0 holds 3's lineage
    // on to the point at 75, and 12.
    EXPECT_EQ(Written([&](TextWriter& file) { WriteChainFile(file, net); }),
              CrLf({"Node Infector InfectionTime LineageSource BranchTime",
                    "3 0  0.00000000000000E+0000 0  0.00000000000000E+0000",
                    "12 3  1.25000000000000E+0001 3  0.00000000000000E+0000",
                    "7 12  8.02500000000000E+0001 3  7.50000000000000E+0001", "",
                    "((N3:2.50000000000000E+0001,N7:2.50000000000000E+0001):7.50000000000000E+0001,"
                    "N12:1.00000000000000E+0002):0.00000000000000E+0000;"}));
}

// Lineages 2 and 3 leave 1 at 10 together (one point with three branches), 4 leaves 2 at 30
// and 6 leaves 4 at 30 too, the moment 4's lineage begins (an edge of length 0, folded into
// one point), and 5 leaves 2 after the end time (its sample is 2's: a point at the end time).
TEST(SequenceFiles, TheTreeJoinsLineagesThatBranchAtOneTime) {
    InfectionNet net;
    net.NodeCount = net.InfectedCount = 6;
    net.EndTime = 100;
    net.InfectionOrder = {0, 1, 2, 3, 4, 5, 6};
    net.LineageSource = {0, 0, 1, 1, 2, 2, 4};
    net.BranchTime = {0, 0, 10, 10, 30, 150, 30};
    EXPECT_EQ(GenealogyNewick(net),
              "(N1:9.00000000000000E+0001,((N2:0.00000000000000E+0000,N5:0.00000000000000E+0000):"
              "7.00000000000000E+0001,N4:7.00000000000000E+0001,N6:7.00000000000000E+0001):2.00000000000000E+0001,"
              "N3:9.00000000000000E+0001):0.00000000000000E+0000;");
    net.InfectedCount = 1;
    EXPECT_EQ(GenealogyNewick(net), "N1:0.00000000000000E+0000;") << "a single sample is a tree of one leaf";
}

class SequenceRuns : public ::testing::Test {
protected:
    void Run(const testing::InfectSettings& s, const std::string& cnet, std::uint64_t seed) {
        net_ = testing::WriteInputs(folder_, s, cnet);
        net_.ReadInfectionParams();
        net_.LoadNetFile();
        RandomGenerator rng(seed);
        net_.SpreadInfection(rng, progress_);
        net_.EvolveLineages(rng, progress_);
    }
    testing::TempFolder folder_;
    InfectionNet net_;
    Progress progress_;
};

// Real runs with coalescences and lineages that leave their host at its infection: the tree
// read back by a Newick parser has the infected nodes as leaves, all at EndTime, two leaves
// 2 EndTime - 2 (their divergence time) apart, and writes back to the same text.
TEST_F(SequenceRuns, TheTreeFollowsTheBranchPoints) {
    std::size_t widest = 0;
    int coalesced = 0;
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        Run({.Nodes = 25, .EndTime = 400, .Rate = "0.02", .HostSize = static_cast<int>(seed * 5),
             .MutationRate = "0.001"},
            testing::RandomCNetText(25, 40, 0.25, seed, false, 10), seed);
        ASSERT_GT(net_.InfectedCount, 3);
        const std::string newick = GenealogyNewick(net_);
        const auto root = NewickParser(newick).Parse();
        EXPECT_EQ(WriteNewick(*root) + ";", newick);
        EXPECT_EQ(root->Length, 0.0) << "a root edge of length 0 makes the tree rooted";
        EXPECT_FALSE(root->LengthText.empty());

        std::map<std::string, double> leaves;
        Walk(*root, 0, leaves, widest);
        std::set<std::string> infected, named;
        for (int p = 1; p <= net_.InfectedCount; ++p) infected.insert(Leaf(net_.InfectionOrder[p]));
        for (const auto& [name, depth] : leaves) named.insert(name);
        EXPECT_EQ(named, infected);

        double rootTime = net_.EndTime;
        const double tolerance = 1e-9 * net_.EndTime;
        for (int a = 1; a <= net_.InfectedCount; ++a)
            for (int b = a + 1; b <= net_.InfectedCount; ++b) {
                const std::int32_t u = net_.InfectionOrder[a], v = net_.InfectionOrder[b];
                const double divergence = Divergence(net_, u, v);
                rootTime = std::min(rootTime, divergence);
                EXPECT_NEAR(PathLength(*root, Leaf(u), Leaf(v)),
                            2.0 * net_.EndTime - 2 * divergence, tolerance)
                    << u << " " << v;
            }
        for (const auto& [name, depth] : leaves) EXPECT_NEAR(rootTime + depth, net_.EndTime, tolerance) << name;
        for (int p = 2; p <= net_.InfectedCount; ++p) {
            const std::int32_t v = net_.InfectionOrder[p];
            coalesced += net_.BranchTime[v] != net_.InfTime[net_.LineageSource[v]];
        }
    }
    EXPECT_GT(coalesced, 5);
    EXPECT_GE(widest, 3u) << "some host passes several lineages on at its infection";
}

// The sequence file read back by the rules of a strict PHYLIP reader: the count line, then
// per sequence a name in the first 10 characters and exactly 500 states; names unique; the
// states those of the samples.
TEST_F(SequenceRuns, ThePhylipFileReadsBackAsTheSamples) {
    Run({.Nodes = 25, .EndTime = 300, .Rate = "0.05", .HostSize = 20, .MutationRate = "0.002"},
        testing::RandomCNetText(25, 40, 0.25, 3, false, 10), 3);
    {
        TextWriter file(folder_.File("IOut1-1.txt"), "IOut1-1.txt");
        WriteSequenceFile(file, net_, SequenceFormat::Phylip, 1, 1);
        file.Close();
    }
    const std::string text = folder_.Read("IOut1-1.txt");
    std::vector<std::string> lines;
    for (std::size_t at = 0, next; at < text.size(); at = next + 2) {
        next = text.find("\r\n", at);
        ASSERT_NE(next, std::string::npos) << "every line ends in CR LF";
        lines.push_back(text.substr(at, next - at));
    }
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(net_.InfectedCount) + 1);
    EXPECT_EQ(lines[0], std::to_string(net_.InfectedCount) + " 500");
    std::set<std::string> names;
    for (int p = 1; p <= net_.InfectedCount; ++p) {
        const std::string& line = lines[p];
        ASSERT_EQ(line.size(), 10u + 500u);
        std::string name = line.substr(0, 10);
        name.erase(name.find_last_not_of(' ') + 1);
        EXPECT_FALSE(name.empty() || name.find(' ') != std::string::npos) << line.substr(0, 10);
        EXPECT_TRUE(names.insert(name).second) << "unique names";
        const std::string states = line.substr(10);
        EXPECT_EQ(states.find_first_not_of("ACGT"), std::string::npos);
        const std::int32_t v = net_.InfectionOrder[p];
        EXPECT_EQ(name, Leaf(v));
        EXPECT_EQ(States(states), net_.SampledSeq(v)) << v;
    }
}

TEST(SequenceFiles, TheMarksAreTenDrawsOfTheirOwn) {
    const auto marks = MarkedRuns(7, 10, 20);
    EXPECT_EQ(marks, MarkedRuns(7, 10, 20));
    EXPECT_NE(marks, MarkedRuns(8, 10, 20));
    EXPECT_LE(marks.size(), 10u);
    EXPECT_GE(marks.size(), 8u) << "ten draws over 200 runs seldom repeat";
    EXPECT_TRUE(std::is_sorted(marks.begin(), marks.end()));
    for (std::int64_t mark : marks) EXPECT_TRUE(mark >= 0 && mark < 200) << mark;
    // A generator of their own: the draws of unit 0 of the seed, which no network uses.
    RandomGenerator own(UnitSeed(7, 0));
    std::vector<std::int64_t> expected;
    for (int i = 0; i < 10; ++i) expected.push_back(static_cast<std::int64_t>(own.UniformInt(200)));
    std::sort(expected.begin(), expected.end());
    expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
    EXPECT_EQ(marks, expected);
    EXPECT_EQ(MarkedRuns(7, 1, 1), std::vector<std::int64_t>{0}) << "one run, marked ten times";
}

}  // namespace
}  // namespace vellamy
