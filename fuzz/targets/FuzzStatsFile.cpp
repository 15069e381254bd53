// A statistics file ("SStats.evn") as the diagnostics and the plots read it.
#include "FuzzInput.h"
#include "results/StatsSeries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vellamy;
    fuzz::Expect([&] { ParseStatsLines(fuzz::Text(data, size), "SStats.evn", 1); });
    return 0;
}
