/*
 * Fits a batch of networks, or one file, by Monte Carlo maximum likelihood. FitNetworks parses the
 * terms and stop sizes into one BatchModel that every worker reads, checks that every input file
 * exists, writes the SFit.txt header, then runs FitNetwork for each network on the workers;
 * InOrder writes each network's row once all rows before it are written, and the summary and
 * result table follow. FitNetwork loads the network, checks that an estimate can exist, finds a
 * start with StartingEstimate and runs the fit. RunTask adds a mixed-runs warning for batches;
 * MaximumLikelihoodInputs maps the window's pseudo-likelihood inputs onto a fit.
 */
#include "tasks/FitTask.h"

#include <chrono>
#include <cmath>

#include "fit/DesignRows.h"
#include "fit/FitFile.h"
#include "fit/LogisticFit.h"
#include "fit/SelectedColumns.h"
#include "io/Errors.h"
#include "io/TextReader.h"
#include "io/TextWriter.h"
#include "io/WorkingFolder.h"
#include "logreg/LogRegFile.h"
#include "parallel/InOrder.h"
#include "parallel/SpareWorkers.h"
#include "parallel/UnitRunner.h"
#include "progress/Progress.h"
#include "random/Random.h"
#include "sim/SimulationFiles.h"
#include "tasks/MpleTask.h"
#include "tasks/OneRunFiles.h"
#include "tasks/PresentFiles.h"

