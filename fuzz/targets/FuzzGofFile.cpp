// A goodness-of-fit file ("SGof.txt") as its plots read it.
#include "FuzzInput.h"
#include "gof/GofFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vellamy;
    fuzz::Expect([&] { ParseGofText(fuzz::Text(data, size), "SGof.txt"); });
    return 0;
}
