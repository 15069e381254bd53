/*
 * Fits a batch of networks by pseudo-likelihood, and compares mean estimates with a simulation
 * parameter file. FitBatch settles the count and the terms, checks every input, then writes the
 * SMple file's header. Workers fit one network each, from a network file or from a LogReg file,
 * and hand the fit to an in-order writer. When all are done it writes the summary and fills
 * result.Fit. The FitTaskInputs RunTask can take the terms from the parameter file, dispatches to
 * this fit or the maximum-likelihood one, and then lets CompareWithParameters fill the table's
 * rows.
 */
#include "tasks/MpleTask.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include "fit/DesignRows.h"
#include "fit/SelectedColumns.h"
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
#include "stats/StructuralTerms.h"
#include "stats/TermList.h"
#include "tasks/OneRunFiles.h"

namespace vellamy {
namespace {

constexpr double kCheckShare = 0.01;  // of the progress: that every input file is there

// The fit of the terms given, or with none given of inputs.Terms.
void FitBatch(const MpleInputs& inputs, const std::vector<TermId>* given, Progress& progress, TaskResult& result) {
    const auto start = std::chrono::steady_clock::now();
    // The fit table is created before any check, so a batch that writes nothing still returns a
    // table that FitMple can dereference.
    FitTable& outcome = result.Fit.emplace();
    CheckJobs(inputs.Jobs, "The number of workers");
    // The source decides both the file names checked and the names the run log is searched for:
    // "SNet" files when fitting from networks, "SLogReg" files otherwise.
    auto inputName = [&](std::int64_t k) { return inputs.FromNetworks ? NetworkFileName(k) : LogRegFileName(k); };
    std::int32_t count = inputs.Count ? *inputs.Count : 0;
    if (inputs.Count)
        if (auto mixed = MixedRuns(inputs.Folder, inputName, count)) result.Warnings.push_back(std::move(*mixed));
    if (!inputs.Count) {
        OneRunFiles files = FilesOfOneRun(inputs.Folder, inputName);
        count = files.Count;
        result.Warnings.insert(result.Warnings.end(), files.Warnings.begin(), files.Warnings.end());
    }
    // As in the LogReg task, no files with no count is an error, while an explicit count of 0 or
    // less returns with only the time set.
    if (count <= 0) {
        if (!inputs.Count) throw InputError("There is no file to fit", inputName(1));
        result.Seconds = SecondsSince(start);
        return;
    }
    // Units are never narrowed here: the fit always covers networks 1..count.
    const UnitRange units = ChosenUnits(std::nullopt, count);
    LogRegStops stops;
    stops.Star = inputs.StarStop;
    stops.Path = inputs.PathStop;
    stops.Poly = inputs.PolyStop;
    stops.NestedStar = inputs.NestedStarStop;
    // Each stop size is bounded by kMaxNodeCount before any column layout is built from it.
    for (const std::int32_t size : {stops.Star, stops.Path, stops.Poly, stops.NestedStar})
        if (size > kMaxNodeCount)
            throw InputError("The stop size " + std::to_string(size) + " is above the largest node count " +
                             std::to_string(kMaxNodeCount));
    const std::string attPath = ResolveIn(inputs.Folder, inputs.AttFile);
    // The attribute count is needed both to parse attribute terms such as "att1:mixed-dyad" and to
    // lay out the attribute columns.
    const std::int32_t attributeCount = ReadAttributeCount(attPath, inputs.AttFile);
    const std::vector<TermId> terms =
        given ? *given : ParseChosenTerms(inputs.Terms, attributeCount, inputs.AttFile);
    CheckChosenTerms(terms, attributeCount, inputs.AttFile);
    // The columns fitted: the terms asked, else every column of the stop sizes. From networks the
    // rows are made with the stop sizes that hold the terms; from LogReg files the files' columns
    // (by the stop sizes) must hold them.
    const bool chosen = !terms.empty();
    // The terms by ergm's names are no LogReg columns: counted from the networks, after them.
    std::vector<TermId> networkTerms;
    // Terms that are LogReg columns need nothing extra. The rest can only be counted from the
    // networks, so with LogReg files as the source the first such term stops the batch before any
    // file is read.
    for (const TermId& term : terms) {
        if (IsLogRegColumn(term)) continue;
        if (!inputs.FromNetworks)
            throw InputError("The term " + TermName(term) + " is no column of the LogReg files: fit it from the "
                             "networks with --from networks",
                             LogRegFileName(units.First));
        networkTerms.push_back(term);
    }
    // From networks with chosen terms, the rows are built with stop sizes just large enough for
    // those terms, whatever the typed stop sizes are. LogReg files are always read with the typed
    // stop sizes that describe their columns.
    const LogRegStops rowStops = chosen && inputs.FromNetworks ? StopsForTerms(terms) : stops;
    std::vector<TermId> rowTerms = LogRegLayout(rowStops, attributeCount).CountColumnTerms();
    rowTerms.insert(rowTerms.end(), networkTerms.begin(), networkTerms.end());
    // The fitted columns are the chosen terms' columns; with none chosen, every row column
    // including the counted network terms.
    const std::vector<TermId> columns = chosen ? ColumnTermsOf(terms) : rowTerms;
    // For LogReg files the chosen columns must all be among the file's columns; this is checked
    // once, against the first file's name, before the workers start.
    if (chosen && !inputs.FromNetworks) PickColumns(rowTerms, columns, LogRegFileName(units.First));
    {
        ProgressShare checking(progress, kCheckShare);
        // This pass checks the files one by one on this thread, so a missing file stops the batch
        // before SMple is opened.
        for (std::int64_t k = units.First; k <= units.Last; ++k) {
            checking.CheckStop();
            const std::string name = inputName(k), path = ResolveIn(inputs.Folder, name);
            RequireReadable(path, name);
            // Stop sizes above N would set up columns no network has (a stop of 10^9: gigabytes).
            if (!inputs.FromNetworks) {
                // The node count read from a LogReg file is clamped to kMaxNodeCount so that it
                // fits in 32 bits before the stop sizes are checked against it.
                const auto n = static_cast<std::int32_t>(std::min<std::int64_t>(LogRegNodeCount(path, name), kMaxNodeCount));
                CheckStopSizes({stops.Star, stops.Path, stops.Poly}, n, name);
                CheckStopSize("nested star", stops.NestedStar, n, name);
            }
        }
    }
    const LogRegLayout layout(rowStops, attributeCount);
    const std::vector<std::string> names = TermNames(columns);
    // The edge column is always first in the table as the intercept, followed by the fitted
    // columns in order.
    outcome.Names = {"edge"};
    outcome.Names.insert(outcome.Names.end(), names.begin(), names.end());

    TextWriter out(ResolveIn(inputs.Folder, kMpleFileName), kMpleFileName);
    // The header is committed before any fitting, so the file already exists with its header while
    // networks are being fitted.
    WriteMpleHeader(out, names);
    out.Commit();
    // One slot per network, indexed by k - units.First, so each worker writes only its own slot.
    std::vector<NetworkFit> fits(static_cast<std::size_t>(units.Count()));
    // The in-order queue starts at units.First; its callback writes network k's line from its slot
    // and commits it, so the file grows one line per network.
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
                LoadLogRegInputs(files, rowStops, net);
                // A layout that needs recounts is refused above kMaxRecountFitNodes nodes, naming
                // the network and pointing the user to LogReg files.
                if (layout.Recount && net.NodeCount > kMaxRecountFitNodes)
                    throw InputError("With a path or poly size of 4 and more every dyad needs a recount of the "
                                     "paths and polys through it; a network of " + std::to_string(net.NodeCount) +
                                     " nodes is above " + std::to_string(kMaxRecountFitNodes) +
                                     " and would take hours: write its LogReg file and fit with --from logreg",
                                     name);
                NetworkRows rows(net, rowStops, networkTerms);
                if (chosen) {
                    // With chosen terms the rows are narrowed to the chosen columns by name;
                    // otherwise every row column is fitted directly.
                    SelectedColumns picked(rows, rowTerms, columns, name);
                    fit = FitPseudoLikelihood(picked, names, share);
                } else {
                    fit = FitPseudoLikelihood(rows, names, share);
                }
            } else {
                // LogReg rows are read with the typed stop sizes, which must match how the file
                // was written.
                LogRegFileRows rows(path, name, stops, attributeCount);
                if (chosen) {
                    SelectedColumns picked(rows, rowTerms, columns, name);
                    fit = FitPseudoLikelihood(picked, names, share);
                } else {
                    fit = FitPseudoLikelihood(rows, names, share);
                }
            }
            // The fit is stored before its unit is handed to the queue, so the writer finds it in
            // place when k's turn comes.
            fits[static_cast<std::size_t>(k - units.First)] = std::move(fit);
            lines.Add(k, k);
            lines.Finish(k);
        });
    }
    // The summary follows the last network line, after all workers have finished.
    WriteMpleSummary(out, fits);
    out.Close();
    result.Wrote(FileKind::Fit, kMpleFileName);
    // The table's summary, network count, term text and batch details all come from the same fits
    // that were written to the file.
    outcome.Summary = SummariseFits(fits);
    outcome.Networks = units.Count();
    outcome.Terms = TermListText(terms);
    outcome.Batch = SummariseBatch(fits, units.First);
    progress.Set(1);
    result.Seconds = SecondsSince(start);
}

}  // namespace

