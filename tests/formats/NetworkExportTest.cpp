// Networks for other tools: the written files read back by each format's rules, and a CNet
// file's network at a time.
#include "formats/NetworkExport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

#include "io/Errors.h"
#include "io/TextWriter.h"
#include "progress/Progress.h"
#include "support/TempFolder.h"
#include "tasks/ExportTask.h"

namespace vellamy {
namespace {

using testing::CrLf;
using Ties = std::vector<std::pair<NodeId, NodeId>>;

// A small XML reader: the prolog, elements with quoted attributes, text; nesting checked.
struct XmlElement {
    // The element's name as written, with any prefix before a colon kept as part of it.
    std::string Name;
    std::map<std::string, std::string> Attributes;
    // All character data directly inside the element, joined across its children, with blanks kept
    // and no entities decoded.
    std::string Text;
    // Child elements in document order, which the tests rely on to compare nodes and ties in
    // sequence.
    std::vector<XmlElement> Children;
};

// A recursive-descent reader over one string with a single cursor, pos_. It never throws: each
// mismatch becomes a gtest failure, and reading goes on, so one malformed file can report several
// faults.
class XmlReader {
public:
    explicit XmlReader(std::string text) : text_(std::move(text)) {}
    // Skips leading blanks and an optional prolog, reads one root element, then fails the test if
    // anything but blanks follows it.
    XmlElement Document() {
        Blanks();
        if (text_.compare(pos_, 5, "<?xml") == 0) pos_ = text_.find("?>", pos_) + 2;
        Blanks();
        XmlElement root = Element();
        Blanks();
        EXPECT_EQ(pos_, text_.size()) << "text after the root element";
        return root;
    }

private:
    // Reads a start tag and its attributes up to "/>" (an empty element) or ">". It then loops
    // over the content: text up to each '<' is appended, "</" must close with the same name, and
    // any other '<' starts a child read recursively.
    XmlElement Element() {
        XmlElement element;
        Expect('<');
        element.Name = Name();
        for (;;) {
            Blanks();
            if (Take('/')) {
                Expect('>');
                return element;
            }
            if (Take('>')) break;
            const std::string name = Name();
            Expect('=');
            Expect('"');
            const std::size_t end = text_.find('"', pos_);
            EXPECT_NE(end, std::string::npos);
            // An unclosed quote ends the element at once, with only the attributes read so far.
            if (end == std::string::npos) return element;
            element.Attributes[name] = text_.substr(pos_, end - pos_);
            // Values are kept raw, so a written attribute holding '<' or any entity reference such
            // as "&amp;" fails here.
            EXPECT_EQ(element.Attributes[name].find_first_of("<&"), std::string::npos);
            pos_ = end + 1;
        }
        for (;;) {
            const std::size_t open = text_.find('<', pos_);
            if (open == std::string::npos) {
                // Text running to the end without a closing tag returns the partial element, so
                // the caller's checks still run.
                ADD_FAILURE() << "unclosed " << element.Name;
                return element;
            }
            element.Text += text_.substr(pos_, open - pos_);
            pos_ = open;
            if (text_.compare(pos_, 2, "</") == 0) {
                pos_ += 2;
                EXPECT_EQ(Name(), element.Name) << "closing tag";
                Blanks();
                Expect('>');
                return element;
            }
            element.Children.push_back(Element());
        }
    }
    // Accepts letters, digits, ':', '.', '_' and '-'. An empty name is a failure but still returns
    // "", so the caller goes on.
    std::string Name() {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == ':' ||
                                       text_[pos_] == '.' || text_[pos_] == '_' || text_[pos_] == '-'))
            ++pos_;
        EXPECT_GT(pos_, start) << "a name at " << start;
        return text_.substr(start, pos_ - start);
    }
    void Blanks() {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    }
    bool Take(char c) {
        if (pos_ >= text_.size() || text_[pos_] != c) return false;
        ++pos_;
        return true;
    }
    // On a mismatch the cursor stays where it is, so the next step reads the same character again.
    void Expect(char c) {
        if (!Take(c)) ADD_FAILURE() << "expected '" << c << "' at " << pos_;
    }
    std::string text_;
    std::size_t pos_ = 0;
};

// Splits text on CR LF, where every line, the last included, must end in CR LF; "a\r\nb\r\n" gives
// {"a", "b"}, and empty text gives none. A trailing piece without CR LF fails the test and is
// dropped.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0, next; at < text.size(); at = next + 2) {
        next = text.find("\r\n", at);
        if (next == std::string::npos) {
            ADD_FAILURE() << "a line without CR LF";
            break;
        }
        lines.push_back(text.substr(at, next - at));
    }
    return lines;
}

