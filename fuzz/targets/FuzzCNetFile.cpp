// The CNet file as the infection task loads it: read, checked, and indexed by period and by
// node. The first byte gives the node count.
#include "FuzzInput.h"
#include "infect/InfectionNet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vellamy;
    if (size == 0) return 0;
    fuzz::Expect([&] {
        InfectionNet net;
        net.NodeCount = 2 + data[0] % 64;
        TextReader reader = TextReader::FromText(fuzz::Text(data + 1, size - 1), "CNet1.txt");
        net.LoadNetFile(reader);
    });
    return 0;
}
