#pragma once
// The main window: one group of fields per task, the shared stop sizes, the status field, and
// below them a strip with the task's progress, Stop, the working folder, the last run's seed, the
// number of workers, a seed to repeat a run with, and what the last task did.
//
// Each button handler launches one WindowTask: its reader fills the core's inputs from the fields
// at the click (integer fields converted there, so a bad one is refused before anything starts),
// the task may ask first, and StartTask runs its driver on a worker thread while every control
// is locked. A task that draws gets the next seed of the window's SeedSource, so that no two
// tasks of one window share their draws, unless the "Seed" field holds a whole number: then it
// draws from that one, and repeats a run. When a task ends, the strip says so, the results
// window shows the figures its result carries and lists its warnings.
#include <QElapsedTimer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "TaskDrivers.h"
#include "TaskRunner.h"
#include "WindowTask.h"
#include "random/Random.h"
#include "random/SeedSource.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace vellamy {

class FitWindow;
class Progress;
class RadioGroup;
class ResultsWindow;

// "Done in " + seconds + " seconds" with the decimal separator of the user's locale.
QString ElapsedTimeMessage(double seconds);

class TForm1 : public QWidget {
    Q_OBJECT

public:
    // `seeds` starts from the clock at program start; tests hand in a fixed one.
    explicit TForm1(TaskDrivers drivers = CoreDrivers(), SeedSource seeds = SeedSource(ClockSeed()),
                    QWidget* parent = nullptr);
    ~TForm1() override;

    // What a task shows of its end beyond the strip, on the GUI thread.
    struct TaskEnds {
        std::function<void(const TaskResult&)> Done;
        std::function<void()> Stopped;
    };
    // Runs `work` on the worker thread; when it ends the strip says so under `name`, the seed box
    // shows the result's seed, the results window its figures and warnings, an error the error
    // box, and `ends` what the task shows. The seed of a task that draws shows from its start,
    // so that a run stopped or failed can be repeated. Returns false (and starts nothing) while
    // another task runs.
    bool StartTask(const QString& name, TaskRunner::Work work, TaskEnds ends = {},
                   std::optional<std::uint64_t> seed = std::nullopt);
    bool TaskRunning() const { return runner_->IsRunning(); }

    // The folder every file name of a task is resolved against.
    std::filesystem::path WorkingFolder() const;
    void SetWorkingFolder(const QString& folder);

    // The window with the plots of the last task that made any (hidden until then).
    ResultsWindow* ResultsView() const { return resultsWindow_.get(); }

    // The application's standard error box.
    void ShowError(const QString& text);

signals:
    // A task has ended and its outcome is shown (after the error box is closed, for an error).
    void TaskEnded();

public slots:
    void SimulateButtonClick();
    void LogRegButtonClick();
    void SimCNetButtonClick();
    void InfectEvolButtonClick();
    void StatCountButtonClick();
    void FitButtonClick();
    void StopButtonClick();
    void WorkingFolderButtonClick();

protected:
    // While a task runs, asks first whether to stop it and quit.
    void closeEvent(QCloseEvent* event) override;

private:
    // The controls, group by group.
    void BuildControls();
    void BuildSimulationGroup();
    void BuildStatusField();
    void BuildArrows();
    void BuildStopSizeGroup();
    void BuildCountGroup();
    void BuildLogRegGroup();
    void BuildCNetGroup();
    void BuildInfectionGroup();
    void BuildTaskStrip();
    // Captions, tooltips and the Tab order (ControlGuide.cpp).
    void DescribeControls();
    // The one place that enables and locks the controls for a running or an idle window.
    void SetTaskRunning(bool running);
    void TaskFinished(TaskRunner::Outcome outcome, const QString& text, const TaskResult& result);
    void ShowSeed(const std::optional<std::uint64_t>& seed);
    void ShowProgress();

    // Reads the task's inputs, takes its seed, asks its question and starts it.
    template <class Inputs>
    void Launch(const WindowTask<Inputs>& task);
    // The fit of the parameter file's terms (nothing given) or of the terms given.
    void LaunchFit(const std::optional<std::string>& terms);
    // The goodness of fit of the first network's estimate in the maximum-likelihood fit file.
    void LaunchGof(int network);
    // A yes/no box: true for yes.
    bool Asks(const TaskQuestion& question);
    // Each task's inputs from the fields; a field that does not convert throws.
    template <class Inputs>
    void ReadStopSizes(Inputs& inputs) const;
    SimulateInputs ReadSimulateInputs() const;
    LogRegInputs ReadLogRegInputs() const;
    CNetInputs ReadCNetInputs() const;
    InfectInputs ReadInfectInputs() const;
    CountStatsInputs ReadCountInputs() const;
    FitTaskInputs ReadFitInputs() const;
    GofInputs ReadGofInputs() const;
    std::int32_t ReadWorkers() const;
    // The "Seed" field: empty when the window's own seeds are to be used.
    std::optional<std::uint64_t> ReadSeedField() const;
    // The typed seed, else the window's next one.
    std::uint64_t TaskSeed(const std::optional<std::uint64_t>& typed);

    TaskDrivers drivers_;
    SeedSource seeds_;
    TaskRunner* runner_;
    QTimer* progressTimer_;
    QElapsedTimer taskClock_;  // since the running task started: the time left is estimated from it
    TaskEnds ends_;     // of the running task
    QString taskName_;  // of the running task
    std::optional<std::uint64_t> taskSeed_;  // of the running task, when it draws
    QString folder_;
    // A window of its own, not a child widget: the form's widgets stay the form's.
    std::unique_ptr<ResultsWindow> resultsWindow_;

    // Simulation group
    QPushButton* SimulateButton;
    QLineEdit* SParamFileBox;
    QLineEdit* SAttFileBox;
    QLineEdit* StartNetBox;
    QLineEdit* ModelFileBox;
    RadioGroup* ToggleType;
    RadioGroup* Results;
    // Stop sizes
    QLineEdit* StarStopEdit;
    QLineEdit* PathStopEdit;
    QLineEdit* PolyStopEdit;
    QLineEdit* NestedStarStopEdit;
    QLineEdit* StatusBox;
    // LogReg group
    QPushButton* LogRegButton;
    QLineEdit* SNetCountBox;
    QLineEdit* LogRegAttFileBox;
    // CNet group
    QPushButton* SimCNetButton;
    QLineEdit* CParamFileBox;
    QLineEdit* CAttFileBox;
    RadioGroup* RadioGroup1;
    QLineEdit* CNetFileBox1;
    QLineEdit* CNetFileBox2;
    // Infection group
    QPushButton* InfectEvolButton;
    QLineEdit* InfectFileBox;
    QLineEdit* IParamFileBox;
    RadioGroup* format;
    // Count group
    QPushButton* StatCountButton;
    QLineEdit* CountStatFileBox;
    // Task strip
    QProgressBar* TaskProgressBar;
    QPushButton* StopButton;
    QLineEdit* WorkingFolderBox;
    QPushButton* WorkingFolderButton;
    QLineEdit* SeedBox;  // read-only, so that the seed can be selected and copied
    QLineEdit* WorkersEdit;  // how many workers the per-network tasks and the chains run on
    QLineEdit* SeedEdit;     // a seed for the next drawing task; empty: the window's own
    QLineEdit* TaskMessageBox;  // read-only: the last task's name and how it ended
    QPushButton* FitButton;  // the pseudo-likelihood fit of the LogReg group's networks
    FitWindow* fitWindow_ = nullptr;  // made at the first fit, shown again at every later one
};

}  // namespace vellamy
