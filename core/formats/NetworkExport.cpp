/*
 * Builds an ExportNetwork from a network file, or from a CNet file at one time, adds attributes
 * from an attribute file, and writes it as GraphML, Pajek, an edge list or a node table. The
 * readers fill NodeCount and Ties; ReadExportAttributes must come after them, since its size check
 * and its row lengths use NodeCount. Every writer walks nodes 1..NodeCount, Ties as stored, and
 * attributes 1..AttributeCount, indexing Attributes[a][v] with row 0 and entry 0 unused.
 */
#include "formats/NetworkExport.h"

#include <algorithm>
#include <cmath>

#include "io/Errors.h"
#include "io/NumberFormat.h"
#include "io/TextReader.h"
#include "io/TextWriter.h"
#include "net/AttributeFile.h"
#include "net/NetworkFile.h"

namespace vellamy {
namespace {

constexpr int kLabelWidth = 6;
constexpr std::int32_t kMaxExportAttributes = 1000;
constexpr std::int64_t kMaxAttributeValues = 100'000'000;  // A x N, a byte each

}  // namespace

ExportNetwork ReadExportNetwork(const std::string& path, const std::string& displayName) {
    Adjacency ties;
    ExportNetwork network;
    network.NodeCount = ReadNetworkFile(path, displayName, ties);
    // Reserves the tie count up front, so the ties are appended in ForEachTie's order without
    // regrowth.
    network.Ties.reserve(static_cast<std::size_t>(ties.TieCount()));
    ties.ForEachTie([&](NodeId i, NodeId j) { network.Ties.emplace_back(i, j); });
    return network;
}

ExportNetwork CNetNetworkAt(const CNetContents& contents, double time, NodeId nodeCount, const std::string& displayName) {
    const auto& times = contents.PeriodTimes;
    const std::int32_t T = contents.PeriodCount;
    // T periods need T + 1 boundary times; any other shape is refused before the times are
    // indexed.
    if (T < 1 || times.size() != static_cast<std::size_t>(T) + 1)
        throw InputError("The network has no period to take a time from", displayName);
    // NaN fails isfinite first; a time equal to either end is accepted.
    if (!std::isfinite(time) || time < times.front() || time > times.back())
        throw InputError("The time " + FormatGeneral4(time) + " lies outside the network's periods, " +
                             FormatGeneral4(times.front()) + " to " + FormatGeneral4(times.back()),
                         displayName);
    // Period p runs from times[p - 1] up to times[p]; the end time is in the last one.
    auto p = static_cast<std::size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
    // upper_bound gives the index of the first boundary above time; e.g. times {0, 5, 10}: time 0
    // gives 1 (period 1, 0 to 5), time 5 gives 2, time 10 gives 3, clamped to T = 2 so that the
    // end time falls in the last period.
    p = std::min(p, static_cast<std::size_t>(T));
    ExportNetwork network;
    NodeId largest = 0;
    for (const TieRecord& tie : contents.Records) {
        largest = std::max(largest, tie.J);
        // A tie counts only when it is present over the whole period, starting at or before its
        // first boundary and ending at or after its last.
        if (tie.TieStart <= times[p - 1] && tie.TieEnd >= times[p]) network.Ties.emplace_back(tie.I, tie.J);
    }
    // With nodeCount 0 the count is the largest J seen, at least 1, so a file without records
    // still gives one node; a count that is given is checked against the records below.
    network.NodeCount = nodeCount > 0 ? nodeCount : std::max<NodeId>(largest, 1);
    if (largest > network.NodeCount)
        throw InputError("A tie names node " + std::to_string(largest) + ", past the node count " +
                             std::to_string(network.NodeCount),
                         displayName);
    return network;
}

void ReadExportAttributes(const std::string& path, const std::string& displayName, ExportNetwork& network) {
    TextReader reader(path, displayName);
    reader.SkipLabel(kLabelWidth);
    const int line = reader.Line();
    const std::int32_t count = reader.ReadInteger();
    reader.SkipLine();
    // The product is taken in 64 bits, so count × NodeCount cannot overflow before the comparison;
    // the message gives the smaller of the two limits, e.g. 1,000,000 nodes allow 100 attributes.
    if (count < 0 || count > kMaxExportAttributes ||
        static_cast<std::int64_t>(count) * network.NodeCount > kMaxAttributeValues)
        throw InputError("The attribute count " + std::to_string(count) + " must lie in 0.." +
                             std::to_string(std::min<std::int64_t>(kMaxExportAttributes,
                                                                   kMaxAttributeValues / network.NodeCount)),
                         displayName, line);
    // count + 1 rows of NodeCount + 1 zero bytes, so both indices run from 1 as the writers read
    // them.
    network.Attributes.assign(static_cast<std::size_t>(count) + 1,
                              std::vector<std::uint8_t>(static_cast<std::size_t>(network.NodeCount) + 1, 0));
    ReadAttributeValues(reader, count, network.NodeCount, network.Attributes);
}

void WriteGraphML(TextWriter& file, const ExportNetwork& network) {
    file.Text("<?xml version=\"1.0\" encoding=\"UTF-8\"?>").EndLine();
    file.Text("<graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\" "
              "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
              "xsi:schemaLocation=\"http://graphml.graphdrawing.org/xmlns "
              "http://graphml.graphdrawing.org/xmlns/1.0/graphml.xsd\">")
        .EndLine();
    const std::int32_t A = network.AttributeCount();
    // One int key per attribute, with the same "att" + a as both its id and its name.
    for (std::int32_t a = 1; a <= A; ++a)
        file.Text("  <key id=\"att").Integer(a).Text("\" for=\"node\" attr.name=\"att").Integer(a)
            .Text("\" attr.type=\"int\"/>")
            .EndLine();
    file.Text("  <graph id=\"G\" edgedefault=\"undirected\">").EndLine();
    for (NodeId v = 1; v <= network.NodeCount; ++v) {
        file.Text("    <node id=\"").Integer(v).Text("\"");
        // With no attributes each node is written as a self-closing element.
        if (A == 0) {
            file.Text("/>").EndLine();
            continue;
        }
        file.Text(">");
        for (std::int32_t a = 1; a <= A; ++a)
            file.Text("<data key=\"att").Integer(a).Text("\">").Integer(network.Attributes[a][v]).Text("</data>");
        file.Text("</node>").EndLine();
    }
    for (const auto& [i, j] : network.Ties)
        file.Text("    <edge source=\"").Integer(i).Text("\" target=\"").Integer(j).Text("\"/>").EndLine();
    file.Text("  </graph>").EndLine();
    file.Text("</graphml>").EndLine();
}

void WritePajekNetwork(TextWriter& file, const ExportNetwork& network) {
    file.Text("*Vertices ").Integer(network.NodeCount).EndLine();
    // Each vertex is labelled with its own number, quoted.
    for (NodeId v = 1; v <= network.NodeCount; ++v) file.Integer(v).Text(" \"").Integer(v).Text("\"").EndLine();
    file.Text("*Edges").EndLine();
    for (const auto& [i, j] : network.Ties) file.Integer(i).Text(" ").Integer(j).EndLine();
}

void WritePajekPartition(TextWriter& file, const ExportNetwork& network, std::int32_t attribute) {
    // Only attributes 1..AttributeCount are read; the check runs before anything is written.
    VELLAMY_CHECK(attribute >= 1 && attribute <= network.AttributeCount(), "a partition of an attribute read");
    file.Text("*Vertices ").Integer(network.NodeCount).EndLine();
    for (NodeId v = 1; v <= network.NodeCount; ++v) file.Integer(network.Attributes[attribute][v]).EndLine();
}

namespace {

// A label as the edge-list reader takes it back: quoted when it holds a separator or would
// read as a comment.
std::string EdgeListToken(const ExportNetwork& network, NodeId v) {
    // With no labels a node's token is its number.
    if (network.Labels.empty()) return std::to_string(v);
    const std::string& label = network.Labels[static_cast<std::size_t>(v) - 1];
    // A label is quoted when it is empty, when the reader would split it at a blank, tab or comma,
    // or when it would be skipped as a comment, e.g. "a b" or "#1".
    const bool quote = label.empty() || label.find_first_of(" \t,") != std::string::npos || label.front() == '#' ||
                       label.front() == '%';
    return quote ? "\"" + label + "\"" : label;
}

}  // namespace

void WriteEdgeList(TextWriter& file, const ExportNetwork& network) {
    for (const auto& [i, j] : network.Ties)
        file.Text(EdgeListToken(network, i)).Text(" ").Text(EdgeListToken(network, j)).EndLine();
}

void WriteNodeTable(TextWriter& file, const ExportNetwork& network) {
    const std::int32_t A = network.AttributeCount();
    // The header names column a "att" + a, the same names as the GraphML keys.
    file.Text("node");
    for (std::int32_t a = 1; a <= A; ++a) file.Text(" att").Integer(a);
    file.EndLine();
    for (NodeId v = 1; v <= network.NodeCount; ++v) {
        file.Text(EdgeListToken(network, v));
        for (std::int32_t a = 1; a <= A; ++a) file.Text(" ").Integer(network.Attributes[a][v]);
        file.EndLine();
    }
}

}  // namespace vellamy
