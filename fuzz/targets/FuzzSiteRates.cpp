// "gammamu.txt" alone, as the infection task reads it.
#include "FuzzInput.h"
#include "infect/InfectionNet.h"

// Feeds the fuzz bytes, as text named "gammamu.txt", to a new InfectionNet's ReadSiteRates, then
// runs CheckExpectedMutations, both inside fuzz::Expect.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vellamy;
    fuzz::Expect([&] {
        InfectionNet net;
        TextReader reader = TextReader::FromText(fuzz::Text(data, size), "gammamu.txt");
        net.ReadSiteRates(reader);
        net.CheckExpectedMutations();
    });
    return 0;
}
