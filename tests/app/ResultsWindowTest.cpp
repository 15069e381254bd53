// The strip's Seed field and done message, and the results window after the example pipeline.
#include <QChart>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QRadioButton>
#include <QScatterSeries>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "MainWindow.h"
#include "ResultsWindow.h"
#include "WaitHelpers.h"
#include "gof/GoodnessOfFit.h"
#include "io/Errors.h"
#include "io/TextWriter.h"
#include "progress/Progress.h"

namespace vellamy {
namespace {

// Uses EXPECT_NE rather than ASSERT_NE because ASSERT macros return void and cannot be used in a
// function that returns a value; a missing field is reported by its object name and null is
// returned.
QLineEdit* Edit(const QWidget& form, const char* name) {
    auto* field = form.findChild<QLineEdit*>(name);
    EXPECT_NE(field, nullptr) << name;
    return field;
}

// The spy is made before the click, so a TaskEnded emitted during the click itself is counted. A
// count of 1 then skips the wait, which would otherwise sit out the timeout for a signal that has
// already come.
void ClickAndWait(TForm1& form, const char* button) {
    QSignalSpy ended(&form, &TForm1::TaskEnded);
    QTest::mouseClick(form.findChild<QPushButton*>(button), Qt::LeftButton);
    ASSERT_TRUE(ended.count() == 1 || ended.wait(testing::kTimeoutMs)) << button;
}

// Clicks, then Stop, and waits for the task's end.
void ClickStopAndWait(TForm1& form, const char* button) {
    // Stop is clicked straight after the start, while the task's body still holds it (a Gate in
    // the tests), so the end the spy sees is the stopped one.
    QSignalSpy ended(&form, &TForm1::TaskEnded);
    QTest::mouseClick(form.findChild<QPushButton*>(button), Qt::LeftButton);
    QTest::mouseClick(form.findChild<QPushButton*>("StopButton"), Qt::LeftButton);
    ASSERT_TRUE(ended.count() == 1 || ended.wait(testing::kTimeoutMs)) << button;
}

// Drivers that write nothing but report files (those a stop leaves too), and remember the seed
// they were given.
struct FakeTasks {
    // One entry per run whose inputs draw, in call order. Tasks that draw nothing, such as the
    // count, add none, so the seed test can compare the whole list.
    std::vector<std::uint64_t> seeds;
    // Runs last in every driver, after seed, time, files and warnings are set. A body that throws
    // therefore still leaves them in the result, which the stopped and failed messages rely on.
    std::function<void()> body = [] {};
    // Copied into each result when the driver runs, so changing it between clicks affects only the
    // next run.
    std::vector<std::string> warnings;
    // Names stem1.txt to stemN.txt, all of one kind; a count below 1 gives an empty list. For
    // example, Batch(FileKind::Network, "SNet", 2) gives SNet1.txt and SNet2.txt.
    static std::vector<OutputFile> Batch(FileKind kind, const std::string& stem, int count) {
        std::vector<OutputFile> files;
        for (int k = 1; k <= count; ++k) files.push_back({kind, stem + std::to_string(k) + ".txt"});
        return files;
    }
    // The driver captures this, so the FakeTasks must outlive every form built from its drivers;
    // the file list is captured by value when Drivers() is called.
    template <class Inputs>
    Driver<Inputs> Reporting(std::vector<OutputFile> files) {
        return {{}, [this, files](const Inputs& inputs, std::uint64_t seed, Progress&, TaskResult& result) {
                    if (DescribeRun(inputs).Draws) {
                        seeds.push_back(seed);
                        result.Seed = seed;
                    }
                    // A fixed time, so every done line reads "done in 2.5 seconds".
                    result.Seconds = 2.5;
                    result.Files = files;
                    result.Warnings = warnings;
                    body();
                }};
    }
    // The count's driver names no files, so its done line has no file part. Infect adds a Summary
    // file after its three distances, which the done line lists by name, not by count.
    TaskDrivers Drivers() {
        TaskDrivers d;
        d.Simulate = Reporting<SimulateInputs>(Batch(FileKind::Network, "SNet", 2));
        d.LogReg = Reporting<LogRegInputs>(Batch(FileKind::LogReg, "SLogReg", 200));
        d.CNet = Reporting<CNetInputs>(Batch(FileKind::CNet, "CNet", 10));
        auto infect = Batch(FileKind::Distances, "PWDist", 3);
        infect.push_back({FileKind::Summary, "pwmeta.txt"});
        d.Infect = Reporting<InfectInputs>(infect);
        d.Count = Reporting<CountStatsInputs>({});
        return d;
    }
};

TEST(TaskStrip, EveryTaskSaysWhenItIsDoneWhatItWroteOrWhyItEnded) {
    FakeTasks tasks;
    TForm1 form(tasks.Drivers());
    // The message field is read-only.
    QLineEdit* message = Edit(form, "TaskMessageBox");
    ASSERT_TRUE(message->isReadOnly());
    const std::pair<const char*, QString> done[] = {
        {"StatCountButton", "Count stats done in 2.5 seconds"},
        {"SimulateButton", "Simulation done in 2.5 seconds: 2 SNet files"},
        {"LogRegButton", "LogReg done in 2.5 seconds: 200 LogReg files"},
        {"SimCNetButton", "CNet done in 2.5 seconds: 10 CNet files"},
        {"InfectEvolButton", "Infect/Evolve done in 2.5 seconds: 3 PWDist files, pwmeta.txt"},
    };
    // Each task runs to its end before the next click, so the message read is that task's own.
    for (const auto& [button, text] : done) {
        ClickAndWait(form, button);
        EXPECT_EQ(message->text(), text) << button;
    }
    // The results come with no figures: the window plots nothing, whatever files they name.
    EXPECT_EQ(form.ResultsView()->ChartCount(), 0);

    // A stop, and an error: StatusBox stays the simulation's.
    Edit(form, "StatusBox")->setText("kept");
    // The stop check throws on its first poll, about 2 ms in. The task therefore ends stopped
    // whether or not the Stop click reaches it first, and the gate is never opened.
    testing::Gate gate;
    tasks.body = [&] { gate.Wait([] { throw TaskStopped(); }); };
    ClickStopAndWait(form, "LogRegButton");
    // A stopped line has no time, and it names the files with "written" after them.
    EXPECT_EQ(message->text(), "LogReg stopped: 200 LogReg files written");
    EXPECT_EQ(Edit(form, "StatusBox")->text(), "kept");
    // A failure opens a message box, and the line names the task followed by the error's display
    // text.
    tasks.body = [] { throw FileError(2, "CParams.evn"); };
    // Made before the click, so its 5 ms timer is already polling when the modal box opens, and it
    // closes the box.
    testing::MessageBoxCatcher box;
    ClickAndWait(form, "SimCNetButton");
    EXPECT_TRUE(box.shown);
    EXPECT_EQ(message->text(), "CNet: File not found, CParams.evn");
    EXPECT_EQ(Edit(form, "StatusBox")->text(), "kept");
}

// A task's warnings: counted in the done line and listed in the results window, below what the
// task shows there, or alone when it shows nothing; they stay until the window shows another
// task's results.
TEST(TaskStrip, WarningsAreCountedInTheDoneLineAndListedInTheResultsWindow) {
    FakeTasks tasks;
    TForm1 form(tasks.Drivers());
    QLineEdit* message = Edit(form, "TaskMessageBox");
    ResultsWindow* results = form.ResultsView();
    // A single warning is counted in the singular after a semicolon.
    tasks.warnings = {"SNet7.txt has no ties"};
    ClickAndWait(form, "LogRegButton");
    EXPECT_EQ(message->text(), "LogReg done in 2.5 seconds: 200 LogReg files; 1 warning");
    ASSERT_TRUE(results->isVisible());
    // LogReg shows nothing of its own, so the heading is only the task name and the warning count.
    EXPECT_EQ(results->Heading(), "LogReg: 1 warning");
    EXPECT_EQ(results->Warnings(), QStringList{"SNet7.txt has no ties"});

    tasks.warnings = {"first", "second"};
    ClickAndWait(form, "StatCountButton");
    EXPECT_EQ(message->text(), "Count stats done in 2.5 seconds; 2 warnings");
    // The count has its own heading, and the warnings are listed below it rather than replacing
    // it.
    EXPECT_TRUE(results->Heading().startsWith("Count stats in SCountNet.evn:")) << "the count's own text stays";
    EXPECT_EQ(results->Warnings(), (QStringList{"first", "second"}));

    // A stopped task's warnings are listed too.
    testing::Gate gate;
    tasks.warnings = {"late"};
    // The same stop check as in the previous test: the task ends stopped after its first poll,
    // still carrying the warning.
    tasks.body = [&] { gate.Wait([] { throw TaskStopped(); }); };
    ClickStopAndWait(form, "SimCNetButton");
    EXPECT_EQ(message->text(), "CNet stopped: 10 CNet files written; 1 warning");
    EXPECT_EQ(results->Warnings(), QStringList{"late"});

    tasks.warnings.clear();
    // This body throws nothing and there are no warnings, so the next run ends done and quietly.
    tasks.body = [] {};
    ClickAndWait(form, "LogRegButton");
    EXPECT_EQ(message->text(), "LogReg done in 2.5 seconds: 200 LogReg files");
    EXPECT_EQ(results->Warnings(), QStringList{"late"}) << "a task that shows nothing leaves the window";
    // The count shows its own results, which replace the earlier warnings.
    ClickAndWait(form, "StatCountButton");
    EXPECT_TRUE(results->Warnings().isEmpty());
}

// The plots come from the figures the result carries, whatever files it names.
TEST(TaskStrip, TheResultsWindowPlotsTheFiguresOfTheResult) {
    // Only the CNet driver is set here.
    TaskDrivers drivers;
    drivers.CNet.Run = [](const CNetInputs&, std::uint64_t seed, Progress&, TaskResult& result) {
        result.Seed = seed;
        // A result carrying one TieFigures gives one chart titled with its file name, and the
        // heading names that file too.
        result.Ties = TieFigures{"Run1.txt", {{0, 1, 2}, {3, 4}}};
    };
    TForm1 form(drivers);
    ClickAndWait(form, "SimCNetButton");
    ResultsWindow* results = form.ResultsView();
    ASSERT_TRUE(results->isVisible());
    EXPECT_EQ(results->Heading(), "CNet: ties over time in Run1.txt");
    ASSERT_EQ(results->ChartCount(), 1);
    EXPECT_EQ(results->Chart(0)->title(), "ties over time: Run1.txt");
}

// After a maximum-likelihood fit, "Goodness of fit" in the Fit window: the charts of the table
// its result carries, each of which saves as the others do; a stopped one leaves them.
TEST(TaskStrip, TheResultsWindowShowsTheChartsOfAGoodnessOfFit) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    TaskDrivers drivers;
    drivers.Fit.Run = [](const FitTaskInputs&, std::uint64_t, Progress&, TaskResult& result) {
        // emplace() gives the result a fit; a single edge row is enough for the goodness of fit
        // that follows.
        result.Fit.emplace().Rows = {{"edge", std::nullopt, -1.25, 0.1, 1}};
    };
    // Captured by reference, so setting it later makes the same driver throw TaskStopped on its
    // next run.
    bool stopped = false;
    drivers.Gof.Run = [&](const GofInputs&, std::uint64_t, Progress&, TaskResult& result) {
        if (stopped) throw TaskStopped();
        GofResult gof;
        // The six rows fall into four statistics: degree, esp, distance and model. That is why
        // four charts are expected below.
        gof.Rows = {{"degree", "0", 3, 2.5, 1, 4, 0.8}, {"degree", "1", 4, 4.5, 2, 7, 1},
                    {"esp", "0", 5, 5, 3, 7, 1},        {"distance", "1", 5, 5, 3, 7, 1},
                    {"distance", "unreachable", 16, 14, 9, 20, 0.6}, {"model", "edge", 5, 5, 3, 7, 1}};
        result.Gof = GofTable{"0", GofNotes(gof, "SNet1.txt: 100 networks simulated"), gof.Rows};
        // Recording the file lets the heading name SGof.txt first, before the notes.
        result.Wrote(FileKind::GoodnessOfFit, "SGof.txt");
    };
    TForm1 form(drivers);
    form.SetWorkingFolder(folder.path());
    // The first fit runs with whichever method the form starts with. The maximum-likelihood choice
    // is looked up only after it, and the second fit is the one the goodness of fit follows.
    ClickAndWait(form, "FitButton");
    auto* maximumLikelihood = form.findChild<QRadioButton*>("FitMaximumLikelihoodChoice");
    ASSERT_NE(maximumLikelihood, nullptr);
    maximumLikelihood->setChecked(true);
    ClickAndWait(form, "FitButton");
    ResultsWindow* results = form.ResultsView();
    ClickAndWait(form, "FitGofButton");
    ASSERT_TRUE(results->isVisible());
    EXPECT_TRUE(results->Heading().startsWith("Goodness of fit: SGof.txt; SNet1.txt: 100 networks simulated; "
                                              "distances: from every node"))
        << results->Heading().toStdString();
    ASSERT_EQ(results->ChartCount(), 4);
    EXPECT_EQ(results->Chart(0)->title(), "degree");
    // The distance rows' chart, the third of the four, is titled "geodesic distance".
    EXPECT_EQ(results->Chart(2)->title(), "geodesic distance");
    // Series 2 of the degree chart is the observed line. Its points are (value, observed) from the
    // two degree rows: "0" gives (0, 3) and "1" gives (1, 4).
    auto* observed = qobject_cast<QLineSeries*>(results->Chart(0)->series().value(2));
    ASSERT_NE(observed, nullptr);
    EXPECT_EQ(observed->points(), (QList<QPointF>{{0, 3}, {1, 4}}));
    // A goodness of fit hides the diagnostics table.
    EXPECT_FALSE(results->DiagnosticsTable()->isVisible());
    // The file extension chooses the format: chart 3, the model chart, is saved as PNG here and
    // chart 0 as SVG below.
    EXPECT_TRUE(results->SaveChart(3, folder.filePath("model.png")));
    EXPECT_FALSE(QImage(folder.filePath("model.png")).isNull());
    EXPECT_TRUE(results->SaveChart(0, folder.filePath("degree.svg")));
    QFile svg(folder.filePath("degree.svg"));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    EXPECT_TRUE(svg.readAll().contains("<svg"));

