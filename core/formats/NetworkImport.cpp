/*
 * Reads networks written by other tools (edge lists with an optional node table or label table,
 * GraphML, and Pajek with partition files) into an ImportedNetwork. Each reader splits its text
 * into lines and tokens, hands node labels, ties and raw attribute strings to a NetworkBuilder in
 * reading order, then calls Finish, which numbers the nodes, builds the sorted tie list, keeps
 * only the attributes that are 0 or 1 at every node, and adds its warnings. The readers append
 * their own warnings after Finish's, and the builder's calls poll the stop check through StopPoll.
 */
#include "formats/NetworkImport.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <map>
#include <string_view>
#include <unordered_map>

#include "io/Errors.h"
#include "io/NumberFormat.h"
#include "io/TextReader.h"
#include "net/NetworkFile.h"

namespace vellamy {
namespace {

// Polls for a stop every so many steps of a read: often enough to stop within a second, seldom
// enough to cost nothing.
class StopPoll {
public:
    explicit StopPoll(const StopCheck& stop) : stop_(stop) {}
    void Step() {
        // steps_ & 0x3fff is zero once every 16,384 steps, when the stop check runs; an empty
        // check is never called.
        if (stop_ && (++steps_ & 0x3fff) == 0) stop_();
    }

private:
    const StopCheck& stop_;
    std::uint32_t steps_ = 0;
};

// The lines of a text, split at CR LF, LF or CR, each with its 1-based number.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    // A leading byte order mark is skipped, so it never joins the first token.
    std::size_t start = ByteOrderMarkLength(text);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.push_back(text.substr(start, i - start));
        // CR LF counts as one break: the LF is skipped, so no empty line appears between the two.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // A last line without a break is kept; a text that ends in a break adds no empty line after
    // it.
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// Blank-separated tokens; a double-quoted token may hold blanks (Pajek labels).
std::vector<std::string_view> Tokens(std::string_view line) {
    std::vector<std::string_view> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == ',')) ++i;
        if (i >= line.size()) break;
        std::size_t end;
        if (line[i] == '"') {
            end = line.find('"', i + 1);
            // A quoted token runs to its closing quote, quotes included; with no closing quote it
            // takes the rest of the line.
            end = end == std::string_view::npos ? line.size() : end + 1;
        } else {
            end = i;
            while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != ',') ++end;
        }
        tokens.push_back(line.substr(i, end - i));
        i = end;
    }
    return tokens;
}

// Blank lines, and lines of separators alone, count as comments.
bool Comment(std::string_view line) {
    const auto first = line.find_first_not_of(" \t,");
    // e.g. " , " and "  # x" are comments; "a#" is not.
    return first == std::string_view::npos || line[first] == '#' || line[first] == '%';
}

