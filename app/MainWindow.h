#pragma once
// The main window: one group of fields per task, the shared stop sizes, the status field, and
// below them a strip with the task's progress, Stop, the working folder, the last run's seed, the
// number of workers, a seed to repeat a run with, and what the last task did.
//
// A button handler reads the fields it needs into a snapshot (integer fields converted there,
// so a bad one is refused before anything starts) and hands the core driver to StartTask,
// which runs it on a worker thread while every control is locked. A task that draws gets the
// next seed of the window's SeedSource, so that no two tasks of one window share their draws,
// unless the "Seed" field holds a whole number: then it draws from that one, and repeats a run.
// After "Simulate", "Infect/Evolve" and the CNet "Simulate" the results window shows their plots.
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
struct ResultsData;

// "Done in " + seconds + " seconds" with the decimal separator of the user's locale.
QString ElapsedTimeMessage(double seconds);

class TForm1 : public QWidget {
    Q_OBJECT

public:
    // `seeds` starts from the clock at program start; tests hand in a fixed one.
    explicit TForm1(TaskDrivers drivers = CoreDrivers(), SeedSource seeds = SeedSource(ClockSeed()),
                    QWidget* parent = nullptr);
    ~TForm1() override;

    // Runs `work` on the worker thread; `onSuccess` gets its result on the GUI thread when it
    // completes, and the seed box shows the result's seed. A stop shows "Stopped" in StatusBox,
    // an error the error box. Returns false (and starts nothing) while another task runs.
    bool StartTask(std::function<TaskResult(Progress&)> work,
                   std::function<void(const TaskResult&)> onSuccess = {});
    // The same for a task of the window: when it ends, the strip says so under `name`.
    bool StartTask(const QString& name, std::function<TaskResult(Progress&)> work,
                   std::function<void(const TaskResult&)> onSuccess = {});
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
    void BuildControls();
    // Captions, tooltips and the Tab order (ControlGuide.cpp).
    void DescribeControls();
    // The one place that enables and locks the controls for a running or an idle window.
    void SetTaskRunning(bool running);
    void TaskFinished(TaskRunner::Outcome outcome, const QString& text, const TaskResult& result);
    void ShowSeed(const std::optional<std::uint64_t>& seed);
    void ShowProgress();

    // Calls `read` (which fills a snapshot); a field that does not convert shows the error
    // box and gives false.
    bool ReadFields(const std::function<void()>& read);
    SimulateFields ReadSimulateFields() const;
    LogRegFields ReadLogRegFields() const;
    CNetFields ReadCNetFields() const;
    InfectFields ReadInfectFields() const;
    CountFields ReadCountFields() const;
    FitFields ReadFitFields() const;
    std::int32_t ReadWorkers() const;
    // The "Seed" field: empty when the window's own seeds are to be used.
    std::optional<std::uint64_t> ReadSeedField() const;
    // The typed seed, else the window's next one.
    std::uint64_t TaskSeed(const std::optional<std::uint64_t>& typed);
    void ShowResults(const ResultsData& data);

    TaskDrivers drivers_;
    SeedSource seeds_;
    TaskRunner* runner_;
    QTimer* progressTimer_;
    QElapsedTimer taskClock_;  // since the running task started: the time left is estimated from it
    std::function<void(const TaskResult&)> onSuccess_;
    QString taskName_;  // of the running task; empty for one started without a name
    QString folder_;
    // A window of its own, not a child widget: the form's widgets stay the form's.
    std::unique_ptr<ResultsWindow> resultsWindow_;

    // Simulation group
    QPushButton* SimulateButton;
    QLineEdit* SParamFileBox;
    QLineEdit* SAttFileBox;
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
