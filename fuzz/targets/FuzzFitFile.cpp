// A maximum-likelihood fit file ("SFit.txt") as the goodness of fit reads it: the line of a
// network (the first byte chooses which), then the model its header names.
#include "FuzzInput.h"
#include "fit/FitFile.h"
#include "fit/McmleModel.h"
#include "fit/SelectedColumns.h"
#include "io/LineReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vellamy;
    if (size == 0) return 0;
    fuzz::Expect([&] {
        LineReader in = LineReader::FromText(fuzz::Text(data + 1, size - 1), "SFit.txt");
        std::vector<std::string> warnings;
        const FitFileLine fit = ReadFitFileLine(in, 1 + data[0] % 4, warnings);
        CheckChosenTerms(fit.Terms, 1, "att.txt");
        const McmleModel model(fit.Terms);
        if (model.Names().size() != fit.Estimates.size()) __builtin_trap();
    });
    return 0;
}