// The seed is accepted only to match the other tasks' RunTask signature, and the fit does not use
// it.
void RunTask(const MpleInputs& inputs, std::uint64_t, Progress& progress, TaskResult& result) {
    FitBatch(inputs, nullptr, progress, result);
}

void RunTask(const MpleInputs& inputs, const std::vector<TermId>& terms, std::uint64_t, Progress& progress,
             TaskResult& result) {
    FitBatch(inputs, &terms, progress, result);
}

std::vector<TermId> ModelTermList(const std::string& paramPath, const std::string& paramName,
                                  const std::string& attPath, const std::string& attName, bool doubleToggle) {
    // The parameter file is read the same way a simulation reads it, using the attribute file its
    // attribute rows name.
    TSSimNet run;
    run.ParamFilePath = paramPath, run.ParamFileName = paramName;
    run.AttFilePath = attPath, run.AttFileName = attName;
    run.DoubleToggle = doubleToggle;
    run.ReadSimParams();
    std::vector<TermId> terms = NonZeroTerms(run.Model);
    // A model whose parameters are all 0 still yields one term, TermId{}, so the list is never
    // empty and is never taken as "every column".
    return terms.empty() ? std::vector<TermId>{TermId{}} : terms;
}

void RunTask(const FitTaskInputs& inputs, std::uint64_t seed, Progress& progress, TaskResult& result) {
    const auto& folder = inputs.Fit.Folder;
    MpleInputs fitInputs = inputs.Fit;
    std::string note;
    std::optional<std::vector<TermId>> modelTerms;
    // A parameter file that cannot be read does not stop the fit: the typed terms are used
    // instead, and the reason is kept for the table's note.
    if (inputs.TermsFromModel) {
        try {
            modelTerms = ModelTermList(ResolveIn(folder, inputs.ParamFile), inputs.ParamFile,
                                       ResolveIn(folder, inputs.ParamAttFile), inputs.ParamAttFile, inputs.DoubleToggle);
        } catch (const VellamyError& error) {
            note = "The terms of the parameter file could not be read (" + error.DisplayText() +
                   "): every column of the stop sizes is fitted";
        }
    }
    // For maximum likelihood from networks, the network count and any warnings about runs are
    // settled here, before the inputs are handed to FitNetworks.
    if (inputs.MaximumLikelihood && fitInputs.FromNetworks) {
        const auto networkName = [](std::int64_t k) { return NetworkFileName(k); };
        if (!fitInputs.Count) {
            OneRunFiles files = FilesOfOneRun(folder, networkName);
            fitInputs.Count = files.Count;
            result.Warnings.insert(result.Warnings.end(), files.Warnings.begin(), files.Warnings.end());
        } else if (auto mixed = MixedRuns(folder, networkName, *fitInputs.Count)) {
            result.Warnings.push_back(std::move(*mixed));
        }
    }
    // The model's terms go to the fit as they are; otherwise the typed list is parsed there.
    if (inputs.MaximumLikelihood) {
        // The model's terms are passed on, if any; when they are absent, the typed list is parsed
        // inside the fit.
        FitNetworks(MaximumLikelihoodInputs(fitInputs), modelTerms, seed, progress, result);
    } else if (modelTerms) {
        RunTask(fitInputs, *modelTerms, seed, progress, result);
    } else {
        RunTask(fitInputs, seed, progress, result);
    }
    FitTable& fit = *result.Fit;
    // Rows are always compared with the parameter file, even when the terms came from elsewhere.
    // That can leave `matched` false and set its own note.
    fit.Rows = CompareWithParameters(fit, ResolveIn(folder, inputs.ParamFile), inputs.ParamFile,
                                     ResolveIn(folder, inputs.ParamAttFile), inputs.ParamAttFile, inputs.DoubleToggle,
                                     fit.Matched, fit.Note);
    // The note about unreadable model terms is put first, and any comparison note follows on its
    // own line.
    if (!note.empty()) fit.Note = note + (fit.Note.empty() ? "" : "\n" + fit.Note);
}

