#include "net/AttributeFile.h"

#include "io/Errors.h"
#include "io/TextReader.h"

namespace vellamy {

void ReadAttributeValues(TextReader& reader, std::int32_t attributeCount, std::int32_t nodeCount,
                         std::vector<std::vector<std::uint8_t>>& attributes) {
    for (std::int32_t v = 1; v <= nodeCount; ++v) {
        for (std::int32_t a = 1; a <= attributeCount; ++a) {
            std::int32_t value = reader.ReadInteger();
            if (value != 0 && value != 1)
                throw InputError("Attribute value " + std::to_string(value) + " of node " + std::to_string(v) +
                                     " is not 0 or 1",
                                 reader.DisplayName(), reader.Line());
            attributes[a][v] = static_cast<std::uint8_t>(value);
        }
        reader.SkipLine();
    }
}

void ReadAttributeFile(const std::string& path, const std::string& displayName, std::int32_t attributeCount,
                       std::int32_t nodeCount, std::vector<std::vector<std::uint8_t>>& attributes) {
    TextReader reader(path, displayName);
    reader.SkipLine();
    ReadAttributeValues(reader, attributeCount, nodeCount, attributes);
}

}  // namespace vellamy
