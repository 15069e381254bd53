// The unit runner and the in-order commit: every unit once, failures ranked by unit, stops,
// and shared lines that always form a prefix in unit order.
#include "parallel/UnitRunner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "io/Errors.h"
#include "parallel/InOrder.h"
#include "progress/Progress.h"

namespace vellamy {
namespace {

// Waits (without a time limit that could decide the test) until the runner stops the unit;
// gives up after a minute so that a broken runner fails instead of hanging.
void WaitForStop(const Progress& progress) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!progress.StopRequested()) {
        // A failed ASSERT here returns only from this helper; the test then fails instead of
        // waiting forever.
        ASSERT_LT(std::chrono::steady_clock::now(), give_up) << "the unit was never stopped";
        std::this_thread::yield();
    }
}

// Units 3..22 make 20 units. Each must run exactly once, worker indices must stay below
// WorkerCount, and a single job must run every unit in the calling thread. Each unit sets its
// share only to 0.5, yet the whole must reach 1.0, so the runner itself completes each unit's
// share.
TEST(UnitRunner, RunsEveryUnitOnceOnItsWorkersAndFillsTheProgress) {
    for (std::int32_t jobs : {1, 2, 7}) {
        SCOPED_TRACE(jobs);
        Progress progress;
        std::mutex mutex;
        std::multiset<std::int64_t> ran;
        std::set<std::int32_t> workers;
        std::set<std::thread::id> threads;
        RunUnits({3, 22}, jobs, progress, [&](std::int64_t unit, std::int32_t worker, Progress& share) {
            share.Set(0.5);
            std::lock_guard lock(mutex);
            ran.insert(unit);
            workers.insert(worker);
            threads.insert(std::this_thread::get_id());
        });
        std::multiset<std::int64_t> all;
        for (std::int64_t unit = 3; unit <= 22; ++unit) all.insert(unit);
        EXPECT_EQ(ran, all);
        // For 7 jobs and 20 units this allows worker indices 0..6.
        EXPECT_LE(*workers.rbegin(), WorkerCount(jobs, 20) - 1);
        if (jobs == 1) {
            EXPECT_EQ(threads, std::set<std::thread::id>{std::this_thread::get_id()}) << "in the calling thread";
        }
        EXPECT_NEAR(progress.Fraction(), 1.0, 1e-12);
    }
    Progress progress;
    // The range 1..0 is empty: nothing runs and nothing is thrown.
    RunUnits({1, 0}, 4, progress, [](std::int64_t, std::int32_t, Progress&) { ADD_FAILURE() << "no unit to run"; });
}

struct FailureCase {
    const char* name;
    // Unit 1 waits for the stop that unit 2's fault causes, then ends as this says.
    bool unitOneFaults;
    std::string expected;
};