    stopped = true;
    // A stopped goodness of fit leaves the four charts of the last finished one.
    ClickAndWait(form, "FitGofButton");
    EXPECT_EQ(results->ChartCount(), 4);
}

TEST(TaskStrip, ASeedTypedInTheSeedFieldIsTheRunsSeedAndTheWindowsOwnSeedsGoOn) {
    FakeTasks tasks;
    // Fixes the window's own seed sequence, whose first seed is 20240601.
    TForm1 form(tasks.Drivers(), SeedSource(20240601));
    QLineEdit* seed = Edit(form, "SeedEdit");
    EXPECT_EQ(seed->text(), "");
    EXPECT_FALSE(seed->isReadOnly());
    // No seed is typed, so this run takes the window's first own seed.
    ClickAndWait(form, "SimulateButton");
    seed->setText("42");
    ClickAndWait(form, "SimCNetButton");
    EXPECT_EQ(Edit(form, "SeedBox")->text(), "Seed: 42");
    // The typed 42 is still in the field, so Infect draws with 42 too.
    ClickAndWait(form, "InfectEvolButton");
    // A leading blank is accepted, and 2^64 - 1 is the largest seed; a trailing blank is refused
    // below.
    seed->setText(" 18446744073709551615");
    ClickAndWait(form, "SimulateButton");
    seed->clear();
    // Cleared again, the run takes the window's second own seed. The typed runs in between did not
    // advance the sequence.
    ClickAndWait(form, "SimulateButton");
    // The window's own sequence is not used up by the typed seeds.
    EXPECT_EQ(tasks.seeds, (std::vector<std::uint64_t>{20240601, 42, 42, 18446744073709551615ULL, 470456245648421624}));

    // A minus sign, a fraction, 2^64 and a trailing blank are each refused with a box.
    for (const QString bad : {"-1", "4.5", "18446744073709551616", "12 "}) {
        seed->setText(bad);
        testing::MessageBoxCatcher box;
        // A plain click, not ClickAndWait, because a refused seed starts no task and so no
        // TaskEnded comes.
        QTest::mouseClick(form.findChild<QPushButton*>("SimCNetButton"), Qt::LeftButton);
        EXPECT_TRUE(box.shown) << bad.toStdString();
        EXPECT_EQ(box.text.toStdString(), ("'" + bad + "' is not a valid integer value\nSeed").toStdString());
        EXPECT_FALSE(form.TaskRunning());
    }
    EXPECT_EQ(tasks.seeds.size(), 5u) << "a refused seed starts nothing";
}

// The example folder's pipeline through the core drivers: each drawing task shows its plots,
// and a typed seed repeats the simulation's lines exactly.
class ExamplePipeline : public ::testing::Test {
protected:
    // Each run works in a fresh copy of the examples folder. The stop sizes of 3 give the
    // statistics ties, star2, star3, path3 and poly3.
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        for (const auto& entry : std::filesystem::directory_iterator(VELLAMY_EXAMPLES))
            std::filesystem::copy(entry.path(), std::filesystem::path(folder_.path().toStdString()) / entry.path().filename());
        form_.SetWorkingFolder(folder_.path());
        Edit(form_, "StarStopEdit")->setText("3");
        Edit(form_, "PathStopEdit")->setText("3");
        Edit(form_, "PolyStopEdit")->setText("3");
    }
    // Reads the whole statistics file; simulations append to it, so tests compare its growth.
    QByteArray Stats() const {
        QFile file(folder_.filePath("SStats.evn"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    // Declared before form_, so the folder exists before the form and outlives it.
    QTemporaryDir folder_;
    TForm1 form_;
};

// The simulation appends its lines. Two runs from seed 7 therefore leave the first run's bytes
// twice over.
TEST_F(ExamplePipeline, TheSeedFieldRepeatsASimulationLineForLine) {
    Edit(form_, "SeedEdit")->setText("7");
    ClickAndWait(form_, "SimulateButton");
    const QByteArray first = Stats();
    ClickAndWait(form_, "SimulateButton");
    const QByteArray both = Stats();
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(both, first + first);
    EXPECT_EQ(Edit(form_, "SeedBox")->text(), "Seed: 7");
    Edit(form_, "SeedEdit")->clear();
    ClickAndWait(form_, "SimulateButton");
    // mid(both.size()) holds only the third run's lines, drawn with the window's own seed.
    EXPECT_NE(Stats().mid(both.size()), first) << "the window's own seed draws other lines";
}

TEST_F(ExamplePipeline, EachDrawingTaskShowsItsPlotsInOneReusedWindowThatNeverBlocksTheMainOne) {
    ResultsWindow* results = form_.ResultsView();
    ASSERT_NE(results, nullptr);
    EXPECT_FALSE(results->isVisible());

    ClickAndWait(form_, "SimulateButton");
    ASSERT_TRUE(results->isVisible());
    EXPECT_FALSE(results->isModal());
    // No modal widget is active, and the main window's buttons stay enabled while the results are
    // shown.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(form_.findChild<QPushButton*>("LogRegButton")->isEnabled());
    // ties, star2, star3, path3, poly3, then the model's terms of STerms.txt (edge, star2, triangle
    // and two attribute dyad terms): a trace and a histogram each; the example samples 200 times.
    ASSERT_EQ(results->ChartCount(), 20);
    EXPECT_EQ(results->Chart(0)->title(), "ties: trace");
    EXPECT_EQ(results->Chart(9)->title(), "poly3: histogram");
    EXPECT_EQ(results->Chart(10)->title(), "edge: trace");
    EXPECT_EQ(results->Chart(19)->title(), "att1:dyad-of-two-1s: histogram");
    auto* trace = qobject_cast<QLineSeries*>(results->Chart(0)->series().value(0));
    ASSERT_NE(trace, nullptr);
    EXPECT_EQ(trace->count(), 200);
    const QList<QByteArray> lines = Stats().split('\n');
    // Trace x values start at 1. The y value is the first field of the statistics file's first
    // line, its tie count.
    EXPECT_EQ(trace->at(0), QPointF(1, lines[0].split(' ')[0].toDouble())) << "the first line's tie count";
    QTableWidget* table = results->DiagnosticsTable();
    // Ten rows: five statistics followed by five model terms, so row 5 is the first term, edge.
    ASSERT_EQ(table->rowCount(), 10);
    EXPECT_EQ(table->item(0, 1)->text(), "ties");
    EXPECT_EQ(table->item(5, 1)->text(), "edge");
    EXPECT_EQ(table->item(0, 2)->text(), "200");
    QFile diag(folder_.filePath("SDiag.txt"));
    ASSERT_TRUE(diag.open(QIODevice::ReadOnly));
    // Line index 2 of SDiag.txt is the ties row. simplified() collapses runs of blanks, so
    // single-spaced fields can be matched against the table's column 3.
    const QByteArray tiesLine = diag.readAll().split('\n').value(2).simplified();
    EXPECT_TRUE(tiesLine.startsWith("1 ties 200 " + table->item(0, 3)->text().toLatin1() + " "))
        << "the window shows the table of SDiag.txt: " << tiesLine.toStdString();

    // Each plot saves as PNG or SVG.
    EXPECT_TRUE(results->SaveChart(0, folder_.filePath("trace.png")));
    EXPECT_EQ(QImage(folder_.filePath("trace.png")).isNull(), false);
    EXPECT_TRUE(results->SaveChart(1, folder_.filePath("histogram.svg")));
    QFile svg(folder_.filePath("histogram.svg"));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    EXPECT_TRUE(svg.readAll().contains("<svg"));

    // Closed, then shown again (the same window) by the next task.
    results->close();
    EXPECT_FALSE(results->isVisible());
    ClickAndWait(form_, "SimCNetButton");
    // The same window object is shown again after being closed.
    EXPECT_EQ(form_.ResultsView(), results);
    ASSERT_TRUE(results->isVisible());
    ASSERT_EQ(results->ChartCount(), 1);
    EXPECT_EQ(results->Chart(0)->title(), "ties over time: CNet1.txt");
    EXPECT_FALSE(results->DiagnosticsTable()->isVisible());

    ClickAndWait(form_, "InfectEvolButton");
    ASSERT_EQ(results->ChartCount(), 2);
    auto* infected = qobject_cast<QScatterSeries*>(results->Chart(1)->series().value(0));
    ASSERT_NE(infected, nullptr);
    EXPECT_EQ(infected->count(), 10 * 20) << "10 networks, 20 runs each";
}

// A warning of the core's own, end to end: a run log that cannot be written never fails the task.
TEST_F(ExamplePipeline, ARunLogThatCannotBeWrittenIsAWarningOfTheTask) {
    // A folder under the log's name leaves the log unwritable while the count itself still
    // succeeds.
    ASSERT_TRUE(QDir(folder_.path()).mkdir("vellamy-runs.log"));
    ClickAndWait(form_, "StatCountButton");
    EXPECT_FALSE(Edit(form_, "StatusBox")->text().isEmpty()) << "the count is done";
    const QString done = Edit(form_, "TaskMessageBox")->text();
    EXPECT_TRUE(done.startsWith("Count stats done in ") && done.endsWith("; 1 warning")) << done.toStdString();
    const QStringList warnings = form_.ResultsView()->Warnings();
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].startsWith("The run log vellamy-runs.log could not be written: "))
        << warnings[0].toStdString();
}

}  // namespace
}  // namespace vellamy
