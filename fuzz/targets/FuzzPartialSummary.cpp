// A partial summary ("pwmeta.A-B.txt") as gather reads it.
#include "FuzzInput.h"
#include "infect/PartialSummary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vellamy;
    fuzz::MemoryFile file(fuzz::Text(data, size));
    fuzz::Expect([&] { ReadPartialSummary(file.Path(), "pwmeta.1-2.txt"); });
    return 0;
}
