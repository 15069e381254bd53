/*
 * Reads the model's term lines of a parameter file: one line of values per structural term, in the
 * order of kStructuralTerms, then three lines for each attribute, in the order dyad, two-star,
 * triangle. Before each line is read, CheckLabel compares its label with the kind of line due, so
 * a shipped label out of place stops the read. ReadTermList stores a list of any length by size
 * and flags each size given. Each attribute line must hold as many values as its record has slots
 * past index 0.
 */
#include "stats/ReadModelTerms.h"

#include <string>

#include "io/Errors.h"
#include "io/TextReader.h"
#include "stats/ParamLabels.h"
#include "stats/StructuralTerms.h"

namespace vellamy {

std::int32_t ReadTermList(TextReader& reader, int labelWidth, std::int32_t firstSize, std::vector<double>& params,
                          std::vector<std::uint8_t>& on) {
    reader.SkipLabel(labelWidth);
    // Index 0 stays a zero slot, and sizes below firstSize are zero-filled as the list grows. With
    // firstSize 2, "Stars: 0.1 -0.2" gives params {0, 0, 0.1, -0.2}, sets on[2] and on[3] and
    // returns 3; an empty list returns 0 and sets no flag.
    params.assign(1, 0.0);
    std::int32_t maxSize = 0;
    const int line = reader.Line();
    for (std::int32_t k = firstSize; !reader.AtEndOfLine(); ++k) {
        // on holds one slot per size up to the node count, so a list running past it is refused,
        // and the error names the list's own line.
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
    // Each attribute needs three lines of at least a label each, so a count whose lines cannot fit
    // in the characters left is refused before any is read. The product is taken in 64 bits, so a
    // huge count cannot overflow it.
    const std::uint64_t least = static_cast<std::uint64_t>(attributeCount) * 3 * kParamLabelWidth;
    if (attributeCount > 0 && least > reader.Remaining())
        throw InputError("The attribute count " + std::to_string(attributeCount) + " needs " +
                             std::to_string(3 * static_cast<std::int64_t>(attributeCount)) +
                             " lines of attribute parameters; the file ends before them",
                         reader.DisplayName(), line);
}

void ReadModelTermLines(TextReader& reader, ModelTerms& model) {
    for (const StructuralTerm& term : kStructuralTerms) {
        CheckLabel(reader, kParamLabelWidth,
                   {term.Family == StructuralFamily::Star   ? ParamLine::Star
                    : term.Family == StructuralFamily::Path ? ParamLine::Path
                                                            : ParamLine::Poly});
        // Pointers to members pick, for each structural term, where in model its largest size, its
        // parameters and its flags go.
        model.*term.Max = ReadTermList(reader, kParamLabelWidth, term.FirstSize, model.*term.Params, model.*term.On);
    }

    auto readRecord = [&reader](auto& record, ParamLine kind) {
        CheckLabel(reader, kParamLabelWidth, {kind});
        // Taken before the label is skipped, so an error names the record's own line rather than a
        // later one.
        const int line = reader.Line();
        reader.SkipLabel(kParamLabelWidth);
        for (std::size_t p = 1; p < record.size(); ++p) {
            // A value missing on its line would be taken from the next one, which the error
            // would then name: say which line runs short. Past the end of the file the number
            // is missing as any other is.
            if (!reader.AtEnd() && reader.AtEndOfLine())
                throw InputError("The " + std::string(ParamLineName(kind)) + " line needs " +
                                     std::to_string(record.size() - 1) + " values; it holds " + std::to_string(p - 1),
                                 reader.DisplayName(), line);
            // Slot 0 of each record is left untouched; values fill slots 1 onward.
            record[p] = reader.ReadFiniteReal();
        }
        reader.SkipLine();
    };
    for (std::int32_t a = 1; a <= model.AttributeCount; ++a) {
        readRecord(model.AttrDyadParams[a], ParamLine::AttrDyad);
        readRecord(model.AttrTwoStarParams[a], ParamLine::AttrTwoStar);
        readRecord(model.AttrTriangleParams[a], ParamLine::AttrTriangle);
    }
}

}  // namespace vellamy
