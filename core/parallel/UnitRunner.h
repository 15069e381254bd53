#pragma once
// A task's units of work (networks, runs, chains), numbered first..last, on a few workers.
//
// Workers take the units in increasing order, one at a time, as they become free; each unit
// reports into its own share of the task's progress. A unit must draw only from its own
// generator (random/Random.h: UnitSeed) and keep its state to itself or to its worker, so the
// outputs do not depend on the number of workers. With one worker the units run in the calling
// thread.
//
// The first failure stops the others at their next stop check and starts no further unit;
// when every worker has ended, the failure of the lowest unit is thrown (a fault before a
// stop: a stop it caused in other units is not reported in its place).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace vellamy {

class Progress;
class SpareWorkers;

// The most workers a task may have: more would only cost memory (one network each).
inline constexpr std::int32_t kMaxJobs = 1024;

struct UnitRange {
    std::int64_t First = 1, Last = 0;  // empty when Last < First
    std::int64_t Count() const { return Last >= First ? Last - First + 1 : 0; }
    bool Contains(std::int64_t unit) const { return unit >= First && unit <= Last; }
};

// The processors this process may run on (at least 1): the default number of workers. Under a
// batch scheduler that is the allocation, not the whole machine.
std::int32_t DefaultJobs();

// How many workers `jobs` gives for `units` units: at least 1, never more than there are units.
std::int32_t WorkerCount(std::int32_t jobs, std::int64_t units);

// Refuses a worker count outside 1..kMaxJobs: "<what> must lie in 1..1024; it is 0".
void CheckJobs(std::int32_t jobs, const std::string& what);

// The units a task runs: all of 1..count, or the range `asked` (--units A-B), which must lie
// within them; else an error "The units 4-12 lie outside 1..10" naming the file (and line)
// that set the count, when there is one.
UnitRange ChosenUnits(const std::optional<UnitRange>& asked, std::int64_t count, const std::string& fileName = {}, int line = 0);

// Runs work(unit, worker, progress) for every unit of `units` on WorkerCount(jobs, count)
// workers; `worker` (0-based) tells which worker's state to use. Each unit's progress is a
// share of `progress` of 1 / count, set to 1 when the unit returns. With `spare`, the workers
// of `jobs` beyond the units, and each worker that finds no unit left, are added to it, for the
// units still running to borrow (parallel/SpareWorkers.h).
using UnitWork = std::function<void(std::int64_t unit, std::int32_t worker, Progress& progress)>;
void RunUnits(UnitRange units, std::int32_t jobs, Progress& progress, const UnitWork& work,
              SpareWorkers* spare = nullptr);

}  // namespace vellamy
