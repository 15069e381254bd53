/*
 * Writes the sequence file and the chain file of a run, builds the run's genealogy as a Newick
 * tree, and draws which runs of a batch are marked. GenealogyNewick groups the branches off each
 * lineage in one flat array and builds a subtree for each lineage, from the last evolved back to
 * the first. It joins those subtrees in a Genealogy, whose child lists link and splice in O(1).
 * Genealogy::Newick then writes the tree with an explicit stack, so deep chains do not exhaust the
 * call stack.
 */
#include "infect/SequenceFiles.h"

#include <algorithm>
#include <cmath>

#include "infect/InfectionNet.h"
#include "io/Errors.h"
#include "io/NumberFormat.h"
#include "io/TextWriter.h"
#include "random/Random.h"

namespace vellamy {
namespace {

constexpr int kPhylipNameWidth = 10;

std::string SequenceName(std::int32_t node) {
    std::string name(1, 'N');
    name.append(std::to_string(node));
    return name;
}

// The default real form without its sign position: a blank inside a tree is not read by
// every Newick reader.
std::string BranchLength(double length) {
    std::string text = FormatReal(length);
    // Cuts the leading blanks, e.g. " 1.5" becomes "1.5".
    text.erase(0, text.find_first_not_of(' '));
    return text;
}

// The genealogy as nodes with child lists that can be joined in O(1).
class Genealogy {
public:
    // A leaf keeps its sample node, and IsLeaf tells a leaf by that value being nonzero; internal
    // nodes store 0.
    std::int32_t AddLeaf(std::int32_t sample, double time) { return Add(sample, time); }
    std::int32_t AddInternal(double time) { return Add(0, time); }
    void Append(std::int32_t parent, std::int32_t child) {
        // Cleared so that the child ends the parent's list even if it was linked elsewhere before.
        nodes_[child].Next = -1;
        Link(parent, child, child);
    }
    // Moves every child of `from` under `to`.
    void Splice(std::int32_t to, std::int32_t from) {
        if (nodes_[from].First < 0) return;
        // Links the whole child list of `from` after the last child of `to` in one step; `from` is
        // left childless and is no longer reached from the tree.
        Link(to, nodes_[from].First, nodes_[from].Last);
        nodes_[from].First = nodes_[from].Last = -1;
    }
    bool IsLeaf(std::int32_t v) const { return nodes_[v].Sample != 0; }
    double Time(std::int32_t v) const { return nodes_[v].Time; }
    std::string Newick(std::int32_t root) const;

private:
    struct Node {
        double Time;
        std::int32_t Sample;  // node of the leaf's sample; 0 for an internal node
        std::int32_t First = -1, Last = -1, Next = -1;
    };
    std::int32_t Add(std::int32_t sample, double time) {
        nodes_.push_back({time, sample});
        return static_cast<std::int32_t>(nodes_.size() - 1);
    }
    void Link(std::int32_t parent, std::int32_t first, std::int32_t last) {
        Node& p = nodes_[parent];
        // An empty parent takes `first` as its first child; otherwise the list goes on from its
        // current last child. Either way `last` becomes the tail.
        if (p.First < 0)
            p.First = first;
        else
            nodes_[p.Last].Next = first;
        p.Last = last;
    }
    std::vector<Node> nodes_;
};

// Written without recursion: a chain of lineages each branching off the one before nests as
// deep as the infected count.
std::string Genealogy::Newick(std::int32_t root) const {
    struct Step {
        std::int32_t Node, Parent;
        bool Close, Comma;
    };
    std::string out;
    // A step either opens a node or, with Close set, writes the ")" and branch length of an
    // internal node once all its children are written.
    std::vector<Step> stack{{root, -1, false, false}};
    std::vector<std::int32_t> children;
    auto length = [&](std::int32_t v, std::int32_t parent) {
        if (parent >= 0) out.append(":").append(BranchLength(nodes_[v].Time - nodes_[parent].Time));
    };
    while (!stack.empty()) {
        const Step step = stack.back();
        stack.pop_back();
        if (step.Close) {
            out += ')';
            length(step.Node, step.Parent);
            continue;
        }
        if (step.Comma) out += ',';
        const Node& node = nodes_[step.Node];
        if (node.Sample != 0) {
            out += SequenceName(node.Sample);
            length(step.Node, step.Parent);
            continue;
        }
        out += '(';
        // The close step goes below the children on the stack, so it is popped only after every
        // child's subtree.
        stack.push_back({step.Node, step.Parent, true, false});
        children.clear();
        for (std::int32_t c = node.First; c >= 0; c = nodes_[c].Next) children.push_back(c);
        // Children are pushed last to first so they pop in list order; every child but the first
        // writes a comma before itself, so children a, b, c give "(a,b,c)".
        for (std::size_t i = children.size(); i-- > 0;) stack.push_back({children[i], step.Node, false, i > 0});
    }
    // The root edge: without it a root with several children reads as an unrooted tree.
    out.append(":").append(BranchLength(0.0)).append(";");
    return out;
}

}  // namespace

std::string SequenceFileName(std::int64_t network, std::int64_t run) {
    return kSequenceFileStem + std::to_string(network) + "-" + std::to_string(run) + ".txt";
}

std::string ChainFileName(std::int64_t network, std::int64_t run) {
    return kChainFileStem + std::to_string(network) + "-" + std::to_string(run) + ".txt";
}

std::vector<std::int64_t> MarkedRuns(std::uint64_t taskSeed, std::int32_t networks, std::int32_t runs) {
    VELLAMY_CHECK(networks >= 1 && runs >= 1, "a batch without runs has nothing to mark");
    RandomGenerator rng(UnitSeed(taskSeed, 0));
    const auto total = static_cast<std::uint64_t>(networks) * static_cast<std::uint64_t>(runs);
    std::vector<std::int64_t> marks;
    // Each draw lies in 0..total-1; with 2 networks of 3 runs (total 6), the ten draws must
    // repeat, and at most six marks remain once duplicates are removed.
    for (int draw = 0; draw < kMarkedRunCount; ++draw) marks.push_back(static_cast<std::int64_t>(rng.UniformInt(total)));
    std::sort(marks.begin(), marks.end());
    marks.erase(std::unique(marks.begin(), marks.end()), marks.end());
    return marks;
}

const char* SequenceFormatName(SequenceFormat format) {
    switch (format) {
        case SequenceFormat::Mega: return "mega";
        case SequenceFormat::Fasta: return "fasta";
        // Phylip leaves the switch and shares the final return, which also answers any other
        // value.
        case SequenceFormat::Phylip: break;
    }
    return "phylip";
}

void WriteSequenceFile(TextWriter& file, const InfectionNet& net, SequenceFormat format, std::int64_t network,
                       std::int64_t run) {
    constexpr int sites = InfectionNet::SiteCount;
    // One buffer of SiteCount characters is refilled for each node.
    std::string letters(sites, ' ');
    if (format == SequenceFormat::Phylip) {
        file.Integer(net.InfectedCount).Text(" ").Integer(sites).EndLine();
    } else if (format == SequenceFormat::Mega) {
        file.Text("#mega").EndLine();
        file.Text("!Title IOut").Integer(network).Text("-").Integer(run).Text(";").EndLine();
    }
    for (std::int32_t p = 1; p <= net.InfectedCount; ++p) {
        const std::int32_t v = net.InfectionOrder[p];
        std::string name = SequenceName(v);
        net.SampledLetters(v, letters.data());
        if (format == SequenceFormat::Phylip) {
            // Pads short names with blanks to 10 characters, e.g. "N42" gains seven; longer names
            // are kept whole.
            name.resize(std::max<std::size_t>(name.size(), kPhylipNameWidth), ' ');
            file.Text(name).Text(letters).EndLine();
        } else {
            file.Text(format == SequenceFormat::Mega ? "#" : ">").Text(name).EndLine();
            file.Text(letters).EndLine();
        }
    }
}

void WriteChainFile(TextWriter& file, const InfectionNet& net) {
    file.Text("Node Infector InfectionTime LineageSource BranchTime").EndLine();
    for (std::int32_t p = 1; p <= net.InfectedCount; ++p) {
        const std::int32_t v = net.InfectionOrder[p];
        file.Integer(v).Text(" ").Integer(net.Infector[v]).Text(" ").Real(net.InfTime[v]);
        file.Text(" ").Integer(net.LineageSource[v]).Text(" ").Real(net.BranchTime[v]).EndLine();
    }
    file.EndLine();
    // The Newick tree follows the empty line that closes the chain table.
    file.Text(GenealogyNewick(net)).EndLine();
}

std::string GenealogyNewick(const InfectionNet& net) {
    const std::int32_t count = net.InfectedCount;
    VELLAMY_CHECK(count >= 1, "a run infects at least its first node");
    const double end = net.EndTime;
    // Branch times past EndTime count as EndTime, since the samples are taken then.
    auto clamped = [&](std::int32_t v) { return std::min(net.BranchTime[v], end); };

    // The lineages that branch off each lineage, by order position, earliest first.
    std::vector<std::int32_t> position(static_cast<std::size_t>(net.NodeCount) + 1, 0);
    // Maps each infected node to its order position; nodes never infected stay at 0.
    for (std::int32_t p = 1; p <= count; ++p) position[net.InfectionOrder[p]] = p;
    // Counts branches per source position into start[source + 1]; the prefix sums below turn these
    // counts into offsets, so branches[start[p]..start[p+1]) lists the lineages branching off the
    // lineage at position p.
    std::vector<std::int32_t> start(static_cast<std::size_t>(count) + 2, 0);
    for (std::int32_t p = 2; p <= count; ++p) {
        const std::int32_t source = net.LineageSource[net.InfectionOrder[p]];
        // The source must be infected and earlier in order, which lets the loop below build every
        // branch's subtree before its source's.
        VELLAMY_CHECK(source >= 1 && position[source] >= 1 && position[source] < p,
                      "a lineage branches off one evolved before it");
        ++start[position[source] + 1];
    }
    for (std::int32_t p = 1; p <= count + 1; ++p) start[p] += start[p - 1];
    // Every lineage but the first has a source, so there are count - 1 branches.
    std::vector<std::int32_t> branches(static_cast<std::size_t>(count > 0 ? count - 1 : 0));
    {
        std::vector<std::int32_t> fill(start.begin(), start.end());
        for (std::int32_t p = 2; p <= count; ++p) {
            const std::int32_t v = net.InfectionOrder[p];
            // fill is a copy of the offsets used as write cursors, so start stays intact; branches
            // go in by increasing position.
            branches[fill[position[net.LineageSource[v]]]++] = v;
        }
    }

    // Each lineage from the last evolved back: every lineage branching off it is built before.
    Genealogy tree;
    std::vector<std::int32_t> top(static_cast<std::size_t>(count) + 1, -1);
    for (std::int32_t p = count; p >= 1; --p) {
        const std::int32_t e = net.InfectionOrder[p];
        auto first = branches.begin() + start[p], last = branches.begin() + start[p + 1];
        // Earliest branch time first, ties by infection order, so branches of equal time lie
        // together and their children come out in a fixed order.
        std::sort(first, last, [&](std::int32_t a, std::int32_t b) {
            return clamped(a) != clamped(b) ? clamped(a) < clamped(b) : position[a] < position[b];
        });
        // The lineage's own sample is the leaf at EndTime, the bottom of the chain of internal
        // nodes added below.
        std::int32_t current = tree.AddLeaf(e, end);
        // Groups are taken from the latest branch time back: each new internal node gets the part
        // of lineage e built so far as its first child, then the subtrees leaving at its time.
        // E.g. lineage 1 with branch 2 at time 1 and branch 3 at time 2 gives a node at 2 over
        // (leaf 1, top of 3), then a node at 1 over (that node, top of 2).
        for (auto group = last; group != first;) {
            const double t = clamped(*(group - 1));
            auto from = group;
            while (from != first && clamped(*(from - 1)) == t) --from;
            VELLAMY_CHECK(t >= clamped(e), "a lineage branches off another after that one began");
            const std::int32_t node = tree.AddInternal(t);
            tree.Append(node, current);
            for (auto c = from; c != group; ++c) {
                const std::int32_t branch = top[position[*c]];
                // A branching lineage whose subtree tops at an internal node of the same time t
                // would add an edge of length 0, so its children join this node instead, making
                // one multifurcation.
                if (!tree.IsLeaf(branch) && tree.Time(branch) == t)
                    tree.Splice(node, branch);
                else
                    tree.Append(node, branch);
            }
            current = node;
            group = from;
        }
        // The subtree of lineage p, topped by its earliest branch point, or by its leaf when
        // nothing branches off it; top[1] holds the whole tree.
        top[p] = current;
    }
    return tree.Newick(top[1]);
}

}  // namespace vellamy
