#pragma once
// Workers of a task that have no unit left, lent to the units still running: a unit whose work
// splits into independent blocks (the pairs of an infection run) then spreads it over every
// core the task was given, while a batch with enough units keeps one unit to a worker.
//
// The unit runner (RunUnits) adds each worker that finds no unit left, and at the start the
// workers a task was given beyond its units; RunBlocks borrows them as long as blocks remain
// and gives them back when its blocks are done.
#include <atomic>
#include <cstdint>
#include <functional>

namespace vellamy {

class Progress;

class SpareWorkers {
public:
    void Add(std::int32_t count) { free_.fetch_add(count); }
    // Takes one free worker when there is one.
    bool Borrow() {
        std::int32_t free = free_.load();
        while (free > 0)
            if (free_.compare_exchange_weak(free, free - 1)) return true;
        return false;
    }
    std::int32_t Free() const { return free_.load(); }

private:
    std::atomic<std::int32_t> free_{0};
};

// Runs block(index, slot) for every index of 0..count-1 on the calling thread and on the spare
// workers it can borrow while blocks remain (none with a null `spare`), at most `maxThreads` in
// all; `slot` (0..maxThreads-1) names the thread, so each may add into its own state. Blocks are
// taken in increasing order. A stop of `progress` ends the blocks early and is thrown once every
// thread has ended; so is the first failure of a block.
using BlockWork = std::function<void(std::int64_t block, std::int32_t slot)>;
void RunBlocks(std::int64_t count, std::int32_t maxThreads, SpareWorkers* spare, const Progress& progress,
               const BlockWork& block);

}  // namespace vellamy