// The house: square 1-2-3-4 with roof 3-4-5; node 6 alone.
const std::string kHouse = CrLf({"NONODE 6", "1 2", "1 3", "2 4", "3 4", "3 5", "4 5", ""});
// Ties in the order kHouse lists them; every writer is expected to keep that order.
const Ties kHouseTies = {{1, 2}, {1, 3}, {2, 4}, {3, 4}, {3, 5}, {4, 5}};
// One line per node, 1 to 6, with the values of attribute 1 and attribute 2.
const std::string kHouseAtts = CrLf({"Attrs:2", "1 0", "0 0", "1 1", "0 1", "1 0", "0 1"});

class NetworkExport : public ::testing::Test {
protected:
    // Both inputs are rewritten before every test, so a test that overwrites atts.txt leaves the
    // others unaffected.
    void SetUp() override {
        folder_.Write("house.txt", kHouse);
        folder_.Write("atts.txt", kHouseAtts);
    }
    // Points every export at the test's own temporary folder and gives each run a fresh Progress.
    TaskResult Export(ExportInputs inputs) {
        inputs.Folder = folder_.Path();
        Progress progress;
        return RunExport(inputs, progress);
    }
    testing::TempFolder folder_;
    // Indexed from 1 on both axes: row 0 and column 0 are padding. atts_[2][3] is 1, the second
    // value on node 3's line of kHouseAtts.
    std::vector<std::vector<int>> atts_ = {{}, {0, 1, 0, 1, 0, 1, 0}, {0, 0, 0, 1, 1, 0, 1}};  // [a][v]
};

TEST_F(NetworkExport, GraphMLIsXmlWithTheNodesTiesAndDataKeys) {
    // Without .Out, the output takes the input's stem with the format's extension.
    EXPECT_EQ(Export({.File = "house.txt", .AttFile = "atts.txt"}).FileNames(), std::vector<std::string>{"house.graphml"});
    const XmlElement root = XmlReader(folder_.Read("house.graphml")).Document();
    EXPECT_EQ(root.Name, "graphml");
    EXPECT_EQ(root.Attributes.at("xmlns"), "http://graphml.graphdrawing.org/xmlns");
    std::vector<std::string> keys;
    const XmlElement* graph = nullptr;
    for (const auto& child : root.Children) {
        if (child.Name == "key") {
            EXPECT_EQ(child.Attributes.at("for"), "node");
            EXPECT_EQ(child.Attributes.at("attr.type"), "int");
            keys.push_back(child.Attributes.at("id"));
        }
        if (child.Name == "graph") graph = &child;
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"att1", "att2"}));
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->Attributes.at("edgedefault"), "undirected");
    int nodes = 0;
    Ties ties;
    for (const auto& child : graph->Children) {
        if (child.Name == "node") {
            const int v = std::stoi(child.Attributes.at("id"));
            EXPECT_EQ(v, ++nodes);
            // Each node must carry exactly one data element per key, in key order, holding the
            // node's value as decimal text.
            ASSERT_EQ(child.Children.size(), 2u);
            for (int a = 1; a <= 2; ++a) {
                EXPECT_EQ(child.Children[a - 1].Attributes.at("key"), "att" + std::to_string(a));
                EXPECT_EQ(child.Children[a - 1].Text, std::to_string(atts_[a][v])) << v << " " << a;
            }
        } else if (child.Name == "edge") {
            ties.emplace_back(std::stoi(child.Attributes.at("source")), std::stoi(child.Attributes.at("target")));
        }
    }
    EXPECT_EQ(nodes, 6);
    EXPECT_EQ(ties, kHouseTies);

    // Without attributes: no key, empty nodes.
    Export({.File = "house.txt", .Out = "plain.xml"});
    const XmlElement plain = XmlReader(folder_.Read("plain.xml")).Document();
    // No key elements, so the graph is the root's only child; it holds 6 nodes and 6 edges.
    EXPECT_EQ(plain.Children.size(), 1u);
    EXPECT_EQ(plain.Children[0].Children.size(), 6u + 6u);
}

TEST_F(NetworkExport, PajekAndEdgeListsReadBackWithTheirNodeData) {
    EXPECT_EQ(Export({.File = "house.txt", .Format = ExportFormat::Pajek, .AttFile = "atts.txt"}).FileNames(),
              (std::vector<std::string>{"house.net", "house-att1.clu", "house-att2.clu"}));
    const auto net = Lines(folder_.Read("house.net"));
    // One header, six vertex lines, "*Edges" and six tie lines: 14 in all.
    ASSERT_EQ(net.size(), 1u + 6u + 1u + 6u);
    EXPECT_EQ(net[0], "*Vertices 6");
    // Each vertex is labelled with its own number in quotes.
    for (int v = 1; v <= 6; ++v) EXPECT_EQ(net[v], std::to_string(v) + " \"" + std::to_string(v) + "\"");
    EXPECT_EQ(net[7], "*Edges");
    Ties ties;
    for (std::size_t l = 8; l < net.size(); ++l) {
        std::istringstream line(net[l]);
        NodeId i = 0, j = 0;
        line >> i >> j;
        ties.emplace_back(i, j);
    }
    EXPECT_EQ(ties, kHouseTies);
    for (int a = 1; a <= 2; ++a) {
        const auto clu = Lines(folder_.Read("house-att" + std::to_string(a) + ".clu"));
        ASSERT_EQ(clu.size(), 7u);
        EXPECT_EQ(clu[0], "*Vertices 6");
        for (int v = 1; v <= 6; ++v) EXPECT_EQ(clu[v], std::to_string(atts_[a][v]));
    }

    // The node table is named from .Out's stem, h.txt giving h-nodes.txt.
    EXPECT_EQ(Export({.File = "house.txt", .Format = ExportFormat::EdgeList, .Out = "h.txt", .AttFile = "atts.txt"})
                  .FileNames(),
              (std::vector<std::string>{"h.txt", "h-nodes.txt"}));
    // The tie file has no header, and node 6 has no line here; only the node table below lists it.
    EXPECT_EQ(folder_.Read("h.txt"), CrLf({"1 2", "1 3", "2 4", "3 4", "3 5", "4 5"}));
    EXPECT_EQ(folder_.Read("h-nodes.txt"),
              CrLf({"node att1 att2", "1 1 0", "2 0 0", "3 1 1", "4 0 1", "5 1 0", "6 0 1"}));
}

