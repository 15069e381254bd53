#include "TaskRunner.h"

#include <QMetaObject>

#include <exception>

#include "io/Errors.h"
#include "platform/FloatingPoint.h"
#include "progress/Progress.h"

namespace vellamy {

TaskRunner::TaskRunner(QObject* parent) : QObject(parent), progress_(std::make_unique<Progress>()) {}

TaskRunner::~TaskRunner() {
    if (worker_.joinable()) {
        progress_->RequestStop();
        worker_.join();
    }
    // A completion still queued for this object is dropped with it.
}

bool TaskRunner::Start(Work work) {
    if (running_) return false;
    if (worker_.joinable()) worker_.join();  // the last worker has already posted its end
    running_ = true;
    progress_ = std::make_unique<Progress>();
    worker_ = std::thread([this, work = std::move(work), &progress = *progress_] {
        // The floating-point environment is per thread; set it here rather than trust what
        // the GUI thread's libraries left.
        SetFloatingPointEnvironment();
        Outcome outcome = Outcome::Done;
        QString text;
        TaskResult result;
        try {
            work(progress, result);
        } catch (const TaskStopped&) {
            outcome = Outcome::Stopped;
        } catch (const VellamyError& error) {
            outcome = Outcome::Failed;
            text = QString::fromStdString(error.DisplayText());
        } catch (const std::exception& error) {
            outcome = Outcome::Failed;
            text = QString::fromStdString(error.what());
        } catch (...) {
            outcome = Outcome::Failed;
            text = QStringLiteral("Unknown error");
        }
        QMetaObject::invokeMethod(
            this, [this, outcome, text, result = std::move(result)] { Finish(outcome, text, result); },
            Qt::QueuedConnection);
    });
    return true;
}

double TaskRunner::Fraction() const { return progress_->Fraction(); }

void TaskRunner::RequestStop() {
    if (running_) progress_->RequestStop();
}

void TaskRunner::Finish(Outcome outcome, const QString& text, const TaskResult& result) {
    worker_.join();
    running_ = false;
    emit Finished(outcome, text, result);
}

}  // namespace vellamy