// A positive decimal integer without sign or leading zeros, or 0 when `text` is none.
std::int64_t PlainNumber(std::string_view text) {
    // More than 9 digits is refused before parsing, so a value stays below 10^9; a leading 0
    // refuses both "0" and "01".
    if (text.empty() || text.size() > 9 || text[0] == '0') return 0;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Trailing text, as in "12a" or "1.0", makes the whole token no plain number and gives 0.
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

// 0 or 1 for "0", "1" and the booleans in any case (networkx writes "True"), else -1.
int Bit(std::string_view value) {
    if (value == "0" || value == "1") return value[0] - '0';
    // Each character of value is lowered and compared with a lower-case word, so "TRUE", "True"
    // and "true" all give 1.
    const auto is = [&](std::string_view word) {
        return value.size() == word.size() &&
               std::equal(value.begin(), value.end(), word.begin(),
                          [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    };
    return is("true") ? 1 : is("false") ? 0 : -1;
}

// Collects labels, ties and raw attribute values in reading order, then numbers the nodes.
class NetworkBuilder {
public:
    NetworkBuilder(std::string name, const StopCheck& stop) : name_(std::move(name)), poll_(stop) {}
    StopPoll& Poll() { return poll_; }

    std::int32_t Node(std::string_view label, int line) {
        poll_.Step();
        // A new label takes the next index, labels_.size() before the push; a label already seen
        // gets its first index back.
        auto [at, added] = index_.try_emplace(std::string(label), static_cast<std::int32_t>(labels_.size()));
        if (added) {
            // Past the limit the new map entry is removed before throwing, so index_ and labels_
            // stay the same size.
            if (labels_.size() >= static_cast<std::size_t>(kMaxNetworkFileNodes)) {
                index_.erase(at);
                throw InputError("More than " + std::to_string(kMaxNetworkFileNodes) + " nodes", name_, line);
            }
            labels_.push_back(at->first);
        }
        return at->second;
    }
    std::int32_t Find(std::string_view label) const {
        const auto at = index_.find(std::string(label));
        return at == index_.end() ? -1 : at->second;
    }
    void Tie(std::int32_t a, std::int32_t b) {
        poll_.Step();
        // A tie of a node to itself is only counted, for Finish's warning, and never stored.
        if (a == b) ++selfTies_;
        else ties_.emplace_back(a, b);
    }
    std::int32_t Attribute(const std::string& attributeName) {
        // Attributes of the same name share one row: a later column or key with that name writes
        // into it.
        for (std::size_t r = 0; r < attributes_.size(); ++r)
            if (attributes_[r].Name == attributeName) return static_cast<std::int32_t>(r);
        attributes_.push_back({attributeName, {}, {}});
        return static_cast<std::int32_t>(attributes_.size()) - 1;
    }
    void Value(std::int32_t attribute, std::int32_t node, std::string_view value) {
        ImportAttribute& row = attributes_[static_cast<std::size_t>(attribute)];
        // Values grows to cover the node; nodes never given a value keep Given false, which keeps
        // the attribute out in Finish.
        if (row.Values.size() <= static_cast<std::size_t>(node)) {
            row.Values.resize(static_cast<std::size_t>(node) + 1);
            row.Given.resize(static_cast<std::size_t>(node) + 1, false);
        }
        row.Values[static_cast<std::size_t>(node)] = std::string(value);
        row.Given[static_cast<std::size_t>(node)] = true;
    }
    std::size_t NodeCount() const { return labels_.size(); }

    // Labels that are exactly 1..N keep their numbers: a network exported by this program, or
    // numbered by another tool, comes back as it was.
    ImportedNetwork Finish() {
        ImportedNetwork result;
        // At least 1, so an empty builder still gives a one-node network.
        const auto N = static_cast<NodeId>(std::max<std::size_t>(labels_.size(), 1));
        std::vector<NodeId> number(labels_.size());
        bool plain = true;
        // Labels keep their numbers only when every one is a plain number in 1..N; being distinct,
        // they then are 1..N in some order. E.g. "3", "1", "2" keep their numbers, while "1", "5"
        // with N = 2 stops at "5", and all nodes are renumbered in reading order with their labels
        // kept.
        for (std::size_t i = 0; i < labels_.size() && plain; ++i) {
            const std::int64_t value = PlainNumber(labels_[i]);
            plain = value >= 1 && value <= N;
            number[i] = static_cast<NodeId>(value);
        }
        if (!plain) {
            for (std::size_t i = 0; i < labels_.size(); ++i) number[i] = static_cast<NodeId>(i + 1);
            result.Labels = labels_;
        }
        // Ties are entered under the final numbers, read back through ForEachTie, then sorted by
        // (i, j).
        Adjacency ties(N);
        for (const auto& [a, b] : ties_) {
            poll_.Step();
            ties.AddTie(number[static_cast<std::size_t>(a)], number[static_cast<std::size_t>(b)]);
        }
        ExportNetwork& network = result.Network;
        network.NodeCount = N;
        network.Ties.reserve(static_cast<std::size_t>(ties.TieCount()));
        ties.ForEachTie([&](NodeId i, NodeId j) { network.Ties.emplace_back(i, j); });
        std::sort(network.Ties.begin(), network.Ties.end());
        if (selfTies_ > 0)
            result.Warnings.push_back(name_ + ": " + std::to_string(selfTies_) + " tie" + (selfTies_ == 1 ? "" : "s") +
                                      " of a node to itself left out");
        for (const ImportAttribute& row : attributes_) {
            std::vector<std::uint8_t> values(static_cast<std::size_t>(N) + 1, 0);
            // An attribute is kept only when it is given at every node and each value reads as 0
            // or 1; the loop stops at the first node that fails.
            bool binary = row.Given.size() == labels_.size();
            for (std::size_t i = 0; i < labels_.size() && binary; ++i) {
                const std::string& value = row.Values[i];
                const int bit = Bit(value);
                binary = row.Given[i] && bit >= 0;
                // The value is stored under the node's final number, so entry v belongs to node v
                // after any renumbering.
                values[static_cast<std::size_t>(number[i])] = static_cast<std::uint8_t>(bit == 1);
            }
            if (!binary) {
                result.Warnings.push_back(name_ + ": the node attribute '" + row.Name +
                                          "' is not 0 or 1 at every node: left out");
                continue;
            }
            // Row 0 is added empty before the first kept attribute, so the k-th kept attribute is
            // row k.
            if (network.Attributes.empty()) network.Attributes.emplace_back();
            network.Attributes.push_back(std::move(values));
            result.AttributeNames.push_back(row.Name);
        }
        return result;
    }

private:
    std::string name_;
    StopPoll poll_;
    std::unordered_map<std::string, std::int32_t> index_;
    std::vector<std::string> labels_;
    std::vector<std::pair<std::int32_t, std::int32_t>> ties_;
    std::vector<ImportAttribute> attributes_;
    std::int64_t selfTies_ = 0;
};

std::string_view Unquoted(std::string_view token) {
    // Only a token quoted at both ends loses its quotes; a lone leading quote stays.
    if (token.size() >= 2 && token.front() == '"' && token.back() == '"') token = token.substr(1, token.size() - 2);
    return token;
}

// `table`: the node table already read, whose attributes every node needs; null when there is none.
void ReadEdgeLines(NetworkBuilder& builder, const std::string& text, const std::string& name,
                   const std::string* table = nullptr) {
    const auto lines = SplitLines(text);
    // Nodes already in the builder come from the node table; an index at or above this count is a
    // label the table lacks.
    const std::size_t tableNodes = builder.NodeCount();
    const auto node = [&](std::string_view token, int line) {
        const std::int32_t v = builder.Node(Unquoted(token), line);
        if (table && static_cast<std::size_t>(v) >= tableNodes)
            throw InputError("The node '" + std::string(Unquoted(token)) +
                                 "' of the edge list has no line in the node table " + *table,
                             name, line);
        return v;
    };
    for (std::size_t l = 0; l < lines.size(); ++l) {
        if (Comment(lines[l])) continue;
        const int line = static_cast<int>(l) + 1;
        const auto tokens = Tokens(lines[l]);
        if (tokens.size() < 2)
            throw InputError("A tie line needs two nodes", name, line);
        // Two statements: labels are numbered in the order they stand on the line.
        const std::int32_t a = node(tokens[0], line);
        // Tokens past the second, such as a weight column, are ignored.
        builder.Tie(a, node(tokens[1], line));
    }
}

// Line of a byte offset of `text`.
int LineAt(const std::string& text, std::ptrdiff_t offset) {
    if (offset < 0) return 0;
    const auto end = text.begin() + std::min<std::ptrdiff_t>(offset, static_cast<std::ptrdiff_t>(text.size()));
    int line = 1;
    for (auto it = text.begin(); it != end; ++it) {
        // CR LF counts once, on the LF, and a lone CR counts as a break, the same breaks as
        // SplitLines.
        if (*it == '\n') ++line;
        else if (*it == '\r' && (it + 1 == text.end() || *(it + 1) != '\n')) ++line;
    }
    return line;
}

// Pajek section keyword ("*edges" ...) in lower case, or empty.
std::string Section(std::string_view line) {
    const auto tokens = Tokens(line);
    if (tokens.empty() || tokens[0].empty() || tokens[0][0] != '*') return {};
    std::string word(tokens[0]);
    std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return word;
}

std::int32_t PajekCount(std::string_view line, const std::string& name, int lineNumber) {
    const auto tokens = Tokens(line);
    // A missing count, or one that is no plain number, gives 0 and is refused.
    const std::int64_t count = tokens.size() >= 2 ? PlainNumber(tokens[1]) : 0;
    if (count < 1 || count > kMaxNetworkFileNodes)
        throw InputError("\"*Vertices\" needs a node count in 1.." + std::to_string(kMaxNetworkFileNodes), name,
                         lineNumber);
    return static_cast<std::int32_t>(count);
}

std::int32_t PajekVertex(std::string_view token, std::int32_t count, const std::string& name, int line) {
    const std::int64_t v = PlainNumber(token);
    if (v < 1 || v > count)
        throw InputError("The vertex '" + std::string(token) + "' is not one of 1.." + std::to_string(count), name, line);
    // The builder index, one below the Pajek number; they match because the reader adds vertices
    // 1..count first, in order.
    return static_cast<std::int32_t>(v - 1);
}

}  // namespace

ImportedNetwork ReadEdgeListText(const std::string& text, const std::string& name, const StopCheck& stop) {
    NetworkBuilder builder(name, stop);
    ReadEdgeLines(builder, text, name);
    // A text of comments alone gives no node and is refused.
    if (builder.NodeCount() == 0) throw InputError("The edge list holds no tie", name);
    return builder.Finish();
}

namespace {

// The first line that is not a comment, or npos.
std::size_t HeaderLine(const std::vector<std::string_view>& lines) {
    for (std::size_t l = 0; l < lines.size(); ++l)
        if (!Comment(lines[l])) return l;
    return std::string_view::npos;
}

}  // namespace

bool IsLabelTable(const std::string& text) {
    const auto lines = SplitLines(text);
    const std::size_t header = HeaderLine(lines);
    if (header == std::string_view::npos) return false;
    const auto tokens = Tokens(lines[header]);
    // Exactly two header tokens, "node" and "label", mark a label table; any other header is read
    // as an attribute table.
    return tokens.size() == 2 && tokens[0] == "node" && tokens[1] == "label";
}

std::vector<std::string> ReadLabelTableText(const std::string& text, const std::string& name, NodeId nodeCount) {
    const auto lines = SplitLines(text);
    std::size_t l = HeaderLine(lines);
    if (l == std::string_view::npos || !IsLabelTable(text))
        throw InputError("A table of labels begins with the line \"node label\"", name);
    std::vector<std::string> labels(static_cast<std::size_t>(nodeCount));
    std::vector<bool> given(labels.size(), false);
    std::unordered_map<std::string_view, NodeId> owner;
    for (++l; l < lines.size(); ++l) {
        if (Comment(lines[l])) continue;
        const int line = static_cast<int>(l) + 1;
        const std::string_view text = lines[l];
        const std::size_t first = text.find_first_not_of(" \t");
        const std::size_t gap = text.find_first_of(" \t", first);
        // The node number is the text up to the first blank, and commas are no separators here:
        // e.g. "7  Jane Doe" gives 7 and the label "Jane Doe".
        const std::int64_t v = PlainNumber(text.substr(first, gap == std::string_view::npos ? gap : gap - first));
        if (v < 1 || v > nodeCount)
            throw InputError("A label line begins with a node of 1.." + std::to_string(nodeCount), name, line);
        // The label is the rest of the line: names may hold blanks.
        std::string_view label = gap == std::string_view::npos ? std::string_view() : text.substr(gap);
        // Blanks before and after the label are trimmed; blanks inside it stay.
        label.remove_prefix(std::min(label.size(), label.find_first_not_of(" \t")));
        label = label.substr(0, label.find_last_not_of(" \t") + 1);
        const auto at = static_cast<std::size_t>(v - 1);
        if (label.empty()) throw InputError("The label line of node " + std::to_string(v) + " gives no label", name, line);
        if (given[at]) throw InputError("Node " + std::to_string(v) + " is given a label twice", name, line);
        // owner's keys are views into the text's lines, so no labels are copied; a label already
        // given to another node is refused, naming that node.
        if (!owner.try_emplace(label, static_cast<NodeId>(v)).second)
            throw InputError("The label '" + std::string(label) + "' is that of node " + std::to_string(owner[label]) +
                                 " too",
                             name, line);
        given[at] = true;
        labels[at] = std::string(label);
    }
    for (std::size_t v = 0; v < labels.size(); ++v)
        if (!given[v]) labels[v] = std::to_string(v + 1);
    return labels;
}

ImportedNetwork ReadEdgeListText(const std::string& text, const std::string& name, const std::string& nodeTable,
                                 const std::string& nodeTableName, const StopCheck& stop) {
    // A label table adds nothing here: the edge list is read as if there were no table.
    if (IsLabelTable(nodeTable)) return ReadEdgeListText(text, name, stop);
    NetworkBuilder builder(name, stop);
    const auto lines = SplitLines(nodeTable);
    std::vector<std::int32_t> columns;
    std::size_t l = 0;
    while (l < lines.size() && Comment(lines[l])) ++l;
    if (l == lines.size()) throw InputError("The node table has no header line", nodeTableName);
    const auto header = Tokens(lines[l]);
    if (header.empty()) throw InputError("The node table has no header line", nodeTableName, static_cast<int>(l) + 1);
    // Column 0 names the node; every other header column becomes an attribute, two columns of one
    // name sharing a row.
    for (std::size_t c = 1; c < header.size(); ++c) columns.push_back(builder.Attribute(std::string(Unquoted(header[c]))));
    for (++l; l < lines.size(); ++l) {
        if (Comment(lines[l])) continue;
        const int line = static_cast<int>(l) + 1;
        const auto tokens = Tokens(lines[l]);
        if (tokens.size() != header.size())
            throw InputError("A node line needs " + std::to_string(header.size()) + " values, as the header has",
                             nodeTableName, line);
        const std::size_t before = builder.NodeCount();
        const std::int32_t node = builder.Node(Unquoted(tokens[0]), line);
        // A node listed twice is found by the node count not growing.
        if (builder.NodeCount() == before)
            throw InputError("The node '" + std::string(Unquoted(tokens[0])) + "' is listed twice", nodeTableName, line);
        for (std::size_t c = 0; c < columns.size(); ++c) builder.Value(columns[c], node, tokens[c + 1]);
    }
    // The table check applies only when the table has attribute columns; with none, edge-list
    // labels the table lacks are added as new nodes.
    ReadEdgeLines(builder, text, name, columns.empty() ? nullptr : &nodeTableName);
    // An edge list without ties is allowed when the table lists nodes.
    if (builder.NodeCount() == 0) throw InputError("Neither the edge list nor its node table holds a node", name);
    return builder.Finish();
}

ImportedNetwork ReadGraphMLText(const std::string& text, const std::string& name, const StopCheck& stop) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
    if (!parsed)
        throw InputError(std::string("Not well-formed XML: ") + parsed.description(), name, LineAt(text, parsed.offset));
    const pugi::xml_node root = document.child("graphml");
    if (!root) throw InputError("No <graphml> element", name);
    const pugi::xml_node graph = root.child("graph");
    if (!graph) throw InputError("No <graph> element", name, LineAt(text, root.offset_debug()));
    // A line is found by a scan from the start: only for an error or a warning, or a large file
    // would take hours.
    const auto lineOf = [&](const pugi::xml_node& node) { return LineAt(text, node.offset_debug()); };
    // A hyperedge is refused rather than dropped.
    if (const pugi::xml_node hyperedge = graph.child("hyperedge"))
        throw InputError("A <hyperedge> joins any number of nodes: a network of ties between two cannot hold it", name,
                         lineOf(hyperedge));
    std::vector<std::string> warnings;
    // Only the first graph is read; a second one is noted with its line.
    if (const pugi::xml_node second = graph.next_sibling("graph"))
        warnings.push_back(name + ", line " + std::to_string(lineOf(second)) +
                           ": only the first <graph> is read; the others are left out");

    NetworkBuilder builder(name, stop);
    // Node keys: id -> attribute, with its default.
    struct Key {
        std::int32_t Attribute;
        std::string Default;
        bool HasDefault;
    };
    std::map<std::string, Key> keys;
    for (const pugi::xml_node key : root.children("key")) {
        // A key without "for" applies to every element and is read as a node key; edge and graph
        // keys are skipped.
        const std::string domain = key.attribute("for").as_string("all");
        if (domain != "node" && domain != "all") continue;
        const std::string id = key.attribute("id").as_string();
        if (id.empty()) throw InputError("A <key> without an id", name, lineOf(key));
        // Without attr.name the key's id is the attribute's name.
        const std::string attributeName = key.attribute("attr.name").as_string(id.c_str());
        const pugi::xml_node fallback = key.child("default");
        // Without a <default> child, fallback is an empty node: its child_value is empty and
        // HasDefault false.
        keys[id] = {builder.Attribute(attributeName), fallback.child_value(), static_cast<bool>(fallback)};
    }
    for (const pugi::xml_node node : graph.children("node")) {
        const pugi::xml_attribute id = node.attribute("id");
        if (!id) throw InputError("A <node> without an id", name, lineOf(node));
        if (const pugi::xml_node nested = node.child("graph"))
            throw InputError("The node '" + std::string(id.as_string()) +
                                 "' holds a nested <graph>: nested graphs are not read",
                             name, lineOf(nested));
        const std::size_t before = builder.NodeCount();
        std::int32_t v = 0;
        try {
            // Node has no line to give here, so its error is rethrown with the node's line.
            v = builder.Node(id.as_string(), 0);
        } catch (const InputError& error) {
            throw InputError(error.Message(), name, lineOf(node));
        }
        if (builder.NodeCount() == before)
            throw InputError("The node id '" + std::string(id.as_string()) + "' is given twice", name, lineOf(node));
        // Defaults are written first, so a <data> of the same key overrides them.
        for (const auto& [keyId, key] : keys)
            if (key.HasDefault) builder.Value(key.Attribute, v, key.Default);
        for (const pugi::xml_node data : node.children("data")) {
            // A <data> whose key is an edge or graph key, skipped above, is refused here.
            const auto key = keys.find(data.attribute("key").as_string());
            if (key == keys.end())
                throw InputError("The <data> key '" + std::string(data.attribute("key").as_string()) +
                                     "' is no node key",
                                 name, lineOf(data));
            std::string value = data.child_value();
            const auto first = value.find_first_not_of(" \t\r\n");
            const auto last = value.find_last_not_of(" \t\r\n");
            // White space around the value is trimmed, so " 1 " reads as 1; a value of white space
            // alone becomes empty.
            value = first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
            builder.Value(key->second.Attribute, v, value);
        }
    }
    bool directedEdge = false;
    // Every node was read first over the whole graph, so an edge may come before the <node> it
    // names in the file.
    for (const pugi::xml_node edge : graph.children("edge")) {
        // Any edge marked directed makes the network directed.
        directedEdge = directedEdge || edge.attribute("directed").as_bool(false);
        const std::string source = edge.attribute("source").as_string();
        const std::string target = edge.attribute("target").as_string();
        const std::int32_t a = builder.Find(source), b = builder.Find(target);
        if (a < 0 || b < 0)
            throw InputError("The edge names the node '" + (a < 0 ? source : target) + "', which no <node> declares",
                             name, lineOf(edge));
        builder.Tie(a, b);
    }
    if (builder.NodeCount() == 0) throw InputError("The graph has no node", name, LineAt(text, graph.offset_debug()));
    ImportedNetwork result = builder.Finish();
    // An absent edgedefault is taken as "directed".
    const bool directed =
        directedEdge || std::string(graph.attribute("edgedefault").as_string("directed")) == "directed";
    // The warning is given only when there are ties to read.
    if (directed && !result.Network.Ties.empty())
        result.Warnings.push_back(name + ": the graph is directed; its edges are read as undirected ties");
    result.Warnings.insert(result.Warnings.end(), warnings.begin(), warnings.end());
    return result;
}

ImportedNetwork ReadPajekText(const std::string& text, const std::string& name,
                              const std::vector<PajekPartition>& partitions, const StopCheck& stop) {
    NetworkBuilder builder(name, stop);
    const auto lines = SplitLines(text);
    std::int32_t count = 0;
    std::string section;
    bool directed = false;
    std::vector<std::string> names;  // the vertex names, by vertex
    bool named = false;              // a name other than the vertex's number
    std::int32_t matrixRow = 0;
    int matrixLine = 0;
    std::vector<std::pair<std::int32_t, std::int32_t>> matrixCells;  // nonzero (row, column), from 0
    std::vector<std::string> warnings;
    bool unread = false;  // in a section left out
    // Runs at each new section and at the end of the text: a matrix section must have given all
    // count rows.
    const auto endMatrix = [&] {
        if (section != "*matrix") return;
        if (matrixRow < count)
            throw InputError("The matrix gives " + std::to_string(matrixRow) + " of its " + std::to_string(count) +
                                 " rows",
                             name, matrixLine);
    };
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const int line = static_cast<int>(l) + 1;
        if (Comment(lines[l])) continue;
        const std::string keyword = Section(lines[l]);
        if (!keyword.empty()) {
            endMatrix();
            if (keyword == "*network") {
                // A title, before the vertices or between networks of a project file.
                section = keyword;
                unread = false;
                continue;
            }
            // Within a section left out, a *Vertices line is that section's own and is skipped,
            // not taken as a second count.
            if (keyword == "*vertices" && unread) continue;  // a partition's or vector's own count
            if (keyword == "*vertices") {
                if (count > 0) throw InputError("A second \"*Vertices\" line", name, line);
                count = PajekCount(lines[l], name, line);
                // Vertex numbers are the nodes: labels are only names.
                for (std::int32_t v = 1; v <= count; ++v) builder.Node(std::to_string(v), line);
                names.resize(static_cast<std::size_t>(count));
            } else if (count == 0) {
                // Any section but *network before *Vertices is refused.
                throw InputError("\"*Vertices\" must come first", name, line);
            } else if (keyword == "*matrix") {
                matrixRow = 0;
                matrixLine = line;
            } else if (keyword != "*edges" && keyword != "*arcs" && keyword != "*edgeslist" && keyword != "*arcslist") {
                // Partitions, vectors, permutations inside the file: the attributes come from the
                // .clu files beside it.
                warnings.push_back(name + ", line " + std::to_string(line) + ": the section \"" +
                                   std::string(Tokens(lines[l])[0]) + "\" is not read; its lines are left out");
            }
            section = keyword;
            // Any keyword other than the six read makes the lines after it unread until the next
            // section; they match no branch below.
            unread = keyword != "*vertices" && keyword != "*matrix" && keyword != "*edges" && keyword != "*arcs" &&
                     keyword != "*edgeslist" && keyword != "*arcslist";
            directed = directed || section == "*arcs" || section == "*arcslist";
            continue;
        }
        const auto tokens = Tokens(lines[l]);
        if (section == "*vertices") {
            const std::int32_t v = PajekVertex(tokens[0], count, name, line);
            if (tokens.size() >= 2) {
                names[static_cast<std::size_t>(v)] = std::string(Unquoted(tokens[1]));
                // A name that differs from the vertex number as written marks the network as
                // named.
                named = named || names[static_cast<std::size_t>(v)] != tokens[0];
            }
        } else if (section == "*edges" || section == "*arcs") {
            if (tokens.size() < 2) throw InputError("A tie line needs two vertices", name, line);
            const std::int32_t a = PajekVertex(tokens[0], count, name, line);
            builder.Tie(a, PajekVertex(tokens[1], count, name, line));
        } else if (section == "*edgeslist" || section == "*arcslist") {
            // An edges-list line gives one vertex, then all of its neighbours.
            const std::int32_t a = PajekVertex(tokens[0], count, name, line);
            for (std::size_t t = 1; t < tokens.size(); ++t) builder.Tie(a, PajekVertex(tokens[t], count, name, line));
        } else if (section == "*matrix") {
            // A row past count is refused at once; too few rows are caught by endMatrix.
            if (matrixRow == count) throw InputError("The matrix has more rows than the " + std::to_string(count) +
                                                         " vertices",
                                                     name, line);
            if (tokens.size() != static_cast<std::size_t>(count))
                throw InputError("A matrix row needs " + std::to_string(count) + " values, one a vertex; it holds " +
                                     std::to_string(tokens.size()),
                                 name, line);
            for (std::int32_t c = 0; c < count; ++c) {
                // Any nonzero value, whatever its sign or size, is a tie; weights are dropped.
                const auto value = ParseReal(tokens[static_cast<std::size_t>(c)]);
                if (!value) throw FileError::NotANumber(tokens[static_cast<std::size_t>(c)], name, line);
                if (*value == 0) continue;
                // A nonzero diagonal cell goes to Tie, which counts it as a self tie; both (r, c)
                // and (c, r) become ties when both are nonzero.
                builder.Tie(matrixRow, c);
                if (matrixRow != c) matrixCells.emplace_back(matrixRow, c);
            }
            ++matrixRow;
        } else if (section.empty() || section == "*network") {
            throw InputError("\"*Vertices\" must come first", name, line);
        }
    }
    endMatrix();
    // An asymmetric matrix is a directed network.
    if (!matrixCells.empty()) {
        // The matrix is symmetric exactly when its off-diagonal nonzero cells, swapped, are the
        // same set; e.g. a cell (0, 1) alone swaps to (1, 0), so that matrix counts as directed.
        auto mirrored = matrixCells;
        for (auto& [r, c] : mirrored) std::swap(r, c);
        std::sort(matrixCells.begin(), matrixCells.end());
        std::sort(mirrored.begin(), mirrored.end());
        directed = directed || matrixCells != mirrored;
    }
    if (count == 0) throw InputError("No \"*Vertices\" line", name);
    for (const PajekPartition& partition : partitions) {
        const std::int32_t attribute = builder.Attribute(partition.Name);
        const auto partLines = SplitLines(partition.Text);
        std::int32_t v = 0;
        bool started = false;
        for (std::size_t l = 0; l < partLines.size(); ++l) {
            const int line = static_cast<int>(l) + 1;
            if (Comment(partLines[l])) continue;
            if (!started) {
                // A partition's first line that is no comment must be *Vertices with the network's
                // own count.
                if (Section(partLines[l]) != "*vertices" || PajekCount(partLines[l], partition.FileName, line) != count)
                    throw InputError("The partition must begin with \"*Vertices " + std::to_string(count) + "\"",
                                     partition.FileName, line);
                started = true;
                continue;
            }
            if (v == count) throw InputError("More values than the network's vertices", partition.FileName, line);
            // Only the first token of a line is its value; values go to vertices in order from
            // index 0.
            builder.Value(attribute, v++, Tokens(partLines[l])[0]);
        }
        if (v < count)
            throw InputError("The partition gives " + std::to_string(v) + " of the " + std::to_string(count) + " values",
                             partition.FileName);
    }
    ImportedNetwork result = builder.Finish();
    if (named) {
        // In a named network, vertices without a name take their numbers as names.
        for (std::size_t v = 0; v < names.size(); ++v)
            if (names[v].empty()) names[v] = std::to_string(v + 1);
        result.Labels = std::move(names);
    }
    if (directed) result.Warnings.push_back(name + ": its arcs are read as undirected ties");
    result.Warnings.insert(result.Warnings.end(), warnings.begin(), warnings.end());
    return result;
}

}  // namespace vellamy
