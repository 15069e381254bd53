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
#include "parallel/UnitRunner.h"
#include "progress/Progress.h"
#include "random/Random.h"
#include "sim/SimulationFiles.h"
#include "tasks/MpleTask.h"
#include "tasks/OneRunFiles.h"
#include "tasks/PresentFiles.h"

namespace vellamy {
namespace {

constexpr double kCheckShare = 0.01;

// The pseudo-likelihood estimate, or why it cannot start the fit.
std::vector<double> StartOf(const NetworkFit& mple, std::string& why) {
    bool usable = mple.Converged;
    for (double value : mple.Estimates) usable = usable && std::isfinite(value);
    if (usable) return mple.Estimates;
    why = "No pseudo-likelihood estimate to start from";
    for (const auto& warning : mple.Warnings) why += "; " + warning;
    return {};
}

}  // namespace

FitOutcome FitNetworks(const FitInputs& inputs, std::uint64_t seed, Progress& progress, TaskResult& result) {
    return FitNetworks(inputs, std::nullopt, seed, progress, result);
}

FitOutcome FitNetworks(const FitInputs& inputs, const std::optional<std::vector<TermId>>& given, std::uint64_t seed,
                       Progress& progress, TaskResult& result) {
    const auto start = std::chrono::steady_clock::now();
    FitOutcome outcome;
    result.Seed = seed;
    CheckJobs(inputs.Jobs, "The number of workers");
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
    if (!terms.empty()) stops = StopsForTerms(terms);
    const std::vector<TermId> allColumns = LogRegLayout(stops, attributeCount).CountColumnTerms();
    const McmleModel model(terms.empty() ? allColumns : terms);
    outcome.Names = model.Names();
    const std::vector<TermId> columns = ColumnTermsOf(model.Terms());
    const std::vector<std::string> columnNames = TermNames(columns);

    {
        ProgressShare checking(progress, kCheckShare);
        for (std::int64_t k = 1; k <= count; ++k) {
            checking.CheckStop();
            RequireReadable(ResolveIn(inputs.Folder, nameOf(k)), nameOf(k));
        }
    }

    McmleSettings settings;
    settings.Jobs = inputs.Jobs;
    settings.MaxIterations = inputs.MaxIterations;
    settings.SampleSize = inputs.SampleSize;
    TextWriter out(ResolveIn(inputs.Folder, kFitFileName), kFitFileName);
    result.Wrote(FileKind::Fit, kFitFileName);
    WriteFitHeader(out, outcome.Names);
    out.Commit();
    for (std::int64_t k = 1; k <= count; ++k) {
        ProgressShare share(progress, (1 - kCheckShare) / static_cast<double>(count));
        const std::string name = nameOf(k);
        TStaticSocioNet net;
        LogRegFiles files;
        files.NetPath = ResolveIn(inputs.Folder, name), files.NetName = name;
        files.AttPath = attPath, files.AttName = inputs.AttFile;
        LoadLogRegInputs(files, stops, net);
        if (model.Recounts() && net.NodeCount > kMaxRecountFitNodes)
            throw InputError("With a path or poly size of 4 and more every step needs a recount of the paths and "
                             "polys through its dyad; a network of " + std::to_string(net.NodeCount) +
                                 " nodes is above " + std::to_string(kMaxRecountFitNodes),
                             name);
        McmleFit fit;
        fit.NotFitted = MleDoesNotExist(model.Count(net), model.Names(), net.NodeCount);
        if (fit.NotFitted.empty()) {
            ProgressShare mpleShare(share, 0.05);
            const std::int64_t n = net.NodeCount, dyads = n * (n - 1) / 2;
            std::vector<double> begin;
            std::string note;
            if (dyads <= kMaxPseudoLikelihoodDyads) {
                NetworkRows rows(net, stops);
                if (terms.empty()) {
                    begin = StartOf(FitPseudoLikelihood(rows, columnNames, mpleShare), fit.NotFitted);
                } else {
                    SelectedColumns picked(rows, allColumns, columns, name);
                    begin = StartOf(FitPseudoLikelihood(picked, columnNames, mpleShare), fit.NotFitted);
                }
            } else {
                // The log-odds of the density, the other parameters 0: the estimate of the
                // edge-only model, which the iterations then leave.
                begin.assign(outcome.Names.size(), 0.0);
                const double ties = static_cast<double>(net.Adjacency.TieCount());
                begin[0] = std::log(ties / (static_cast<double>(dyads) - ties));
                note = "started from the density's log-odds: the pseudo-likelihood over " + std::to_string(dyads) +
                       " dyads would take longer than the fit";
            }
            if (fit.NotFitted.empty()) {
                ProgressShare mleShare(share, 0.95);
                fit = FitMaximumLikelihood(net, model, begin, UnitSeed(seed, static_cast<std::uint64_t>(k)), settings,
                                           mleShare);
                if (!note.empty()) fit.Warnings.insert(fit.Warnings.begin(), note);
            }
        }
        WriteFitNetwork(out, k, fit, outcome.Names.size(), {name, inputs.AttFile});
        out.Commit();
        for (const auto& warning : fit.Warnings) result.Warnings.push_back(name + ": " + warning);
        if (!fit.NotFitted.empty()) result.Warnings.push_back(name + ": " + fit.NotFitted);
        outcome.Fits.push_back(std::move(fit));
    }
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
    if (inputs.Net.empty())
        if (auto mixed = MixedRuns(inputs.Folder, [](std::int64_t k) { return NetworkFileName(k); }, inputs.Count))
            result.Warnings.push_back(std::move(*mixed));
    FitNetworks(inputs, seed, progress, result);
}

FitInputs MaximumLikelihoodInputs(const MpleInputs& inputs) {
    FitInputs fit;
    fit.Folder = inputs.Folder;
    fit.Count = inputs.Count ? *inputs.Count
                             : PresentFiles(inputs.Folder, [](std::int64_t k) { return NetworkFileName(k); });
    fit.AttFile = inputs.AttFile;
    fit.StarStop = inputs.StarStop, fit.PathStop = inputs.PathStop, fit.PolyStop = inputs.PolyStop;
    fit.Terms = inputs.Terms;
    fit.Jobs = inputs.Jobs;
    return fit;
}

}  // namespace vellamy