namespace vellamy {
namespace {

// The share of progress spent checking that the files exist; the fits take the rest.
constexpr double kCheckShare = 0.01;

// What every network of a batch is fitted with.
struct BatchModel {
    // A reference: the batch must not outlive the model it was built from.
    const McmleModel& Model;
    LogRegStops Stops;
    std::string AttPath, AttName;
    bool Chosen = false;  // terms chosen: the start's rows are picked from every column of the stops
    std::vector<TermId> Columns;  // the model's terms but the edge
    std::vector<std::string> ColumnNames;
    // Every count column of the stop sizes and attributes, from which the chosen Columns are
    // picked.
    std::vector<TermId> AllColumns;
    McmleSettings Settings;
};

// The pseudo-likelihood estimate, or why it cannot start the fit.
std::vector<double> StartOf(const NetworkFit& mple, std::string& why) {
    // The estimate is used only when the fit converged and every value is finite; otherwise why
    // lists the warnings and the result is empty.
    bool usable = mple.Converged;
    for (double value : mple.Estimates) usable = usable && std::isfinite(value);
    if (usable) return mple.Estimates;
    why = "No pseudo-likelihood estimate to start from";
    for (const auto& warning : mple.Warnings) why += "; " + warning;
    return {};
}

// Where the fit starts: the pseudo-likelihood estimate, or (empty) why there is none; above
// kMaxPseudoLikelihoodDyads the edge-only estimate, with `note` saying so.
std::vector<double> StartingEstimate(const TStaticSocioNet& net, const BatchModel& batch, const std::string& name,
                                     Progress& progress, std::string& why, std::string& note) {
    // For example n = 10 000 gives 49 995 000 dyads, within the limit; n = 10 001 gives 50 005
    // 000, which takes the density start.
    const std::int64_t n = net.NodeCount, dyads = n * (n - 1) / 2;
    if (dyads <= kMaxPseudoLikelihoodDyads) {
        NetworkRows rows(net, batch.Stops);
        // Without chosen terms the rows' own columns are fitted directly.
        if (!batch.Chosen) return StartOf(FitPseudoLikelihood(rows, batch.ColumnNames, progress), why);
        SelectedColumns picked(rows, batch.AllColumns, batch.Columns, name);
        return StartOf(FitPseudoLikelihood(picked, batch.ColumnNames, progress), why);
    }
    // The log-odds of the density, the other parameters 0: the estimate of the edge-only model,
    // which the iterations then leave.
    std::vector<double> begin(static_cast<std::size_t>(batch.Model.Size()), 0.0);
    const double ties = static_cast<double>(net.Adjacency.TieCount());
    // begin[0] is the edge's parameter; for example 100 ties among 4 950 dyads gives log(100 / 4
    // 850), about -3.88.
    begin[0] = std::log(ties / (static_cast<double>(dyads) - ties));
    note = "started from the density's log-odds: the pseudo-likelihood over " + std::to_string(dyads) +
           " dyads would take longer than the fit";
    return begin;
}

// Network k of the batch, read from `name`, fitted from UnitSeed(seed, k). Its statistics are
// counted once, for the check that the estimate can exist and for the fit.
McmleFit FitNetwork(const BatchModel& batch, const std::filesystem::path& folder, const std::string& name,
                    std::int64_t k, std::uint64_t seed, Progress& progress, SpareWorkers& spare) {
    TStaticSocioNet net;
    LogRegFiles files;
    files.NetPath = ResolveIn(folder, name), files.NetName = name;
    files.AttPath = batch.AttPath, files.AttName = batch.AttName;
    LoadLogRegInputs(files, batch.Stops, net);
    // The node limit is checked before any statistic is counted.
    if (batch.Model.Recounts() && net.NodeCount > kMaxRecountFitNodes)
        throw InputError("With a path or poly size of 4 and more every step needs a recount of the paths and "
                         "polys through its dyad; a network of " + std::to_string(net.NodeCount) +
                             " nodes is above " + std::to_string(kMaxRecountFitNodes),
                         name);
    McmleFit fit;
    // Counted once, these statistics serve both the existence check and the fit.
    const std::vector<std::int64_t> statistics = batch.Model.Count(net);
    // A non-empty NotFitted ends the network here, with the reason and no fit.
    fit.NotFitted = MleDoesNotExist(statistics, batch.Model.Names(), net.NodeCount);
    if (!fit.NotFitted.empty()) return fit;
    std::string note;
    std::vector<double> begin;
    {
        // The start takes 5% of this network's progress and the fit the remaining 95%.
        ProgressShare mpleShare(progress, 0.05);
        // A start that fails writes its reason into NotFitted, so the network ends unfitted below.
        begin = StartingEstimate(net, batch, name, mpleShare, fit.NotFitted, note);
    }
    if (!fit.NotFitted.empty()) return fit;
    ProgressShare mleShare(progress, 0.95);
    // The seed depends only on seed and k, not on which worker runs the network.
    fit = FitMaximumLikelihood(net, statistics, batch.Model, begin, UnitSeed(seed, static_cast<std::uint64_t>(k)),
                               batch.Settings, mleShare, &spare);
    // The note about the density start goes before the fit's own warnings.
    if (!note.empty()) fit.Warnings.insert(fit.Warnings.begin(), note);
    return fit;
}

}  // namespace

FitOutcome FitNetworks(const FitInputs& inputs, std::uint64_t seed, Progress& progress, TaskResult& result) {
    // Without given terms they are parsed from inputs.Terms.
    return FitNetworks(inputs, std::nullopt, seed, progress, result);
}

FitOutcome FitNetworks(const FitInputs& inputs, const std::optional<std::vector<TermId>>& given, std::uint64_t seed,
                       Progress& progress, TaskResult& result) {
    const auto start = std::chrono::steady_clock::now();
    FitOutcome outcome;
    result.Seed = seed;
    CheckJobs(inputs.Jobs, "The number of workers");
    // One named file is a batch of one; a count of 0 or less returns an empty outcome before any
    // file is opened.
    const std::int64_t count = inputs.Net.empty() ? inputs.Count : 1;
    if (count <= 0) {
        result.Seconds = SecondsSince(start);
        return outcome;
    }
    const auto nameOf = [&](std::int64_t k) { return inputs.Net.empty() ? NetworkFileName(k) : inputs.Net; };
    LogRegStops stops;
    stops.Star = inputs.StarStop, stops.Path = inputs.PathStop, stops.Poly = inputs.PolyStop;
    const std::string attPath = ResolveIn(inputs.Folder, inputs.AttFile);
    const std::int32_t attributeCount = ReadAttributeCount(attPath, inputs.AttFile);
    const std::vector<TermId> terms = given ? *given : ParseChosenTerms(inputs.Terms, attributeCount, inputs.AttFile);
    CheckChosenTerms(terms, attributeCount, inputs.AttFile);
    CheckSampledTerms(terms);
    // Chosen terms replace the input stop sizes with those the terms need.
    if (!terms.empty()) stops = StopsForTerms(terms);
    const std::vector<TermId> allColumns = LogRegLayout(stops, attributeCount).CountColumnTerms();
    // With no terms the model fits every column of the stop sizes.
    const McmleModel model(terms.empty() ? allColumns : terms);
    outcome.Names = model.Names();
    BatchModel batch{model, stops, attPath, inputs.AttFile, !terms.empty(), {}, {}, {}, {}};
    batch.Columns = ColumnTermsOf(model.Terms());
    batch.ColumnNames = TermNames(batch.Columns);
    batch.AllColumns = allColumns;
    batch.Settings.Jobs = inputs.Jobs;
    batch.Settings.MaxIterations = inputs.MaxIterations;
    batch.Settings.SampleSize = inputs.SampleSize;

    {
        // Every file is checked before SFit.txt is opened, so a missing network fails without
        // touching it.
        ProgressShare checking(progress, kCheckShare);
        for (std::int64_t k = 1; k <= count; ++k) {
            checking.CheckStop();
            RequireReadable(ResolveIn(inputs.Folder, nameOf(k)), nameOf(k));
        }
    }

    TextWriter out(ResolveIn(inputs.Folder, kFitFileName), kFitFileName);
    result.Wrote(FileKind::Fit, kFitFileName);
    WriteFitHeader(out, outcome.Names);
    // The header is committed at once, so it stays in the file even if a fit stops or fails.
    out.Commit();
    // The networks side by side, one a worker; the workers without a network left run the
    // chains of those still going. Each row is written, in network order, once every network
    // before it is.
    std::vector<McmleFit> fits(static_cast<std::size_t>(count));
    // Each row is committed as it is written, so the finished networks' rows survive a later stop.
    InOrder<std::int64_t> rows(1, [&](std::int64_t k, std::int64_t&) {
        const McmleFit& fit = fits[static_cast<std::size_t>(k - 1)];
        WriteFitNetwork(out, k, fit, outcome.Names.size(), {nameOf(k), inputs.AttFile});
        out.Commit();
        for (const auto& warning : fit.Warnings) result.Warnings.push_back(nameOf(k) + ": " + warning);
        if (!fit.NotFitted.empty()) result.Warnings.push_back(nameOf(k) + ": " + fit.NotFitted);
    });
    {
        ProgressShare fitting(progress, 1 - kCheckShare);
        SpareWorkers spare;
        // The same SpareWorkers goes to the runner and to each fit, letting idle workers help the
        // fits still running.
        RunUnits(
            UnitRange{1, count}, inputs.Jobs, fitting,
            [&](std::int64_t k, std::int32_t, Progress& share) {
                // Each unit writes only its own slot k - 1, then releases k so InOrder can write
                // it in turn.
                fits[static_cast<std::size_t>(k - 1)] = FitNetwork(batch, inputs.Folder, nameOf(k), k, seed, share, spare);
                rows.Add(k, k);
                rows.Finish(k);
            },
            &spare);
    }
    outcome.Fits = std::move(fits);
    // The summary follows every row, once all units have returned.
    WriteFitSummary(out, outcome.Fits, outcome.Names.size());
    out.Close();
    FitTable table;
    table.Names = outcome.Names;
    table.Terms = TermListText(terms);
    table.Networks = count;
    table.Summary = SummariseFits(outcome.Fits, outcome.Names.size());
    table.Batch = SummariseFitBatch(outcome.Fits);
    result.Fit = std::move(table);
    progress.Set(1);
    result.Seconds = SecondsSince(start);
    return outcome;
}

void RunTask(const FitInputs& inputs, std::uint64_t seed, Progress& progress, TaskResult& result) {
    // A single named file skips the mixed-runs check.
    if (inputs.Net.empty())
        if (auto mixed = MixedRuns(inputs.Folder, [](std::int64_t k) { return NetworkFileName(k); }, inputs.Count))
            result.Warnings.push_back(std::move(*mixed));
    FitNetworks(inputs, seed, progress, result);
}

FitInputs MaximumLikelihoodInputs(const MpleInputs& inputs) {
    FitInputs fit;
    fit.Folder = inputs.Folder;
    // Without a count from the window, the present SNet files give it.
    fit.Count = inputs.Count ? *inputs.Count
                             : PresentFiles(inputs.Folder, [](std::int64_t k) { return NetworkFileName(k); });
    fit.AttFile = inputs.AttFile;
    fit.StarStop = inputs.StarStop, fit.PathStop = inputs.PathStop, fit.PolyStop = inputs.PolyStop;
    fit.Terms = inputs.Terms;
    fit.Jobs = inputs.Jobs;
    return fit;
}

}  // namespace vellamy