// Periods [0, 2), [2, 5), [5, 9]: a tie counts at T when it spans the whole period holding T.
TEST_F(NetworkExport, ACNetFileAtATimeGivesTheTiesPresentThen) {
    {
        // The scope ends the writer's life before any export reads the file.
        TextWriter file(folder_.File("CNet1.txt"), "CNet1.txt");
        // Three nodes are given, but the records reach node 4. Tie 2-4 starts at 2.5, so it misses
        // [2, 5) but spans all of [5, 9]: at T = 5 the ties are 1-2, 2-4 and 3-4.
        WriteCNetFile(file, 3, std::vector<double>{0, 2, 5, 9},
                      std::vector<TieRecord>{{1, 2, 0, 9}, {2, 3, 0, 2}, {1, 3, 2, 5}, {3, 4, 5, 9}, {2, 4, 2.5, 9}});
        file.Close();
    }
    struct Case {
        double at;
        Ties ties;
    };
    const Ties first = {{1, 2}, {2, 3}}, second = {{1, 2}, {1, 3}}, third = {{1, 2}, {2, 4}, {3, 4}};
    // Each case picks a period: 1.5 falls in [0, 2), 4.99 in [2, 5), and 9, the closing bound, in
    // the last period.
    for (const Case& c : {Case{0, first}, Case{1.5, first}, Case{2, second}, Case{4.99, second}, Case{5, third},
                          Case{9, third}}) {
        SCOPED_TRACE(c.at);
        const TaskResult result =
            Export({.File = "CNet1.txt", .Format = ExportFormat::EdgeList, .Out = "at.edges", .At = c.at});
        Ties ties;
        for (const std::string& line : Lines(folder_.Read("at.edges"))) {
            std::istringstream in(line);
            NodeId i = 0, j = 0;
            in >> i >> j;
            ties.emplace_back(i, j);
        }
        EXPECT_EQ(ties, c.ties);
    }
    // The node count: the largest node of the records, or the one given.
    Export({.File = "CNet1.txt", .Format = ExportFormat::Pajek, .At = 1});
    // Node 4, the largest in the records, sets the count, and the default name carries the time:
    // CNet1-at1.net.
    EXPECT_TRUE(folder_.Read("CNet1-at1.net").starts_with("*Vertices 4\r\n"));
    Export({.File = "CNet1.txt", .Format = ExportFormat::Pajek, .At = 1, .Nodes = 7});
    EXPECT_TRUE(folder_.Read("CNet1-at1.net").starts_with("*Vertices 7\r\n"));

    // The smallest steps outside [0, 9] are refused as well as NaN; each error names the CNet
    // file.
    for (double at : {-0.5, std::nextafter(0.0, -1.0), std::nextafter(9.0, 10.0), 9.5, std::nan("")}) {
        try {
            Export({.File = "CNet1.txt", .At = at});
            ADD_FAILURE() << at;
        } catch (const InputError& error) {
            EXPECT_TRUE(error.Message().starts_with("The time ")) << error.Message();
            EXPECT_EQ(error.FileName(), "CNet1.txt");
        }
    }
    // A node count below the records' largest node is refused, while a count equal to it is
    // accepted.
    EXPECT_THROW(Export({.File = "CNet1.txt", .At = 1, .Nodes = 3}), VellamyError) << "node 4 past 3 nodes";
    EXPECT_NO_THROW(Export({.File = "CNet1.txt", .At = 1, .Nodes = 4})) << "node 4 of 4 nodes";
    // A negative attribute count in the attribute file is an input error.
    folder_.Write("atts.txt", CrLf({"Attrs:-1"}));
    EXPECT_THROW(Export({.File = "house.txt", .AttFile = "atts.txt"}), InputError);
}

}  // namespace
}  // namespace vellamy
