// The "Fit" button of the task strip and the window that shows the fit.
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <thread>
#include <vector>

#include "FitWindow.h"
#include "MainWindow.h"
#include "RadioGroup.h"
#include "WaitHelpers.h"
#include "progress/Progress.h"

namespace vellamy {
namespace {

// Looks a child up by object name anywhere below parent. A miss is recorded as a non-fatal failure
// naming the widget, and null is returned, so callers that dereference the result need their own
// ASSERT first.
template <class W = QWidget>
W* Find(const QObject& parent, const char* name) {
    auto* widget = parent.findChild<W*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// Sets the named line edit's text with setText rather than simulated keystrokes; this also works
// on read-only boxes such as StatusBox.
void Type(const TForm1& form, const char* name, const QString& text) { Find<QLineEdit>(form, name)->setText(text); }

// The spy is made before the click, so a task that ends during the click itself is already counted
// (count() == 1); otherwise wait() blocks for TaskEnded up to testing::kTimeoutMs.
void ClickFitAndWait(TForm1& form) {
    QSignalSpy ended(&form, &TForm1::TaskEnded);
    QTest::mouseClick(Find<QPushButton>(form, "FitButton"), Qt::LeftButton);
    ASSERT_TRUE(ended.count() == 1 || ended.wait(testing::kTimeoutMs));
}

// The driver records its inputs and its thread, then fills a result with one row. `matched` is
// captured by reference, so flipping it before the second click yields a table without the
// parameter-file column and with a note.
TEST(FitButton, SitsInTheStripAndHandsTheFitItsFieldsOffTheWindowThread) {
    // Filled by the driver, so it stays empty if the click never reached the fit task.
    std::optional<FitTaskInputs> seen;
    // Compared with the test's own thread to show the fit did not run on the window thread.
    std::thread::id ranOn;
    TaskDrivers drivers;
    bool matched = true;
    // The seed and Progress arguments are unused here; Seconds and the written file make up the
    // strip's message below.
    drivers.Fit.Run = [&](const FitTaskInputs& inputs, std::uint64_t, Progress&, TaskResult& result) {
        seen = inputs;
        ranOn = std::this_thread::get_id();
        result.Seconds = 1.5;
        result.Wrote(FileKind::Fit, "Fits.txt");
        FitTable& fit = result.Fit.emplace();
        fit.Networks = 3;
        fit.Matched = matched;
        // The second field is the value shown in column 1 (the parameter file's, as the
        // core-driver test shows); it is nullopt when the terms do not match.
        fit.Rows = {{"edge", matched ? std::optional<double>(-2.4) : std::nullopt, -2.31, 0.2, 3}};
        if (!matched) fit.Note = "The terms differ";
    };
    // Only drivers.Fit is filled, so every other task button starts disabled.
    TForm1 form(drivers);
    auto* strip = Find(form, "TaskStrip");
    auto* button = Find<QPushButton>(form, "FitButton");
    EXPECT_EQ(button->parentWidget(), strip);
    EXPECT_EQ(button->text(), "Fit");
    EXPECT_TRUE(button->isEnabled());
    EXPECT_FALSE(Find<QPushButton>(form, "SimulateButton")->isEnabled()) << "no driver";

    Type(form, "SNetCountBox", "3");
    Type(form, "LogRegAttFileBox", "latt.txt");
    Type(form, "StarStopEdit", "2");
    Type(form, "PolyStopEdit", "3");
    Type(form, "SParamFileBox", "P.evn");
    Type(form, "SAttFileBox", "satt.txt");
    Type(form, "WorkersEdit", "2");
    // Item 1 of ToggleType is "Double Toggle", which reaches the fit as DoubleToggle true.
    Find<RadioGroup>(form, "ToggleType")->SetItemIndex(1);
    ClickFitAndWait(form);
    ASSERT_TRUE(seen);
    // The driver ran off the test's thread, which is the one that owns the window.
    EXPECT_NE(ranOn, std::this_thread::get_id());
    EXPECT_EQ(seen->Fit.Count, 3);
    EXPECT_EQ(seen->Fit.AttFile, "latt.txt");
    EXPECT_EQ(seen->Fit.StarStop, 2);
    // PathStopEdit was not typed, so its default "0" arrives.
    EXPECT_EQ(seen->Fit.PathStop, 0);
    EXPECT_EQ(seen->Fit.PolyStop, 3);
    EXPECT_TRUE(seen->Fit.FromNetworks);
    EXPECT_EQ(seen->Fit.Jobs, 2);
    EXPECT_EQ(seen->ParamFile, "P.evn");
    EXPECT_EQ(seen->ParamAttFile, "satt.txt");
    EXPECT_TRUE(seen->DoubleToggle);
    // The strip's Fit button always asks for the parameter file's terms; only the window's
    // FitAgainButton sends typed terms.
    EXPECT_TRUE(seen->TermsFromModel);
    // The strip names the fit, as it names every task.
    EXPECT_EQ(Find<QLineEdit>(form, "TaskMessageBox")->text(), "Fit done in 1.5 seconds: Fits.txt");

    // The window exists only after a fit has ended with a table, as a child of the form.
    auto* window = Find<FitWindow>(form, "FitWindow");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    // Non-modal, so the main window stays usable while the fit is shown.
    EXPECT_FALSE(window->isModal());
    auto* table = Find<QTableWidget>(*window, "FitTable");
    ASSERT_EQ(table->rowCount(), 1);
    // Column 0 is the term, column 1 the parameter-file value, column 2 the estimate; column 1
    // shows because Matched was true.
    EXPECT_EQ(table->item(0, 0)->text(), "edge");
    EXPECT_EQ(table->item(0, 1)->text(), "-2.4");
    EXPECT_EQ(table->item(0, 2)->text(), "-2.31");
    EXPECT_FALSE(table->isColumnHidden(1));

    // A second fit whose terms do not match: the same window, without the parameters.
    matched = false;
    // Matched is now false, so the row's parameter value is nullopt and Note is set.
    ClickFitAndWait(form);
    // Still one FitWindow: the second result refills the existing window, which is why the `table`
    // pointer taken earlier is still valid.
    EXPECT_EQ(form.findChildren<FitWindow*>().size(), 1);
    EXPECT_TRUE(table->isColumnHidden(1));
    EXPECT_TRUE(Find<QLabel>(*window, "FitNote")->text().contains("The terms differ"));
    // The note also names the file the result wrote.
    EXPECT_TRUE(Find<QLabel>(*window, "FitNote")->text().contains("Fits.txt holds every fit")) << "the result's file";
}

// The Fit button fits the parameter file's terms; the window's headline counts the networks that
// entered and names each one left out with its reason, and "Fit these terms" fits the terms
// typed in its terms box.
TEST(FitButton, TheFitWindowTellsWhoEnteredAndFitsTheTermsTypedThere) {
    std::optional<FitTaskInputs> seen;
    TaskDrivers drivers;
    // Terms echo the typed terms unless TermsFromModel is set, in which case a fixed list stands
    // for the parameter file's terms, so the terms box shows what each run used.
    drivers.Fit.Run = [&](const FitTaskInputs& inputs, std::uint64_t, Progress&, TaskResult& result) {
        seen = inputs;
        FitTable& fit = result.Fit.emplace();
        fit.Terms = inputs.TermsFromModel ? "edge,triangle" : inputs.Fit.Terms;
        fit.Batch.Networks = 3;
        fit.Batch.Entered = 2;
        // One network, numbered 2, left out with its reason: 3 networks with 2 entered gives the
        // headline "1 left out".
        fit.Batch.Left = {{2, "separation: the estimates of triangle run off to infinity"}};
    };
    TForm1 form(drivers);
    ClickFitAndWait(form);
    ASSERT_TRUE(seen);
    EXPECT_TRUE(seen->TermsFromModel);
    auto* window = Find<FitWindow>(form, "FitWindow");
    ASSERT_NE(window, nullptr);
    const QString note = Find<QLabel>(*window, "FitNote")->text();
    EXPECT_TRUE(note.startsWith("3 networks: 2 entered the fit, 1 left out")) << note.toStdString();
    EXPECT_TRUE(note.contains("network 2: separation: the estimates of triangle run off to infinity"));
    // The terms box is filled from the result's Terms.
    auto* terms = Find<QLineEdit>(*window, "FitTermsBox");
    EXPECT_EQ(terms->text(), "edge,triangle");

    // Edit the box, then FitAgainButton sends the typed terms with TermsFromModel false.
    terms->setText("edge,star2");
    // Spy made before the click so a task that ends within it is still counted.
    QSignalSpy ended(&form, &TForm1::TaskEnded);
    QTest::mouseClick(Find<QPushButton>(*window, "FitAgainButton"), Qt::LeftButton);
    ASSERT_TRUE(ended.count() == 1 || ended.wait(testing::kTimeoutMs));
    EXPECT_FALSE(seen->TermsFromModel);
    EXPECT_EQ(seen->Fit.Terms, "edge,star2");
    // The box keeps the typed terms, because the rerun's result echoes them back.
    EXPECT_EQ(terms->text(), "edge,star2");
}

// The Fit window's choice of maximum likelihood (MCMC) runs the same task with the flag set, named
// so in the strip; the pseudo-likelihood stays the choice until it is changed.
TEST(FitButton, TheMaximumLikelihoodChoiceRunsTheMcmcFitAndSaysSo) {
    // One entry per run, in click order, recording whether it was the MCMC fit.
    std::vector<bool> seen;
    TaskDrivers drivers;
    drivers.Fit.Run = [&](const FitTaskInputs& inputs, std::uint64_t, Progress&, TaskResult& result) {
        seen.push_back(inputs.MaximumLikelihood);
        result.Seconds = 2;
        // The file name depends on the flag, so the strip's message shows which fit ran.
        result.Wrote(FileKind::Fit, inputs.MaximumLikelihood ? "SFit.txt" : "SMple.txt");
        FitTable& fit = result.Fit.emplace();
        fit.Rows = {{"edge", std::nullopt, inputs.MaximumLikelihood ? -1.25 : -1.5, 0.1, 1}};
    };
    TForm1 form(drivers);
    ClickFitAndWait(form);
    auto* window = Find<FitWindow>(form, "FitWindow");
    ASSERT_NE(window, nullptr);
    auto* pseudo = Find<QRadioButton>(*window, "FitPseudoLikelihoodChoice");
    auto* mcmc = Find<QRadioButton>(*window, "FitMaximumLikelihoodChoice");
    // The pseudo-likelihood choice is checked before any change.
    EXPECT_TRUE(pseudo->isChecked());
    EXPECT_FALSE(Find<QLabel>(*window, "FitNote")->text().contains("Maximum likelihood"));

    // Checking the radio button starts nothing; the run starts at FitAgainButton.
    mcmc->setChecked(true);
    QSignalSpy ended(&form, &TForm1::TaskEnded);
    QTest::mouseClick(Find<QPushButton>(*window, "FitAgainButton"), Qt::LeftButton);
    ASSERT_TRUE(ended.count() == 1 || ended.wait(testing::kTimeoutMs));
    EXPECT_EQ(Find<QLineEdit>(form, "TaskMessageBox")->text(),
              "Fit (maximum likelihood) done in 2 seconds: SFit.txt");
    EXPECT_TRUE(Find<QLabel>(*window, "FitNote")->text().startsWith("Maximum likelihood (MCMC)"));
    // -1.25 is the estimate the driver gives only on the maximum-likelihood branch.
    EXPECT_EQ(Find<QTableWidget>(*window, "FitTable")->item(0, 2)->text(), "-1.25");
    // The strip's Fit button follows the window's choice.
    ClickFitAndWait(form);
    // The choice stays until changed, so the strip's click before this still ran MCMC.
    pseudo->setChecked(true);
    ClickFitAndWait(form);
    // Trace: the first strip click runs the default pseudo-likelihood (false), FitAgain with MCMC
    // checked runs true, the strip click that follows keeps true, and after pseudo is checked
    // again the last run is false.
    EXPECT_EQ(seen, (std::vector<bool>{false, true, true, false}));
    EXPECT_EQ(Find<QLineEdit>(form, "TaskMessageBox")->text(), "Fit done in 2 seconds: SMple.txt");
}

// "Goodness of fit" is offered once a maximum-likelihood fit is shown; it runs the gof task with
// the fit's fields and shows the file it wrote.
TEST(FitButton, GoodnessOfFitFollowsAMaximumLikelihoodFitAndShowsItsTable) {
    // A temporary working folder, which the gof task receives as its Folder.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    std::optional<GofInputs> seen;
    TaskDrivers drivers;
    // Networks = 3 becomes the upper bound of the FitGofNetwork spin box.
    drivers.Fit.Run = [](const FitTaskInputs&, std::uint64_t, Progress&, TaskResult& result) {
        FitTable& fit = result.Fit.emplace();
        fit.Rows = {{"edge", std::nullopt, -1.25, 0.1, 1}};
        fit.Networks = 3;
    };
    // Records the gof inputs and returns a one-row table that the window prints under the written
    // file's name.
    drivers.Gof.Run = [&](const GofInputs& inputs, std::uint64_t seed, Progress&, TaskResult& result) {
        seen = inputs;
        result.Seed = seed;
        result.Gof = GofTable{"0", {"SNet2.txt: 100 networks simulated"}, {{"model", "edge", 5, 4.5, 3, 7, 0.75}}};
        result.Wrote(FileKind::GoodnessOfFit, "SGof.txt");
    };
    TForm1 form(drivers);
    form.SetWorkingFolder(folder.path());
    Type(form, "LogRegAttFileBox", "latt.txt");
    Type(form, "StarStopEdit", "2");
    Type(form, "WorkersEdit", "3");
    ClickFitAndWait(form);
    auto* window = Find<FitWindow>(form, "FitWindow");
    ASSERT_NE(window, nullptr);
    auto* gof = Find<QPushButton>(*window, "FitGofButton");
    EXPECT_FALSE(gof->isEnabled()) << "a pseudo-likelihood fit has no goodness of fit";

    // Only a maximum-likelihood fit enables the goodness-of-fit button.
    Find<QRadioButton>(*window, "FitMaximumLikelihoodChoice")->setChecked(true);
    ClickFitAndWait(form);
    ASSERT_TRUE(gof->isEnabled());
    // Any network of the fit can be checked, none beyond it.
    auto* network = Find<QSpinBox>(*window, "FitGofNetwork");
    // QSpinBox clamps to its maximum, here the fit's 3 networks, so 5 reads back as 3.
    network->setValue(5);
    EXPECT_EQ(network->value(), 3);
    network->setValue(2);
    QSignalSpy ended(&form, &TForm1::TaskEnded);
    QTest::mouseClick(gof, Qt::LeftButton);
    ASSERT_TRUE(ended.count() == 1 || ended.wait(testing::kTimeoutMs));
    ASSERT_TRUE(seen);
    // Folder is the window's working folder.
    EXPECT_EQ(seen->Folder, std::filesystem::path(folder.path().toStdString()));
    // The network and its attribute file are those SFit.txt records for it.
    EXPECT_TRUE(seen->AttFile.empty()) << seen->AttFile;
    EXPECT_TRUE(seen->Net.empty()) << seen->Net;
    // Jobs comes from WorkersEdit ("3").
    EXPECT_EQ(seen->Jobs, 3);
    EXPECT_EQ(seen->FitFile, "SFit.txt");
    // Network is the spin box value chosen above.
    EXPECT_EQ(seen->Network, 2);
    EXPECT_TRUE(Find<QLineEdit>(form, "TaskMessageBox")->text().startsWith("Goodness of fit done in"));
    auto* text = Find<QPlainTextEdit>(*window, "FitGofText");
    EXPECT_FALSE(text->isHidden());
    // The text opens with the written file's name, then the table's lines, then a header row
    // starting "statistic ".
    EXPECT_TRUE(text->toPlainText().startsWith("SGof.txt:\nSNet2.txt: 100 networks simulated\nstatistic ")) << text->toPlainText().toStdString();
    // Columns are padded by one or more spaces, and `$` without multiline mode anchors the model
    // row at the very end of the text.
    EXPECT_TRUE(text->toPlainText().contains(QRegularExpression("\nmodel +edge +5 +4.5 +3 +7 +0.75$")))
        << text->toPlainText().toStdString();

    // A later pseudo-likelihood fit takes the offer and the stale table away.
    Find<QRadioButton>(*window, "FitPseudoLikelihoodChoice")->setChecked(true);
    // A pseudo-likelihood fit both disables the button and hides the previous gof text.
    ClickFitAndWait(form);
    EXPECT_FALSE(gof->isEnabled());
    EXPECT_TRUE(text->isHidden());
}

// A stopped fit says so in the strip and leaves StatusBox, which belongs to the simulation.
TEST(FitButton, AStoppedFitSaysSoInTheStripOnly) {
    // The driver blocks in the gate, calling progress.CheckStop, until the Stop click ends the
    // task.
    testing::Gate gate;
    TaskDrivers drivers;
    drivers.Fit.Run = [&](const FitTaskInputs&, std::uint64_t, Progress& progress, TaskResult&) {
        gate.Wait([&] { progress.CheckStop(); });
    };
    TForm1 form(drivers);
    // Type writes into the read-only StatusBox so that any change by the fit would show.
    Type(form, "StatusBox", "kept");
    // Spy made before the click so TaskEnded from the stop is caught.
    QSignalSpy ended(&form, &TForm1::TaskEnded);
    QTest::mouseClick(Find<QPushButton>(form, "FitButton"), Qt::LeftButton);
    // Shown right at the click, while the driver is still blocked in the gate.
    EXPECT_EQ(Find<QLineEdit>(form, "TaskMessageBox")->text(), "Fit running");
    QTest::mouseClick(Find<QPushButton>(form, "StopButton"), Qt::LeftButton);
    // Only wait() here: the task cannot end before Stop is clicked.
    ASSERT_TRUE(ended.wait(testing::kTimeoutMs));
    EXPECT_EQ(Find<QLineEdit>(form, "TaskMessageBox")->text(), "Fit stopped");
    EXPECT_EQ(Find<QLineEdit>(form, "StatusBox")->text(), "kept");
    // No FitWindow is made for a stopped fit.
    EXPECT_EQ(form.findChild<FitWindow*>("FitWindow"), nullptr) << "no table of a stopped fit";
}

// The core driver fits "SNet" + k + ".txt" in the working folder and sets the means beside the
// parameter file's.
TEST(FitButton, CoreDriverFitsTheNetworksOfTheLogRegGroup) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Writes a file into the temporary working folder, where the core drivers look for their
    // files.
    auto write = [&](const QString& name, const QByteArray& text) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    // Six nodes, no attributes, and only the edge term, valued -0.5; STARS, PATHS and POLYS are
    // empty, so the fit has one row.
    write("SParams.evn", "NODES 6\r\nBURN  0\r\nSTEPS 0\r\nSAMPL 2\r\nATTRS 0\r\nEDGE:      -0.5\r\nSTARS:     \r\n"
                         "PATHS:     \r\nPOLYS:     \r\n");
    // An attribute file with zero attributes, matching ATTRS 0 above.
    write("iduy2-attnull.txt", "ATTS: 0\r\n");
    write("SNet1.txt", "NONODE 6\r\n1 2\r\n2 3\r\n4 5\r\n1 6\r\n5 6\r\n\r\n");  // 5 ties of 15 dyads
    write("SNet2.txt", "NONODE 6\r\n1 2\r\n3 4\r\n5 6\r\n\r\n");             // 3 of 15
    // No drivers passed, so the buttons run the core tasks.
    TForm1 form;
    form.SetWorkingFolder(folder.path());
    // A count of 2 makes the fit read SNet1.txt and SNet2.txt.
    Type(form, "SNetCountBox", "2");
    ClickFitAndWait(form);
    auto* window = Find<FitWindow>(form, "FitWindow");
    ASSERT_NE(window, nullptr);
    auto* table = Find<QTableWidget>(*window, "FitTable");
    ASSERT_EQ(table->rowCount(), 1);
    // Column 1 holds the EDGE value from SParams.evn.
    EXPECT_EQ(table->item(0, 1)->text(), "-0.5");
    // The mean of log(5/10) and log(3/12).
    EXPECT_EQ(table->item(0, 2)->text(), QString::number((std::log(0.5) + std::log(0.25)) / 2, 'g', 6));
    // The pseudo-likelihood fit writes SMple.txt in the working folder.
    EXPECT_TRUE(QFile::exists(folder.filePath("SMple.txt")));

    // The maximum-likelihood choice fits the same networks into SFit.txt, and its goodness of fit
    // checks the first one's estimate into SGof.txt.
    Find<QRadioButton>(*window, "FitMaximumLikelihoodChoice")->setChecked(true);
    // Typed before the click, since fields are read when the task starts.
    Type(form, "SeedEdit", "7");
    ClickFitAndWait(form);
    EXPECT_TRUE(Find<QLineEdit>(form, "TaskMessageBox")->text().startsWith("Fit (maximum likelihood) done in"))
        << Find<QLineEdit>(form, "TaskMessageBox")->text().toStdString();
    ASSERT_TRUE(QFile::exists(folder.filePath("SFit.txt")));
    EXPECT_TRUE(Find<QLabel>(*window, "FitNote")->text().startsWith("Maximum likelihood (MCMC)"));
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->item(0, 0)->text(), "edge");
    QSignalSpy ended(&form, &TForm1::TaskEnded);
    // The spin box is left at its initial value.
    QTest::mouseClick(Find<QPushButton>(*window, "FitGofButton"), Qt::LeftButton);
    ASSERT_TRUE(ended.count() == 1 || ended.wait(testing::kTimeoutMs));
    EXPECT_TRUE(Find<QLineEdit>(form, "TaskMessageBox")->text().startsWith("Goodness of fit done in"))
        << Find<QLineEdit>(form, "TaskMessageBox")->text().toStdString();
    EXPECT_TRUE(QFile::exists(folder.filePath("SGof.txt")));
    // The gof file written by the core task has a p-value column, which the window shows.
    EXPECT_TRUE(Find<QPlainTextEdit>(*window, "FitGofText")->toPlainText().contains("p-value"));
}

}  // namespace
}  // namespace vellamy
