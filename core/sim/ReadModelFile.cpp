// A model given as "term coefficient" lines (simulate --model): the terms of the parameter
// files and the terms by ergm's names, replacing the parameter file's model; the run's other
// settings stay the parameter file's.
#include <algorithm>
#include <cmath>

#include "io/Errors.h"
#include "io/LineReader.h"
#include "io/NumberFormat.h"
#include "sim/TSSimNet.h"

namespace vellamy {
namespace {

// The test relies on the enumeration's order: the attribute family and every kind from Nodematch
// on take an attribute row.
bool TakesAttributeRow(const TermId& term) {
    return term.Family == TermId::Kind::Attribute || term.Family >= TermId::Kind::Nodematch;
}

// Splits only on spaces and tabs. The views point into `line`, so they are valid only while that
// string is unchanged.
std::vector<std::string_view> ModelLineWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (true) {
        at = line.find_first_not_of(" \t", at);
        if (at == std::string_view::npos) break;
        const std::size_t end = std::min(line.find_first_of(" \t", at), line.size());
        words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

}  // namespace

// The new model is sized to this run's node and attribute counts and replaces Model only after
// every line has passed. NamedTerms is cleared at the start and filled as lines are read.
void TSSimNet::ReadModelFile() {
    LineReader reader(ModelFilePath, ModelFileName);
    ModelTerms model;
    model.SizeFor(NodeCount, Model.AttributeCount);
    NamedTerms.clear();
    std::vector<TermId> seen;
    std::string line;
    while (reader.Next(line)) {
        const int number = static_cast<int>(reader.Line());
        // Text from '#' to the end of the line is a comment, so blank and comment-only lines are
        // skipped.
        const std::vector<std::string_view> words = ModelLineWords(std::string_view(line).substr(0, line.find('#')));
        if (words.empty()) continue;
        if (words.size() != 2)
            throw InputError("A model line holds a term and its coefficient, as \"gwesp:0.25 0.8\"", ModelFileName,
                             number);
        const std::string name(words[0]);
        const auto term = ParseTermName(name);
        if (!term)
            throw InputError("'" + name + "' is no term, or its argument is out of range (gwesp:a, gwdsp:a, "
                             "gwdegree:a with a decay above 0; altkstar:l with l from 1; degree:k, esp:k, dsp:k "
                             "with k from 0)",
                             ModelFileName, number);
        const auto coefficient = ParseReal(words[1]);
        if (!coefficient || !std::isfinite(*coefficient))
            throw InputError("The coefficient of " + name + " is no finite number: '" + std::string(words[1]) + "'",
                             ModelFileName, number);
        // Duplicates are detected by comparing parsed TermIds, not the words of the file.
        if (std::find(seen.begin(), seen.end(), *term) != seen.end())
            throw InputError("The term " + name + " is given twice", ModelFileName, number);
        seen.push_back(*term);
        // The row is checked against the run's current attribute count, as read from the parameter
        // file, and must lie in 1..count.
        if (TakesAttributeRow(*term) && (term->Row < 1 || term->Row > Model.AttributeCount))
            throw InputError("The term " + name + " needs attribute row " + std::to_string(term->Row) +
                                 "; the run has " + std::to_string(Model.AttributeCount) + " (line 5 of " +
                                 ParamFileName + ")",
                             ModelFileName, number);
        // Terms the sampler can weigh are switched on in the model with their coefficient; all
        // others are kept by name for the network-term path.
        if (SamplerWeighs(*term))
            SwitchOnTerm(model, *term, *coefficient);
        else
            NamedTerms.push_back({*term, *coefficient});
    }
    Model = std::move(model);
}

std::vector<TermId> TSSimNet::TracedTerms() const {
    std::vector<TermId> terms = TermTracker::TracedTerms(Model, Toggle());
    for (const auto& [term, coefficient] : NamedTerms)
        if (coefficient != 0) terms.push_back(term);
    return terms;
}

}  // namespace vellamy
