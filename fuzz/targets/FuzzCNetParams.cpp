// The CNet parameter file, then (after a NUL byte) its attribute file.
#include "FuzzInput.h"
#include "cnet/CNetRun.h"

// Splits the fuzzer's bytes at the first NUL and passes the two parts to
// CNetRun::ReadCNetParamFile as a CNet parameter file and its attribute file. Only a VellamyError
// is caught, so any other failure escapes as a finding.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vellamy;
    const auto parts = fuzz::SplitAtNul(fuzz::Text(data, size));
    const std::string& params = parts.first;
    const std::string& attributes = parts.second;
    fuzz::Expect([&] {
        CNetRun run;
        run.AttFileName = "att.txt";
        TextReader paramReader = TextReader::FromText(params, "CParams.evn");
        TextReader attributeReader = TextReader::FromText(attributes, "att.txt");
        run.ReadCNetParamFile(paramReader, &attributeReader);
    });
    return 0;
}
