/*
 * Runs a task's units on worker threads, with helpers that size the workers and check unit ranges.
 * Each worker claims the next unit from a shared atomic counter and runs it in its own progress
 * share. An exception is recorded in FirstFailure, sets the halt flag and stops the runner's
 * share, so the other units halt at their next stop check. The recorded failure is rethrown after
 * every thread has joined.
 */
#include "parallel/UnitRunner.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "io/Errors.h"
#include "parallel/SpareWorkers.h"
#include "platform/FloatingPoint.h"
#include "progress/Progress.h"

namespace vellamy {
namespace {

// The failure of the lowest unit, faults ranked before stops.
class FirstFailure {
public:
    void Record(std::int64_t unit, std::exception_ptr error, bool stopped) {
        std::lock_guard lock(mutex_);
        // A fault replaces a stop whatever its unit, a stop never replaces a fault, and within one
        // kind the lower unit wins: a stop in unit 3 and a fault in unit 5 keep the fault.
        const bool better = !error_ || (stopped_ && !stopped) || (stopped == stopped_ && unit < unit_);
        if (!better) return;
        error_ = std::move(error);
        unit_ = unit;
        stopped_ = stopped;
    }
    void RethrowIfAny() const {
        if (error_) std::rethrow_exception(error_);
    }

private:
    std::mutex mutex_;
    std::exception_ptr error_;
    std::int64_t unit_ = 0;
    bool stopped_ = false;
};

}  // namespace

std::int32_t DefaultJobs() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int count = CPU_COUNT(&set);
        // Capped at kMaxJobs, so 2000 allowed processors give 1024.
        if (count > 0) return std::min<std::int32_t>(count, kMaxJobs);
    }
    const unsigned cores = std::thread::hardware_concurrency();
    // hardware_concurrency gives 0 when it cannot tell; that case gets one worker.
    return cores == 0 ? 1 : std::min<std::int32_t>(static_cast<std::int32_t>(cores), kMaxJobs);
}

std::int32_t WorkerCount(std::int32_t jobs, std::int64_t units) {
    // jobs 8 with 3 units gives 3, and jobs 0 gives 1; the outer max keeps a unit count of 0 at 1.
    const std::int64_t workers = std::min<std::int64_t>(std::max(jobs, 1), units);
    return static_cast<std::int32_t>(std::max<std::int64_t>(workers, 1));
}

void CheckJobs(std::int32_t jobs, const std::string& what) {
    if (jobs < 1 || jobs > kMaxJobs)
        throw VellamyError(what + " must lie in 1.." + std::to_string(kMaxJobs) + "; it is " + std::to_string(jobs));
}

UnitRange ChosenUnits(const std::optional<UnitRange>& asked, std::int64_t count, const std::string& fileName, int line) {
    if (!asked) return {1, std::max<std::int64_t>(count, 0)};
    // Requires 1 <= First <= Last <= count; a negative count shows as 0 in the message.
    if (asked->First < 1 || asked->Last < asked->First || asked->Last > count)
        throw InputError("The units " + std::to_string(asked->First) + "-" + std::to_string(asked->Last) +
                             " lie outside 1.." + std::to_string(std::max<std::int64_t>(count, 0)),
                         fileName, line);
    return *asked;
}

void RunUnits(UnitRange units, std::int32_t jobs, Progress& progress, const UnitWork& work, SpareWorkers* spare) {
    const std::int64_t count = units.Count();
    if (count == 0) return;
    const std::int32_t workers = WorkerCount(jobs, count);
    // jobs 8 for 3 units lends 5 workers at once.
    if (spare && jobs > workers) spare->Add(jobs - workers);
    const double span = 1.0 / static_cast<double>(count);
    // The runner's own share: a failure stops it, and with it every unit, while the task's
    // own stop flag stays the user's.
    ProgressShare run(progress, 1.0);
    // Claims run past Last once the units are gone; each overshoot only ends that worker.
    std::atomic<std::int64_t> next{units.First};
    FirstFailure failure;

    std::atomic<bool> halted{false};
    auto worker = [&](std::int32_t index) {
        while (!halted.load()) {
            const std::int64_t unit = next.fetch_add(1);
            if (unit > units.Last) break;
            try {
                ProgressShare share(run, span);
                share.CheckStop();
                work(unit, index, share);
                share.Set(1);
            } catch (const TaskStopped&) {
                failure.Record(unit, std::current_exception(), true);
                halted = true;
                run.RequestStop();
            } catch (...) {
                failure.Record(unit, std::current_exception(), false);
                halted = true;
                run.RequestStop();
            }
        }
        // Also reached after a halt, so every worker ends up back in the pool.
        if (spare) spare->Add(1);
    };

    if (workers == 1) {
        worker(0);
    } else {
        std::vector<std::thread> threads;
        threads.reserve(static_cast<std::size_t>(workers));
        try {
            for (std::int32_t w = 0; w < workers; ++w)
                threads.emplace_back([&, w] {
                    // The floating-point environment is per thread.
                    SetFloatingPointEnvironment();
                    worker(w);
                });
        } catch (...) {
            // No thread to be had: the ones that started finish the units between them.
            if (threads.empty()) {
                // No thread could be started, so the calling thread runs every unit alone.
                worker(0);
            }
        }
        for (auto& thread : threads) thread.join();
    }
    failure.RethrowIfAny();
}

}  // namespace vellamy
