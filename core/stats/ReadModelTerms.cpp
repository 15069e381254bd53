#include "stats/ReadModelTerms.h"

#include <string>

#include "io/Errors.h"
#include "io/TextReader.h"
#include "stats/StructuralTerms.h"

namespace vellamy {

std::int32_t ReadTermList(TextReader& reader, int labelWidth, std::int32_t firstSize, std::vector<double>& params,
                          std::vector<std::uint8_t>& on) {
    reader.SkipLabel(labelWidth);
    params.assign(1, 0.0);
    std::int32_t maxSize = 0;
    const int line = reader.Line();
    for (std::int32_t k = firstSize; !reader.AtEndOfLine(); ++k) {
        if (k >= static_cast<std::int32_t>(on.size()))
            throw InputError("The term list has a size above the node count " + std::to_string(on.size() - 1),
                             reader.DisplayName(), line);
        params.resize(static_cast<std::size_t>(k) + 1, 0.0);
        params[k] = reader.ReadFiniteReal();
        maxSize = k;
        on[k] = 1;
    }
    reader.SkipLine();
    return maxSize;
}

void CheckAttributeLinesFit(const TextReader& reader, std::int32_t attributeCount, int line) {
    const std::uint64_t least = static_cast<std::uint64_t>(attributeCount) * 3 * kParamLabelWidth;
    if (attributeCount > 0 && least > reader.Remaining())
        throw InputError("The attribute count " + std::to_string(attributeCount) + " needs " +
                             std::to_string(3 * static_cast<std::int64_t>(attributeCount)) +
                             " lines of attribute parameters; the file ends before them",
                         reader.DisplayName(), line);
}

void ReadModelTermLines(TextReader& reader, ModelTerms& model) {
    for (const StructuralTerm& term : kStructuralTerms)
        model.*term.Max = ReadTermList(reader, kParamLabelWidth, term.FirstSize, model.*term.Params, model.*term.On);

    auto readRecord = [&reader](auto& record) {
        reader.SkipLabel(kParamLabelWidth);
        for (std::size_t p = 1; p < record.size(); ++p) record[p] = reader.ReadFiniteReal();
        reader.SkipLine();
    };
    for (std::int32_t a = 1; a <= model.AttributeCount; ++a) {
        readRecord(model.AttrDyadParams[a]);
        readRecord(model.AttrTwoStarParams[a]);
        readRecord(model.AttrTriangleParams[a]);
    }
}

}  // namespace vellamy
