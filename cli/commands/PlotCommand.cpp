// `vellamy plot`: the results window's charts as one SVG drawing, without a display.
#include <CLI/CLI.hpp>
#include <QApplication>
#include <QChart>

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <limits>
#include <memory>

#include "CommandLine.h"
#include "tasks/RunLog.h"
#include "Plots.h"
#include "commands/Commands.h"
#include "io/Errors.h"
#include "io/FileSink.h"
#include "io/WorkingFolder.h"
#include "results/BatchSeries.h"
#include "gof/GofFile.h"
#include "results/StatsSeries.h"

namespace vellamy {
namespace {

// Kind is one of the four names admitted by the check; Files are the positional inputs, Out is the
// SVG path relative to the working folder, and From (at least 1) is the first line of a stats run.
struct PlotInputs {
    std::string Kind;
    std::vector<std::string> Files;
    std::string Out;
    std::int32_t From = 1;
};

// Qt's notice that it picked a runtime folder of its own (XDG_RUNTIME_DIR unset, as under cron,
// sudo or a container) concerns no drawing: the command prints its result alone. Every other
// message of Qt still goes to standard error.
QtMessageHandler gQtHandler = nullptr;

// Drops only messages that begin with "QStandardPaths: ". Every other message goes to the handler
// that was installed before, when there was one.
void DropRuntimeFolderNotice(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith("QStandardPaths: ")) return;
    if (gQtHandler) gQtHandler(type, context, message);
}

// Checks the inputs against the output, reads them by Kind, builds the charts and writes them to a
// temporary file. That file then replaces Out, and the output is recorded in `result`.
void DrawPlots(const PlotInputs& inputs, const std::filesystem::path& folder, TaskResult& result) {
    // Charts are widgets of a scene: an application on the offscreen platform draws them with no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The previous handler is kept in gQtHandler so that the filter can pass the other messages on
    // to it.
    gQtHandler = qInstallMessageHandler(DropRuntimeFolderNotice);
    // QApplication keeps argc and argv by reference for its whole life; static storage makes sure
    // they outlive it.
    static int argc = 1;
    static char name[] = "vellamy";
    static char* argv[] = {name, nullptr};
    QApplication application(argc, argv);

    std::vector<std::string> paths;
    for (const std::string& file : inputs.Files) {
        paths.push_back(ResolveIn(folder, file));
        // The drawing would replace the data it shows.
        std::error_code ignored;
        // When the output does not exist yet, equivalent reports an error through `ignored` and
        // returns false. So only an existing output that is one of the inputs is refused, and this
        // happens before anything is drawn.
        if (std::filesystem::equivalent(ResolveIn(folder, inputs.Out), paths.back(), ignored))
            throw VellamyError("The output " + inputs.Out + " is the input " + file + ": choose another with -o",
                               inputs.Out);
    }
    plots::Charts charts;
    // Two columns of charts for stats, distances and gof; the ties charts stand in one column.
    int columns = 2;
    if (inputs.Kind == "stats") {
        if (inputs.Files.size() != 1) throw VellamyError("plot stats takes one statistics file");
        // Only the statistics from line From on are read. When none follow, the file gives no
        // sample, and the error names that line.
        const StatsSeries series = ReadStatsFromLine(paths[0], inputs.Files[0], inputs.From);
        if (series.SampleCount() == 0)
            throw InputError("The file holds no statistics line from line " + std::to_string(inputs.From) + " on",
                             inputs.Files[0]);
        charts = plots::StatsCharts(series);
    } else if (inputs.Kind == "distances") {
        const DistanceSeries series = ReadDistanceFiles(paths, inputs.Files);
        if (series.Runs.empty()) throw InputError("The distance files hold no run's line");
        charts = plots::DistanceCharts(series);
    } else if (inputs.Kind == "gof") {
        if (inputs.Files.size() != 1) throw VellamyError("plot gof takes one goodness-of-fit file");
        const GofTable table = ReadGofFile(paths[0], inputs.Files[0]);
        if (table.Rows.empty()) throw InputError("The file holds no goodness-of-fit row", inputs.Files[0]);
        charts = plots::GofCharts(table);
    } else {
        // The only kind left after the check is ties: one chart for each file, titled with the
        // file name as typed.
        columns = 1;
        for (std::size_t f = 0; f < paths.size(); ++f)
            charts.push_back(plots::TiesChart(ReadTiesOverTime(paths[f], inputs.Files[f]),
                                              QString::fromStdString(inputs.Files[f])));
    }
    // Whole or not at all, as every file: drawn beside its name, then renamed over it.
    const std::string path = ResolveIn(folder, inputs.Out), temporary = TemporaryPathOf(path, ::getpid());
    // When drawing or renaming fails, the temporary file is removed and the output keeps its old
    // contents. On success the output is replaced by the whole drawing at once.
    if (!plots::WriteSvg(std::move(charts), columns, QString::fromStdString(temporary), QString::fromStdString(inputs.Kind)) ||
        std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        throw FileError(5, inputs.Out);
    }
    result.Wrote(FileKind::Plot, inputs.Out);
}

}  // namespace

void AddPlotCommand(CLI::App& app, GlobalOptions& options, int& exitStatus) {
    auto inputs = std::make_shared<PlotInputs>();
    CLI::App* command = app.add_subcommand(
        "plot", "Draw the results window's plots as SVG: stats (traces and histograms of SStats.evn), distances "
                "(PWDist files), ties (CNet files), gof (SGof.txt: simulated bands against the observed network)");
    command->add_option("KIND", inputs->Kind, "stats, distances, ties or gof")
        ->required()
        ->check(CLI::IsMember({"stats", "distances", "ties", "gof"}));
    command->add_option("FILES", inputs->Files, "The files to draw")->required();
    command->add_option("-o,--output", inputs->Out, "The SVG file to write")->required();
    command->add_option("--from", inputs->From, "stats: the run's first line")
        ->transform(CountField(1, std::numeric_limits<std::int32_t>::max(), "lines"))
        ->capture_default_str();
    command->callback([&options, &exitStatus, inputs] {
        // Builds the run-log text, for example "ties CNet1.txt CNet2.txt -o t.svg": each file is
        // preceded by a space.
        std::string files;
        for (const auto& file : inputs->Files) files += " " + file;
        const RunLogEntry log{"plot", false, {}, inputs->Kind + files + " -o " + inputs->Out,
                              {SingleOutput(inputs->Out)}};
        // The folder is read inside the callback, after the global options are parsed; DrawPlots
        // reports what it wrote through `result`.
        exitStatus = RunCliCommand(
            options, log, [&](TaskResult& result) { DrawPlots(*inputs, options.Folder(), result); }, DoneLine("Plot"));
    });
}

}  // namespace vellamy
