// The attribute file, as the LogReg task reads it (the count from its header) and as the
// parameter files' readers do (the count given); the first byte gives the node count.
#include <vector>

#include "FuzzInput.h"
#include "net/AttributeFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vellamy;
    if (size == 0) return 0;
    const std::int32_t nodeCount = 1 + data[0] % 64;
    const std::string text = fuzz::Text(data + 1, size - 1);
    std::vector<std::vector<std::uint8_t>> attributes;
    fuzz::Expect([&] {
        TextReader reader = TextReader::FromText(text, "att.txt");
        reader.SkipLabel(6);
        const std::int32_t count = reader.ReadInteger();
        reader.SkipLine();
        if (count >= 0) ReadAttributeValues(reader, count, nodeCount, attributes);
    });
    fuzz::Expect([&] {
        TextReader reader = TextReader::FromText(text, "att.txt");
        ReadAttributeFile(reader, 1 + data[0] / 64, nodeCount, attributes);
    });
    return 0;
}
