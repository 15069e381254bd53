// The readers of other tools' networks: the first byte picks the format; an edge list's node
// table (or table of labels), or a Pajek file's partition, follows its file after a NUL byte.
#include "FuzzInput.h"
#include "formats/NetworkImport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vellamy;
    if (size == 0) return 0;
    const auto parts = fuzz::SplitAtNul(fuzz::Text(data + 1, size - 1));
    const std::string& first = parts.first;
    const std::string& second = parts.second;
    fuzz::Expect([&] {
        switch (data[0] % 4) {
            case 0: ReadEdgeListText(first, "ties.edges"); break;
            case 1:
                ReadEdgeListText(first, "ties.edges", second, "ties-nodes.txt");
                // A table of labels is read on its own by the export.
                if (IsLabelTable(second)) ReadLabelTableText(second, "ties-nodes.txt", 1000);
                break;
            case 2: ReadGraphMLText(first, "net.graphml"); break;
            default: ReadPajekText(first, "net.net", {{"att1", second, "net-att1.clu"}}); break;
        }
    });
    return 0;
}
