/*
 * Reads one network file and reports either its statistics line or the values of a chosen term
 * list. RunTask reads the ties once, then with a term list hands them to CountTermList, which adds
 * attribute rows when an attribute file is named and writes one "name value" line per term;
 * without terms it checks the stop sizes and counts ties, stars, paths and polys into the
 * statistics line and its labelled form. Both paths set progress to 1 and the elapsed seconds
 * before returning.
 */
#include "tasks/CountStatsTask.h"

#include <chrono>

#include "io/Errors.h"
#include "io/WorkingFolder.h"
#include "fit/SelectedColumns.h"
#include "logreg/LogRegFile.h"
#include "net/AttributeFile.h"
#include "net/NetworkFile.h"
#include "net/TStaticSocioNet.h"
#include "stats/FullCount.h"
#include "stats/StatisticsLine.h"
#include "stats/TermList.h"
#include "progress/Progress.h"

namespace vellamy {
namespace {

// The ties arrive by value and are moved into the network, so the caller's copy is left empty.
void CountTermList(const CountStatsInputs& inputs, NodeId n, Adjacency ties, Progress& progress, TaskResult& result) {
    std::int32_t attributeCount = 0;
    std::string attPath;
    // With no attribute file the count stays 0 and nothing is read, so terms that read attributes
    // can be refused by ParseChosenTerms.
    if (!inputs.AttFile.empty()) {
        attPath = ResolveIn(inputs.Folder, inputs.AttFile);
        attributeCount = ReadAttributeCount(attPath, inputs.AttFile);
    }
    const std::vector<TermId> terms = ParseChosenTerms(inputs.Terms, attributeCount, inputs.AttFile);
    TStaticSocioNet net;
    // The network is sized first; the ties then replace its adjacency, and the attributes are read
    // after both.
    net.SizeFor(n, attributeCount);
    net.Adjacency = std::move(ties);
    if (attributeCount > 0) ReadAttributeFile(attPath, inputs.AttFile, attributeCount, n, net.Attributes);
    progress.CheckStop();
    const std::vector<TermValue> values = CountTerms(net, terms);
    // Terms and values share their index; lines are joined with '\n' and no newline follows the
    // last.
    for (std::size_t t = 0; t < terms.size(); ++t) {
        if (t > 0) result.Line += '\n';
        result.Line += TermName(terms[t]) + " " + TermValueText(terms[t], values[t]);
    }
    result.LabelledLine = result.Line;
}

}  // namespace

// The seed is unnamed: counting draws nothing.
void RunTask(const CountStatsInputs& inputs, std::uint64_t, Progress& progress, TaskResult& result) {
    const auto start = std::chrono::steady_clock::now();
    progress.Set(0);
    {
        TStaticSocioNet net;
        Adjacency ties;
        const NodeId n = ReadNetworkFile(ResolveIn(inputs.Folder, inputs.FileName), inputs.FileName, ties);
        // A term list skips the stop-size check, since the stop sizes are not used on that path.
        if (!inputs.Terms.empty()) {
            CountTermList(inputs, n, std::move(ties), progress, result);
            progress.Set(1);
            result.Seconds = SecondsSince(start);
            return;
        }
        const StopSizes stops{inputs.StarStop, inputs.PathStop, inputs.PolyStop};
        // A stop size above n fails here, before any counting starts.
        CheckStopSizes(stops, n, inputs.FileName);
        net.SizeFor(n, 0);
        net.Adjacency = std::move(ties);
        progress.CheckStop();
        const NetworkCounts counts = CountStatistics(net, stops, &progress);
        result.Line = FormatStatisticsLine(counts, stops);
        result.LabelledLine = LabelledStatistics(counts, stops);
    }
    progress.Set(1);
    result.Seconds = SecondsSince(start);
}

}  // namespace vellamy