std::vector<FitRow> CompareWithParameters(const FitTable& outcome, const std::string& paramPath,
                                          const std::string& paramName, const std::string& attPath,
                                          const std::string& attName, bool doubleToggle, bool& matched,
                                          std::string& note) {
    std::vector<FitRow> rows;
    for (std::size_t c = 0; c < outcome.Names.size(); ++c) {
        FitRow row;
        row.Term = outcome.Names[c];
        // A column beyond the summary's length gets NaN for its mean and standard deviation, so
        // every name still has a row.
        if (c < outcome.Summary.Mean.size()) {
            row.Mean = outcome.Summary.Mean[c];
            row.StandardDeviation = outcome.Summary.StandardDeviation[c];
            row.Networks = outcome.Summary.Networks[c];
        } else {
            row.Mean = row.StandardDeviation = std::numeric_limits<double>::quiet_NaN();
        }
        rows.push_back(row);
    }
    // `matched` starts false, so every early return shows rows without parameters.
    matched = false;
    TSSimNet run;
    run.ParamFilePath = paramPath, run.ParamFileName = paramName;
    run.AttFilePath = attPath, run.AttFileName = attName;
    run.DoubleToggle = doubleToggle;
    try {
        // A parameter file that cannot be read gives the rows unmatched, with the error's text as
        // the note.
        run.ReadSimParams();
    } catch (const VellamyError& error) {
        note = error.DisplayText();
        return rows;
    }
    const ModelTerms& model = run.Model;
    // A fitted column is a term of the model when its size or attribute row is one the model has.
    auto inModel = [&](const TermId& term) {
        switch (term.Family) {
            case TermId::Kind::Edge: return true;
            case TermId::Kind::Star: return term.Size <= model.MaxStar;
            case TermId::Kind::Path: return term.Size <= model.MaxPath;
            case TermId::Kind::Poly: return term.Size <= model.MaxPoly;
            case TermId::Kind::Attribute: return term.Row <= model.AttributeCount;
            default: return false;  // no parameter file holds the terms by ergm's names
        }
    };
    // And every term of the model that weighs anything is fitted: the fit is of that model.
    const std::string differ = "The terms of " + paramName + " differ from the fitted columns: no parameters shown";
    // Every term with a nonzero parameter must be among the fitted column names; a missing one
    // leaves all parameters unshown.
    for (const TermId& term : NonZeroTerms(model))
        if (std::none_of(rows.begin(), rows.end(), [&](const FitRow& row) { return row.Term == TermName(term); })) {
            note = differ;
            return rows;
        }
    std::vector<std::optional<double>> parameters;
    for (const FitRow& row : rows) {
        const auto term = ParseTermName(row.Term);
        // A name that cannot be parsed or lies outside the model also leaves every parameter
        // unshown, since parameters are set only once all rows pass.
        if (!term || !inModel(*term)) {
            note = differ;
            return rows;
        }
        // In double-toggle mode the file has no edge parameter, so the edge row shows none while
        // the other rows still get theirs.
        const bool noEdge = doubleToggle && term->Family == TermId::Kind::Edge;
        parameters.push_back(noEdge ? std::nullopt : std::optional<double>(TermParameter(model, *term)));
    }
    for (std::size_t c = 0; c < rows.size(); ++c) rows[c].Parameter = parameters[c];
    matched = true;
    return rows;
}

}  // namespace vellamy
