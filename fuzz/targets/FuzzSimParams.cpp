// The simulation parameter file, then (after a NUL byte) its attribute file; in both toggle modes.
#include "FuzzInput.h"
#include "sim/TSSimNet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vellamy;
    const auto parts = fuzz::SplitAtNul(fuzz::Text(data, size));
    const std::string& params = parts.first;
    const std::string& attributes = parts.second;
    for (bool doubleToggle : {false, true}) {
        fuzz::Expect([&] {
            TSSimNet run;
            run.DoubleToggle = doubleToggle;
            run.ParamFileName = "SParams.evn";
            TextReader paramReader = TextReader::FromText(params, "SParams.evn");
            TextReader attributeReader = TextReader::FromText(attributes, "iduy2-attnull.txt");
            run.ReadSimParams(paramReader, &attributeReader);
        });
    }
    return 0;
}
