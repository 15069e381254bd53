#pragma once
// Runs one task at a time on a worker thread and reports its end, with the task's result, on
// the GUI thread.
//
// The task gets a Progress to report its fraction done and to poll for a stop; the window
// reads Fraction() with a timer. Every Start ends in one Finished, emitted on the thread that
// owns the runner, when the worker is done and joined.
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <thread>

#include "tasks/TaskResult.h"

namespace vellamy {

class Progress;

class TaskRunner : public QObject {
    Q_OBJECT

public:
    enum class Outcome { Done, Stopped, Failed };
    Q_ENUM(Outcome)
    // Fills the result as it runs: what it holds when the work ends, however it ends, is the result.
    using Work = std::function<void(Progress&, TaskResult&)>;

    explicit TaskRunner(QObject* parent = nullptr);
    // Asks a running task to stop and waits for it: the worker must not outlive its Progress.
    ~TaskRunner() override;

    // Starts `work` unless a task is already running (then returns false and does nothing).
    bool Start(Work work);
    bool IsRunning() const { return running_; }
    double Fraction() const;  // of the running (or last) task
    void RequestStop();

signals:
    // `text` is the error box's text when the task failed: DisplayText() of a VellamyError,
    // what() of any other exception. `result` is what the work filled in, for every outcome.
    void Finished(vellamy::TaskRunner::Outcome outcome, const QString& text, const vellamy::TaskResult& result);

private:
    void Finish(Outcome outcome, const QString& text, const TaskResult& result);

    std::unique_ptr<Progress> progress_;
    std::thread worker_;
    bool running_ = false;
};

}  // namespace vellamy
