// The network file: with its header's node count (LogReg, count), and with the count given
// (the CNet task's start network); the first byte gives that count.
#include "FuzzInput.h"
#include "net/Adjacency.h"
#include "net/NetworkFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vellamy;
    if (size == 0) return 0;
    const std::string text = fuzz::Text(data + 1, size - 1);
    Adjacency ties;
    fuzz::Expect([&] {
        TextReader reader = TextReader::FromText(text, "SNet1.txt");
        ReadNetwork(reader, ties);
    });
    fuzz::Expect([&] {
        TextReader reader = TextReader::FromText(text, "SNet.txt");
        ReadNetworkFileTies(reader, 2 + data[0] % 64, ties);
    });
    return 0;
}
