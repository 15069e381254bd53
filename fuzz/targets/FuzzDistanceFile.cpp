// A distance file ("PWDist" + k + ".txt") as the batch plots read it.
#include "FuzzInput.h"
#include "results/BatchSeries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vellamy;
    fuzz::MemoryFile file(fuzz::Text(data, size));
    const std::string paths[] = {file.Path()}, names[] = {"PWDist1.txt"};
    fuzz::Expect([&] { ReadDistanceFiles(paths, names); });
    return 0;
}
