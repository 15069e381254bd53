// The simulation parameter file:
//   lines 1-5 (6-character labels): N, burn-in steps, steps between samples, samples, A
//   line 6 (11): edge parameter; in double-toggle mode an integer (the start network's ties)
//   lines 7-9 (11): star, path and poly parameters, a list each to the end of the line
//   then per attribute three lines (11): 2 dyad, 5 two-star and 3 triangle parameters.
#include <cmath>
#include <cstdio>
#include <limits>

#include "io/Errors.h"
#include "io/TextReader.h"
#include "net/AttributeFile.h"
#include "net/TStaticSocioNet.h"
#include "sim/TSSimNet.h"
#include "stats/ParamLabels.h"
#include "stats/ReadModelTerms.h"

namespace vellamy {
namespace {

constexpr int kCountLabel = 6;

// Line 6 of a double-toggle run. A real number there is most likely the edge parameter of a
// single-toggle file: say what the line must hold rather than that the number is malformed.
std::int32_t ReadStartTieCount(TextReader& reader, std::int32_t nodeCount, const std::string& fileName) {
    const double value = reader.ReadReal();
    if (value == std::floor(value) && std::fabs(value) <= std::numeric_limits<std::int32_t>::max())
        return static_cast<std::int32_t>(value);
    const std::int64_t dyads = static_cast<std::int64_t>(nodeCount) * (nodeCount - 1) / 2;
    char written[32];
    std::snprintf(written, sizeof written, "%.15g", value);
    throw InputError("In double-toggle mode line 6 must hold the number of ties of the start network, 1.." +
                         std::to_string(dyads - 1) + "; it holds " + written,
                     fileName, 6);
}

}  // namespace

void TSSimNet::ReadSimParams() {
    TextReader reader(ParamFilePath, ParamFileName);
    ReadSimParams(reader, nullptr);
}

void TSSimNet::ReadSimParams(TextReader& reader, TextReader* attributeFile) {
    auto readCount = [&reader](ParamLine kind) {
        CheckLabel(reader, kCountLabel, {kind});
        reader.SkipLabel(kCountLabel);
        std::int32_t value = reader.ReadInteger();
        reader.SkipLine();
        return value;
    };
    NodeCount = readCount(ParamLine::NodeCount);
    if (NodeCount < 2 || NodeCount > kMaxNodeCount)
        throw InputError("The node count " + std::to_string(NodeCount) + " must lie in 2.." +
                             std::to_string(kMaxNodeCount),
                         ParamFileName, 1);
    BurnInSteps = readCount(ParamLine::BurnIn);
    if (BurnInSteps < 0)
        throw InputError("The burn-in steps " + std::to_string(BurnInSteps) + " must not be negative", ParamFileName, 2);
    SampleSteps = readCount(ParamLine::SampleSteps);
    if (SampleSteps < 0)
        throw InputError("The steps between samples " + std::to_string(SampleSteps) + " must not be negative",
                         ParamFileName, 3);
    SampleCount = readCount(ParamLine::SampleCount);
    if (SampleCount < 0)
        throw InputError("The sample count " + std::to_string(SampleCount) + " must not be negative", ParamFileName,
                         4);
    const std::int32_t attributeCount = readCount(ParamLine::AttributeCount);
    if (attributeCount < 0)
        throw InputError("The attribute count " + std::to_string(attributeCount) + " must not be negative",
                         ParamFileName, 5);
    CheckAttributeLinesFit(reader, attributeCount, 5);
    Model = ModelTerms{};
    Model.SizeFor(NodeCount, attributeCount);

    // Either label is a line 6: a single-toggle file run with double toggles is refused by its value.
    CheckLabel(reader, kParamLabelWidth, {DoubleToggle ? ParamLine::StartTies : ParamLine::Edge,
                                          DoubleToggle ? ParamLine::Edge : ParamLine::StartTies});
    reader.SkipLabel(kParamLabelWidth);
    if (DoubleToggle)
        StartTieCount = ReadStartTieCount(reader, NodeCount, ParamFileName);
    else
        Model.EdgeParam = reader.ReadFiniteReal();
    reader.SkipLine();
    ReadModelTermLines(reader, Model);

    // Sized by the attribute file only once it has shown that it holds every value.
    Attributes.assign(1, std::vector<std::uint8_t>(static_cast<std::size_t>(NodeCount) + 1, 0));
    if (attributeCount > 0) {
        if (attributeFile)
            ReadAttributeFile(*attributeFile, attributeCount, NodeCount, Attributes, &Warnings);
        else if (AttFileName.empty())
            throw InputError("The model has " + std::to_string(attributeCount) +
                                 " attributes but no attribute file is named",
                             ParamFileName, 5);
        else
            ReadAttributeFile(AttFilePath, AttFileName, attributeCount, NodeCount, Attributes, &Warnings);
    }
    if (!ModelFileName.empty()) ReadModelFile();
}

}  // namespace vellamy
