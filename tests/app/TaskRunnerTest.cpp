/*
 * Runs TaskRunner directly, with Work lambdas that return, throw or wait at a Gate. Each Start
 * yields exactly one Finished carrying three arguments: the outcome, a text and the TaskResult the
 * work filled in. Exceptions are mapped to Stopped or Failed, with a display text for each kind.
 * Start is refused while a task runs, RequestStop reaches the work through Progress, and
 * destroying the runner stops the work before it returns.
 */
#include "TaskRunner.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

#include "WaitHelpers.h"
#include "io/Errors.h"
#include "progress/Progress.h"

namespace vellamy {
namespace {

using Outcome = TaskRunner::Outcome;

struct OutcomeCase {
    const char* name;
    TaskRunner::Work work;
    Outcome outcome;
    QString text;
};

TEST(TaskRunner, EveryWayATaskEndsArrivesAsOneFinished) {
    // Each exception kind maps to an outcome and a text: TaskStopped gives Stopped with no text,
    // std::exception gives its what(), and a thrown int gives "Unknown error".
    const OutcomeCase cases[] = {
        {"returns", [](Progress&, TaskResult&) {}, Outcome::Done, ""},
        {"stopped", [](Progress&, TaskResult&) { throw TaskStopped(); }, Outcome::Stopped, ""},
        {"file error", [](Progress&, TaskResult&) { throw FileError(2, "SParams.evn"); }, Outcome::Failed,
         QString::fromStdString(FileError(2, "SParams.evn").DisplayText())},
        {"field error", [](Progress&, TaskResult&) { throw FieldError("x"); }, Outcome::Failed,
         "'x' is not a valid integer value"},
        {"other exception", [](Progress&, TaskResult&) { throw std::runtime_error("out of memory"); },
         Outcome::Failed, "out of memory"},
        {"not an exception", [](Progress&, TaskResult&) { throw 42; }, Outcome::Failed, "Unknown error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh runner per case, so each spy sees only that case's Finished.
        TaskRunner runner;
        QSignalSpy finished(&runner, &TaskRunner::Finished);
        ASSERT_TRUE(runner.Start(c.work));
        ASSERT_TRUE(finished.wait(testing::kTimeoutMs));
        // Checked after the wait, so a second emission for the same end would fail here.
        ASSERT_EQ(finished.count(), 1);
        EXPECT_EQ(finished.at(0).at(0).value<Outcome>(), c.outcome);
        EXPECT_EQ(finished.at(0).at(1).toString(), c.text);
        EXPECT_FALSE(runner.IsRunning());
    }
}

// What the work filled in arrives with every end: a stopped or failed run's too.
TEST(TaskRunner, TheTasksResultArrivesWithFinished) {
    TaskRunner runner;
    QSignalSpy finished(&runner, &TaskRunner::Finished);
    ASSERT_TRUE(runner.Start([](Progress&, TaskResult& result) {
        result.Seed = 18446744073709551615ULL;
        result.Seconds = 2.5;
        result.Wrote(FileKind::Statistics, "SStats.evn");
        result.Line = "5 // / ";
    }));
    ASSERT_TRUE(finished.wait(testing::kTimeoutMs));
    // Argument 2 of Finished is the TaskResult, copied out of the QVariant.
    const auto result = finished.at(0).at(2).value<TaskResult>();
    EXPECT_EQ(result.Seed, 18446744073709551615ULL);
    EXPECT_EQ(result.Seconds, 2.5);
    EXPECT_EQ(result.Files, (std::vector<OutputFile>{{FileKind::Statistics, "SStats.evn"}}));
    EXPECT_EQ(result.Line, "5 // / ");

    // The same runner is started again once the first task has finished; its Finished arrives as
    // the spy's second entry.
    ASSERT_TRUE(runner.Start([](Progress&, TaskResult& result) {
        result.Seed = 3;
        result.Wrote(FileKind::CNet, "CNet1.txt");
        throw FileError(2, "CNet2.txt");
    }));
    ASSERT_TRUE(finished.wait(testing::kTimeoutMs));
    EXPECT_EQ(finished.at(1).at(0).value<Outcome>(), Outcome::Failed);
    const auto failed = finished.at(1).at(2).value<TaskResult>();
    EXPECT_EQ(failed.Seed, 3u);
    // A file recorded before the throw is kept in the failed run's result.
    EXPECT_EQ(failed.FileNames(), std::vector<std::string>{"CNet1.txt"});
}

TEST(TaskRunner, DisplayTextNamesTheFile) {
    // The box shows the message and, on a line of its own, the file to mend.
    TaskRunner runner;
    QSignalSpy finished(&runner, &TaskRunner::Finished);
    // Start's return value goes unchecked here; only the text of the one Finished is read.
    runner.Start([](Progress&, TaskResult&) { throw InputError("N must lie in 2..1000000", "SParams.evn", 1); });
    ASSERT_TRUE(finished.wait(testing::kTimeoutMs));
    const QString text = finished.at(0).at(1).toString();
    EXPECT_TRUE(text.startsWith("N must lie in 2..1000000\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("SParams.evn")) << text.toStdString();
}

TEST(TaskRunner, OneTaskAtATimeAndStopReachesTheTask) {
    TaskRunner runner;
    testing::Gate gate;
    QSignalSpy finished(&runner, &TaskRunner::Finished);
    ASSERT_TRUE(runner.Start([&](Progress& progress, TaskResult&) {
        progress.Set(0.25);
        // The gate is never opened. Every 2 ms poll calls CheckStop, which throws once RequestStop
        // has been called, ending the work as stopped.
        gate.Wait([&] { progress.CheckStop(); });
    }));
    EXPECT_TRUE(runner.IsRunning());
    // Refused while the first task runs, so this body never runs.
    EXPECT_FALSE(runner.Start([](Progress&, TaskResult&) { ADD_FAILURE() << "a second task ran"; }));
    // The fraction the work set on its thread is read from the test thread through the runner.
    EXPECT_TRUE(QTest::qWaitFor([&] { return runner.Fraction() == 0.25; }, testing::kTimeoutMs));
    runner.RequestStop();
    ASSERT_TRUE(finished.wait(testing::kTimeoutMs));
    EXPECT_EQ(finished.at(0).at(0).value<Outcome>(), Outcome::Stopped);

    // The next task gets a fresh Progress: no stop left over, fraction back at 0.
    ASSERT_TRUE(runner.Start([](Progress& progress, TaskResult&) {
        // Any stop flag or fraction left over from the stopped task would make this run fail
        // instead of finish done.
        if (progress.StopRequested() || progress.Fraction() != 0.0) throw std::runtime_error("stale progress");
    }));
    ASSERT_TRUE(finished.wait(testing::kTimeoutMs));
    EXPECT_EQ(finished.at(1).at(0).value<Outcome>(), Outcome::Done);
}

TEST(TaskRunner, GoingAwayStopsTheRunningTask) {
    bool sawStop = false;
    {
        TaskRunner runner;
        // Nothing here opens the gate, so only the runner's destructor can end this work.
        runner.Start([&](Progress& progress, TaskResult&) {
            testing::Gate never;
            try {
                never.Wait([&] { progress.CheckStop(); });
            } catch (const TaskStopped&) {
                sawStop = true;
                // Rethrown so the work ends as a stopped task would.
                throw;
            }
        });
    }  // returns only once the worker is joined
    EXPECT_TRUE(sawStop);
}

}  // namespace
}  // namespace vellamy
