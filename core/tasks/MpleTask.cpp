#include "tasks/MpleTask.h"

#include <chrono>
#include <memory>

#include "fit/DesignRows.h"
#include "fit/LogisticFit.h"
#include "io/Errors.h"
#include "io/TextReader.h"
#include "io/TextWriter.h"
#include "io/WorkingFolder.h"
#include "logreg/LogRegFile.h"
#include "net/TStaticSocioNet.h"
#include "parallel/InOrder.h"
#include "parallel/UnitRunner.h"
#include "progress/Progress.h"
#include "sim/TSSimNet.h"
#include "tasks/FitTask.h"
#include "stats/AttributeTerms.h"

namespace vellamy {
namespace {

constexpr double kCheckShare = 0.01;  // of the progress: that every input file is there

}  // namespace

void RunTask(const MpleInputs& inputs, std::uint64_t, Progress& progress, TaskResult& result) {
    const auto start = std::chrono::steady_clock::now();
    FitTable& outcome = result.Fit.emplace();
    CheckJobs(inputs.Jobs, "The number of workers");
    if (inputs.Count <= 0) {
        result.Seconds = SecondsSince(start);
        return;
    }
    const UnitRange units = ChosenUnits(std::nullopt, inputs.Count);
    LogRegStops stops;
    stops.Star = inputs.StarStop;
    stops.Path = inputs.PathStop;
    stops.Poly = inputs.PolyStop;
    stops.NestedStar = inputs.NestedStarStop;
    auto inputName = [&](std::int64_t k) { return inputs.FromNetworks ? NetworkFileName(k) : LogRegFileName(k); };
    const std::string attPath = ResolveIn(inputs.Folder, inputs.AttFile);
    const std::int32_t attributeCount = ReadAttributeCount(attPath, inputs.AttFile);
    {
        ProgressShare checking(progress, kCheckShare);
        for (std::int64_t k = units.First; k <= units.Last; ++k) {
            checking.CheckStop();
            RequireReadable(ResolveIn(inputs.Folder, inputName(k)), inputName(k));
        }
    }
    const LogRegLayout layout(stops, attributeCount);
    const std::vector<std::string> names = layout.CountColumnNames();
    outcome.Names = {"edge"};
    outcome.Names.insert(outcome.Names.end(), names.begin(), names.end());

    TextWriter out(ResolveIn(inputs.Folder, kMpleFileName), kMpleFileName);
    result.Wrote(FileKind::Fit, kMpleFileName);
    WriteMpleHeader(out, names);
    out.Commit();
    std::vector<NetworkFit> fits(static_cast<std::size_t>(units.Count()));
    InOrder<std::int64_t> lines(units.First, [&](std::int64_t k, std::int64_t&) {
        WriteMpleNetwork(out, k, fits[static_cast<std::size_t>(k - units.First)]);
        out.Commit();
    });
    {
        ProgressShare fitting(progress, 1 - kCheckShare);
        RunUnits(units, inputs.Jobs, fitting, [&](std::int64_t k, std::int32_t, Progress& share) {
            share.CheckStop();
            const std::string name = inputName(k);
            const std::string path = ResolveIn(inputs.Folder, name);
            NetworkFit fit;
            if (inputs.FromNetworks) {
                TStaticSocioNet net;
                LogRegFiles files;
                files.NetPath = path, files.NetName = name, files.AttPath = attPath, files.AttName = inputs.AttFile;
                LoadLogRegInputs(files, stops, net);
                if (layout.Recount && net.NodeCount > kMaxRecountFitNodes)
                    throw InputError("With a path or poly size of 4 and more every dyad needs a recount of the "
                                     "paths and polys through it; a network of " + std::to_string(net.NodeCount) +
                                     " nodes is above " + std::to_string(kMaxRecountFitNodes) +
                                     " and would take hours: write its LogReg file and fit with --from logreg",
                                     name);
                NetworkRows rows(net, stops);
                fit = FitPseudoLikelihood(rows, names, share);
            } else {
                LogRegFileRows rows(path, name, stops, attributeCount);
                fit = FitPseudoLikelihood(rows, names, share);
            }
            fits[static_cast<std::size_t>(k - units.First)] = std::move(fit);
            lines.Add(k, k);
            lines.Finish(k);
        });
    }
    WriteMpleSummary(out, fits);
    out.Close();
    outcome.Summary = SummariseFits(fits);
    outcome.Networks = units.Count();
    progress.Set(1);
    result.Seconds = SecondsSince(start);
}

void RunTask(const FitTaskInputs& inputs, std::uint64_t seed, Progress& progress, TaskResult& result) {
    if (inputs.MaximumLikelihood)
        RunTask(MaximumLikelihoodInputs(inputs), seed, progress, result);
    else
        RunTask(inputs.Fit, seed, progress, result);
    FitTable& fit = *result.Fit;
    const auto& folder = inputs.Fit.Folder;
    fit.Rows = CompareWithParameters(fit, ResolveIn(folder, inputs.ParamFile), inputs.ParamFile,
                                     ResolveIn(folder, inputs.ParamAttFile), inputs.ParamAttFile, inputs.DoubleToggle,
                                     fit.Matched, fit.Note);
}

std::vector<FitRow> CompareWithParameters(const FitTable& outcome, const std::string& paramPath,
                                          const std::string& paramName, const std::string& attPath,
                                          const std::string& attName, bool doubleToggle, bool& matched,
                                          std::string& note) {
    std::vector<FitRow> rows;
    for (std::size_t c = 0; c < outcome.Names.size(); ++c) {
        FitRow row;
        row.Term = outcome.Names[c];
        if (c < outcome.Summary.Mean.size()) {
            row.Mean = outcome.Summary.Mean[c];
            row.StandardDeviation = outcome.Summary.StandardDeviation[c];
            row.Networks = outcome.Summary.Networks[c];
        } else {
            row.Mean = row.StandardDeviation = std::numeric_limits<double>::quiet_NaN();
        }
        rows.push_back(row);
    }
    matched = false;
    TSSimNet run;
    run.ParamFilePath = paramPath, run.ParamFileName = paramName;
    run.AttFilePath = attPath, run.AttFileName = attName;
    run.DoubleToggle = doubleToggle;
    try {
        run.ReadSimParams();
    } catch (const VellamyError& error) {
        note = error.DisplayText();
        return rows;
    }
    const ModelTerms& model = run.Model;
    LogRegStops terms;
    terms.Star = model.MaxStar, terms.Path = model.MaxPath, terms.Poly = model.MaxPoly;
    std::vector<std::string> names{"edge"};
    for (const auto& name : LogRegLayout(terms, model.AttributeCount).CountColumnNames()) names.push_back(name);
    if (names != outcome.Names) {
        note = "The terms of " + paramName + " differ from the fitted columns: no parameters shown";
        return rows;
    }
    std::vector<std::optional<double>> parameters;
    parameters.push_back(doubleToggle ? std::nullopt : std::optional<double>(model.EdgeParam));
    for (std::int32_t k = 2; k <= model.MaxStar; ++k) parameters.push_back(model.StarParams[k]);
    for (std::int32_t k = 3; k <= model.MaxPath; ++k) parameters.push_back(model.PathParams[k]);
    for (std::int32_t k = 3; k <= model.MaxPoly; ++k) parameters.push_back(model.PolyParams[k]);
    for (std::int32_t r = 1; r <= model.AttributeCount; ++r)
        for (double value : AttributeTermParams(model, r)) parameters.push_back(value);
    for (std::size_t c = 0; c < rows.size() && c < parameters.size(); ++c) rows[c].Parameter = parameters[c];
    matched = true;
    return rows;
}

}  // namespace vellamy