// Two workers start units 1 and 2. Unit 2 throws at once, and the runner then stops the other
// running unit's share, which unit 1 is waiting for. In the first case unit 1 throws "one", and
// the lower unit's error wins. In the second case unit 1 ends with TaskStopped from CheckStop, and
// the runner reports unit 2's fault rather than that stop.
TEST(UnitRunner, TheLowestUnitsFaultIsThrownOnceEveryWorkerEnded) {
    const FailureCase cases[] = {
        {"a fault of an earlier unit comes first", true, "one"},
        {"a stop the fault caused is not reported in its place", false, "two"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Progress progress;
        std::mutex mutex;
        std::set<std::int64_t> started;
        // Written under the mutex by a worker; read only after RunUnits has returned or thrown.
        bool unitOneEnded = false;
        try {
            RunUnits({1, 8}, 2, progress, [&](std::int64_t unit, std::int32_t, Progress& share) {
                {
                    std::lock_guard lock(mutex);
                    started.insert(unit);
                }
                if (unit == 2) throw InputError("two", "two.txt", 2);
                if (unit != 1) return;
                // The unit waits on its own share, not on the task's Progress, which the runner
                // leaves unstopped.
                WaitForStop(share);
                std::lock_guard lock(mutex);
                unitOneEnded = true;
                if (c.unitOneFaults) throw InputError("one", "one.txt", 1);
                // Throws TaskStopped here, because the stop has already arrived.
                share.CheckStop();
            });
            ADD_FAILURE() << "no error";
        } catch (const InputError& error) {
            EXPECT_EQ(error.Message(), c.expected);
        }
        EXPECT_TRUE(unitOneEnded) << "the runner waited for every worker";
        EXPECT_EQ(started, (std::set<std::int64_t>{1, 2})) << "no unit starts after a fault";
        EXPECT_FALSE(progress.StopRequested()) << "the task's own stop stays the user's";
    }
}

// A stop set before the run means no unit starts and TaskStopped is thrown, with one thread or
// several.
TEST(UnitRunner, AStopOfTheTaskReachesEveryWorker) {
    for (std::int32_t jobs : {1, 3}) {
        Progress progress;
        progress.RequestStop();
        EXPECT_THROW(RunUnits({1, 5}, jobs, progress,
                              [](std::int64_t, std::int32_t, Progress&) { ADD_FAILURE() << "a unit ran"; }),
                     TaskStopped);
    }
    // A stop while the units run: each ends at its next check.
    Progress progress;
    EXPECT_THROW(RunUnits({1, 6}, 3, progress,
                          [&](std::int64_t unit, std::int32_t, Progress& share) {
                              // Unit 1 stops the whole task; units on the other workers can only
                              // leave WaitForStop if that stop reaches their shares.
                              if (unit == 1) progress.RequestStop();
                              WaitForStop(share);
                              share.CheckStop();
                          }),
                 TaskStopped);
}

// WorkerCount is the smaller of jobs and units, but at least 1. CheckJobs accepts 1..kMaxJobs,
// both ends included.
TEST(UnitRunner, WorkerCountsAndChosenUnits) {
    EXPECT_EQ(WorkerCount(4, 10), 4);
    EXPECT_EQ(WorkerCount(4, 3), 3);
    EXPECT_EQ(WorkerCount(4, 0), 1);
    EXPECT_GE(DefaultJobs(), 1);
    EXPECT_THROW(CheckJobs(0, "Workers"), VellamyError);
    EXPECT_THROW(CheckJobs(kMaxJobs + 1, "Workers"), VellamyError);
    EXPECT_NO_THROW(CheckJobs(1, "Workers"));
    EXPECT_NO_THROW(CheckJobs(kMaxJobs, "Workers"));

    // With no range given, the chosen units end at the count; a negative count chooses none.
    EXPECT_EQ(ChosenUnits(std::nullopt, 10).Last, 10);
    EXPECT_EQ(ChosenUnits(std::nullopt, -3).Count(), 0);
    EXPECT_EQ(ChosenUnits(UnitRange{4, 10}, 10).First, 4);
    for (const UnitRange& edge : {UnitRange{1, 1}, UnitRange{10, 10}, UnitRange{1, 10}})
        EXPECT_EQ(ChosenUnits(edge, 10).Count(), edge.Last - edge.First + 1) << edge.First << "-" << edge.Last;
    // Ranges that start at 0, run backwards or pass 10 are refused; the file name and line passed
    // in appear on the error.
    for (const UnitRange& outside : {UnitRange{0, 3}, UnitRange{5, 4}, UnitRange{9, 11}, UnitRange{10, 11},
                                     UnitRange{0, 0}}) {
        try {
            ChosenUnits(outside, 10, "IParams.evn", 2);
            ADD_FAILURE() << outside.First << "-" << outside.Last;
        } catch (const InputError& error) {
            EXPECT_EQ(error.Message(), "The units " + std::to_string(outside.First) + "-" +
                                           std::to_string(outside.Last) + " lie outside 1..10");
            EXPECT_EQ(error.FileName(), "IParams.evn");
            EXPECT_EQ(error.Line(), 2);
        }
    }
}

// ---- InOrder ------------------------------------------------------------------------------

struct Script {
    char action;  // 'a' adds unit's next item, 'f' finishes the unit
    // The unit the action applies to.
    std::int64_t unit;
    std::vector<std::string> committedAfter;  // the whole file after the action
};

// The front starts at unit 1. The front unit's items are committed at once; other units' items are
// held until every earlier unit has finished. The commit callback prefixes the unit number, so
// "2a" is unit 2's item "a".
TEST(InOrder, TheFrontUnitCommitsAtOnceLaterUnitsWaitForEveryEarlierOne) {
    std::vector<std::string> file;
    InOrder<std::string> lines(1, [&](std::int64_t unit, std::string& line) {
        file.push_back(std::to_string(unit) + line);
    });
    int counter = 0;
    // Step i adds the letter i ("a" first) as its unit's item.
    const Script script[] = {
        {'a', 2, {}},                                     // waits for unit 1
        {'a', 1, {"1b"}},                                 // the front: at once
        {'a', 3, {"1b"}},
        {'f', 3, {"1b"}},                                 // finished, still behind 1 and 2
        {'a', 2, {"1b"}},
        {'f', 1, {"1b", "2a", "2e"}},                     // 2 becomes the front; 3 still waits for it
        {'a', 2, {"1b", "2a", "2e", "2g"}},               // the front again: at once
        {'f', 2, {"1b", "2a", "2e", "2g", "3c"}},         // and 3, finished, follows
        {'a', 4, {"1b", "2a", "2e", "2g", "3c", "4i"}},
    };
    const char* letters = "abcdefghi";
    for (const auto& step : script) {
        // The item's letter is the step's index, so the fifth step adds "e", which unit 2 later
        // commits as "2e".
        const std::string item(1, letters[counter++]);
        if (step.action == 'a')
            lines.Add(step.unit, item);
        else
            lines.Finish(step.unit);
        EXPECT_EQ(file, step.committedAfter) << step.action << step.unit;
    }
    // Units 1 to 3 have finished, so unit 4 is the front.
    EXPECT_EQ(lines.Front(), 4);
}

// Units 3 and 2 finish first and are held. Adding unit 1's item commits it at once; Finish(1) then
// moves the front to unit 2, whose commit throws. After that, neither the held unit 3 nor the
// later unit 4 is committed.
TEST(InOrder, AFailedCommitCommitsNothingAfterIt) {
    std::vector<std::int64_t> file;
    InOrder<std::int64_t> lines(1, [&](std::int64_t unit, std::int64_t&) {
        if (unit == 2) throw FileError(101, "SStats.evn");
        file.push_back(unit);
    });
    lines.Add(3, 3);
    lines.Finish(3);
    lines.Add(2, 2);
    lines.Finish(2);
    lines.Add(1, 1);
    EXPECT_THROW(lines.Finish(1), FileError);
    lines.Add(4, 4);
    lines.Finish(4);
    EXPECT_EQ(file, std::vector<std::int64_t>{1});
}

// Many workers adding in whatever order they finish: the file is the units in order.
TEST(InOrder, WorkersAddingSideBySideGiveTheUnitsInOrder) {
    std::vector<std::int64_t> file;
    InOrder<std::int64_t> lines(1, [&](std::int64_t, std::int64_t& item) { file.push_back(item); });
    Progress progress;
    // Four workers run 200 units, each adding three items and then finishing its unit.
    RunUnits({1, 200}, 4, progress, [&](std::int64_t unit, std::int32_t, Progress&) {
        for (int item = 0; item < 3; ++item) {
            lines.Add(unit, unit * 10 + item);
            // Yielding on every seventh unit varies the order in which units finish.
            if (unit % 7 == 0) std::this_thread::yield();
        }
        lines.Finish(unit);
    });
    ASSERT_EQ(file.size(), 600u);
    // Entry i must be item i % 3 of unit i / 3 + 1; for example, entry 4 is 21.
    for (std::size_t i = 0; i < file.size(); ++i) EXPECT_EQ(file[i], static_cast<std::int64_t>((i / 3 + 1) * 10 + i % 3));
}

}  // namespace
}  // namespace vellamy
