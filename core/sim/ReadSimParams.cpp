// The simulation parameter file:
//   lines 1-5 (6-character labels): N, burn-in steps, steps between samples, samples, A
//   line 6 (11): edge parameter; in double-toggle mode an integer (the start network's ties)
//   lines 7-9 (11): star, path and poly parameters, a list each to the end of the line
//   then per attribute three lines (11): 2 dyad, 5 two-star and 3 triangle parameters.
#include "io/Errors.h"
#include "io/TextReader.h"
#include "net/AttributeFile.h"
#include "net/TStaticSocioNet.h"
#include "sim/TSSimNet.h"
#include "stats/ReadModelTerms.h"

namespace vellamy {
namespace {

constexpr int kCountLabel = 6;

}  // namespace

void TSSimNet::ReadSimParams() {
    TextReader reader(ParamFilePath, ParamFileName);
    ReadSimParams(reader, nullptr);
}

void TSSimNet::ReadSimParams(TextReader& reader, TextReader* attributeFile) {
    auto readCount = [&reader]() {
        reader.SkipLabel(kCountLabel);
        std::int32_t value = reader.ReadInteger();
        reader.SkipLine();
        return value;
    };
    NodeCount = readCount();
    if (NodeCount < 2 || NodeCount > kMaxNodeCount)
        throw InputError("The node count " + std::to_string(NodeCount) + " must lie in 2.." +
                             std::to_string(kMaxNodeCount),
                         ParamFileName, 1);
    BurnInSteps = readCount();
    if (BurnInSteps < 0)
        throw InputError("The burn-in steps " + std::to_string(BurnInSteps) + " must not be negative", ParamFileName, 2);
    SampleSteps = readCount();
    if (SampleSteps < 0)
        throw InputError("The steps between samples " + std::to_string(SampleSteps) + " must not be negative",
                         ParamFileName, 3);
    SampleCount = readCount();
    if (SampleCount < 0)
        throw InputError("The sample count " + std::to_string(SampleCount) + " must not be negative", ParamFileName,
                         4);
    const std::int32_t attributeCount = readCount();
    if (attributeCount < 0)
        throw InputError("The attribute count " + std::to_string(attributeCount) + " must not be negative",
                         ParamFileName, 5);
    CheckAttributeLinesFit(reader, attributeCount, 5);
    Model = TModelTerms{};
    Model.SizeFor(NodeCount, attributeCount);

    reader.SkipLabel(kParamLabelWidth);
    if (DoubleToggle)
        StartTieCount = reader.ReadInteger();
    else
        Model.EdgeParam = reader.ReadReal();
    reader.SkipLine();
    ReadModelTermLines(reader, Model);

    // Sized by the attribute file only once it has shown that it holds every value.
    Attributes.assign(1, std::vector<std::uint8_t>(static_cast<std::size_t>(NodeCount) + 1, 0));
    if (attributeCount > 0) {
        if (attributeFile)
            ReadAttributeFile(*attributeFile, attributeCount, NodeCount, Attributes);
        else
            ReadAttributeFile(AttFilePath, AttFileName, attributeCount, NodeCount, Attributes);
    }
}

}  // namespace vellamy
