// A LogReg file as the fit reads it, row by row. The first byte gives the stop sizes (star,
// path and poly 0..3, a nested star 0 or 2) and the attribute rows (0..1).
#include "FuzzInput.h"
#include "fit/DesignRows.h"
#include "progress/Progress.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vellamy;
    if (size == 0) return 0;
    fuzz::MemoryFile file(fuzz::Text(data + 1, size - 1));
    fuzz::Expect([&] {
        LogRegStops stops;
        stops.Star = data[0] & 3, stops.Path = (data[0] >> 2) & 3, stops.Poly = (data[0] >> 4) & 3;
        stops.NestedStar = (data[0] & 0x40) ? 2 : 0;
        LogRegFileRows rows(file.Path(), "SLogReg1.txt", stops, (data[0] >> 7) & 1);
        Progress progress;
        LogRegNodeCount(file.Path(), "SLogReg1.txt");
        rows.ForEachRow([](const double*, bool) {}, progress, false);
    });
    return 0;
}
