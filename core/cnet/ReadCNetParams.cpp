// The CNet parameter file:
//   lines 1-5 (6-character labels): N, runs of the batch, A, end time, event rate
//   line 6 (11): edge parameter
//   lines 7-9 (11): star, path and poly parameters, a list each to the end of the line
//   then per attribute three lines (11): 2 dyad, 5 two-star and 3 triangle parameters.
#include <cmath>
#include <string>

#include "cnet/CNetRun.h"
#include "io/Errors.h"
#include "io/NumberFormat.h"
#include "io/TextReader.h"
#include "net/AttributeFile.h"
#include "stats/ParamLabels.h"
#include "stats/ReadModelTerms.h"

namespace vellamy {
namespace {

constexpr int kCountLabel = 6;

}  // namespace

void CNetRun::ReadCNetParams() {
    TextReader reader(ParamFilePath, ParamFileName);
    ReadCNetParamFile(reader, nullptr);
}

void CNetRun::ReadCNetParamFile(TextReader& reader, TextReader* attributeFile) {
    auto skipLabel = [&reader](ParamLine kind) {
        CheckLabel(reader, kCountLabel, {kind});
        reader.SkipLabel(kCountLabel);
    };
    auto refuse = [this](const std::string& message, int line) { throw InputError(message, ParamFileName, line); };

    skipLabel(ParamLine::NodeCount);
    const std::int32_t nodeCount = reader.ReadInteger();
    reader.SkipLine();
    if (nodeCount < 2 || nodeCount > kMaxNodeCount)
        refuse("The node count " + std::to_string(nodeCount) + " must lie in 2.." + std::to_string(kMaxNodeCount), 1);

    skipLabel(ParamLine::NetCount);
    const std::int32_t netCount = reader.ReadInteger();
    reader.SkipLine();

    skipLabel(ParamLine::AttributeCount);
    const std::int32_t attributeCount = reader.ReadInteger();
    reader.SkipLine();
    if (attributeCount < 0)
        refuse("The attribute count " + std::to_string(attributeCount) + " must not be negative", 3);
    CheckAttributeLinesFit(reader, attributeCount, 3);

    skipLabel(ParamLine::EndTime);
    const std::int32_t endTime = reader.ReadInteger();
    reader.SkipLine();
    if (endTime < 0) refuse("The end time " + std::to_string(endTime) + " must not be negative", 4);

    skipLabel(ParamLine::EventRate);
    const double eventRate = reader.ReadReal();
    reader.SkipLine();
    // An infinite rate makes every wait 0: the clock would never move.
    if (!(eventRate >= 0) || std::isinf(eventRate))
        refuse("The event rate " + FormatGeneral4(eventRate) + " must be a finite number not below 0", 5);
    if (eventRate * endTime > kMaxExpectedArrivals)
        refuse("The event rate times the end time, " + FormatGeneral4(eventRate * endTime) +
                   " expected arrivals, must not pass " + FormatGeneral4(kMaxExpectedArrivals),
               5);

    ModelTerms model;
    model.SizeFor(nodeCount, attributeCount);
    CheckLabel(reader, kParamLabelWidth, {ParamLine::Edge, ParamLine::StartTies});
    reader.SkipLabel(kParamLabelWidth);
    model.EdgeParam = reader.ReadReal();
    reader.SkipLine();
    ReadModelTermLines(reader, model);

    // Sized by the attribute file only once it has shown that it holds every value.
    std::vector<std::vector<std::uint8_t>> attributes;
    if (attributeCount > 0) {
        if (attributeFile) {
            ReadAttributeFile(*attributeFile, attributeCount, nodeCount, attributes, &Warnings);
        } else {
            if (AttFileName.empty())
                refuse("The model has " + std::to_string(attributeCount) +
                           " attributes but no attribute file is named",
                       3);
            ReadAttributeFile(AttFilePath, AttFileName, attributeCount, nodeCount, attributes, &Warnings);
        }
    } else {
        attributes.assign(1, std::vector<std::uint8_t>(static_cast<std::size_t>(nodeCount) + 1, 0));
    }

    Net.SizeFor(nodeCount, attributeCount);
    Net.Attributes = std::move(attributes);
    Sampler = MetropolisSampler(std::move(model));
    NetCount = netCount;
    EndTime = endTime;
    EventRate = eventRate;
}

}  // namespace vellamy
