/*
 * Reads the attribute file's node lines into one row per attribute, indexed by node, and refuses a
 * bad value or a short file with an InputError that names the file and line. ReadAttributeValues
 * first collects the values flat, node by node, and only then copies them into attributes[r][v].
 * ReadAttributeFile checks the header's count against the model's before handing over, and the
 * path overload only opens the reader.
 */
#include "net/AttributeFile.h"

#include "io/Errors.h"
#include "io/TextReader.h"

namespace vellamy {

void ReadAttributeValues(TextReader& reader, std::int32_t attributeCount, std::int32_t nodeCount,
                         std::vector<std::vector<std::uint8_t>>& attributes, std::vector<std::string>* warnings) {
    const std::size_t a = static_cast<std::size_t>(attributeCount);
    const std::size_t n = static_cast<std::size_t>(nodeCount);
    // With no attributes, the result is one all-zero row 0 of n + 1 entries, and no node line is
    // read or checked.
    if (attributeCount <= 0) {
        attributes.assign(1, std::vector<std::uint8_t>(n + 1, 0));
        return;
    }
    // Node by node, each line's values: the file's length bounds what is kept.
    std::vector<std::uint8_t> values;
    for (std::int32_t v = 1; v <= nodeCount; ++v) {
        // Reaching blanks before node v means the file stopped after v - 1 node lines: v = 4 on a
        // 10-node network reports 3.
        if (reader.OnlyBlanksRemain())
            throw InputError("The file holds " + std::to_string(v - 1) + " node lines; the network has " +
                                 std::to_string(nodeCount) + " nodes",
                             reader.DisplayName(), reader.Line());
        const int line = reader.Line();
        for (std::int32_t k = 1; k <= attributeCount; ++k) {
            // Checked before every read, so a value on the next line is never taken as this
            // node's, which would shift every node after it.
            if (reader.AtEndOfLine())
                throw InputError("The line of node " + std::to_string(v) + " holds " + std::to_string(k - 1) +
                                     " values; every node line holds the " + std::to_string(attributeCount) +
                                     " attribute values",
                                 reader.DisplayName(), line);
            const std::int32_t value = reader.ReadInteger();
            if (value != 0 && value != 1)
                throw InputError("Attribute value " + std::to_string(value) + " of node " + std::to_string(v) +
                                     " is not 0 or 1",
                                 reader.DisplayName(), line);
            values.push_back(static_cast<std::uint8_t>(value));
        }
        // Anything after the node's A values is dropped here.
        reader.SkipLine();
    }
    // Extra lines are counted only when warnings are wanted: 12 lines for 10 nodes reports 12
    // lines and the other 2.
    if (warnings && !reader.OnlyBlanksRemain()) {
        std::int64_t extra = 0;
        for (; !reader.OnlyBlanksRemain(); ++extra) reader.SkipLine();
        warnings->push_back(reader.DisplayName() + " holds " + std::to_string(nodeCount + extra) +
                            " node lines; the network has " + std::to_string(nodeCount) + " nodes: the first " +
                            std::to_string(nodeCount) + " were read, the other " + std::to_string(extra) +
                            " were not (is it the file of another model?)");
    }
    // values is node-major, with entry (v-1)*a + (r-1) for node v and attribute r, so for a = 3,
    // node 2's attribute 1 is values[3]. A refused file throws before this line and leaves
    // attributes as it was.
    attributes.assign(a + 1, std::vector<std::uint8_t>(n + 1, 0));
    for (std::size_t v = 1; v <= n; ++v)
        for (std::size_t r = 1; r <= a; ++r) attributes[r][v] = values[(v - 1) * a + (r - 1)];
}

void ReadAttributeFile(TextReader& reader, std::int32_t attributeCount, std::int32_t nodeCount,
                       std::vector<std::vector<std::uint8_t>>& attributes, std::vector<std::string>* warnings) {
    reader.SkipLabel(6);
    const std::int32_t header = reader.ReadInteger();
    if (header != attributeCount)
        throw InputError("The header gives " + std::to_string(header) + " attributes; the parameter file gives " +
                             std::to_string(attributeCount),
                         reader.DisplayName(), 1);
    reader.SkipLine();
    ReadAttributeValues(reader, attributeCount, nodeCount, attributes, warnings);
}

void ReadAttributeFile(const std::string& path, const std::string& displayName, std::int32_t attributeCount,
                       std::int32_t nodeCount, std::vector<std::vector<std::uint8_t>>& attributes,
                       std::vector<std::string>* warnings) {
    TextReader reader(path, displayName);
    ReadAttributeFile(reader, attributeCount, nodeCount, attributes, warnings);
}

}  // namespace vellamy
