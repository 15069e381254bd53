/*
 * Spreads one unit's blocks over the calling thread and the spare workers it borrows. Each thread
 * claims block indices from a shared atomic counter until they run out or a stop or failure sets
 * the halt flag. The caller then joins its helpers, returns them to the pool and rethrows the
 * first failure, or else the stop.
 */
#include "parallel/SpareWorkers.h"

#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/FloatingPoint.h"
#include "progress/Progress.h"

namespace vellamy {

void RunBlocks(std::int64_t count, std::int32_t maxThreads, SpareWorkers* spare, const Progress& progress,
               const BlockWork& block) {
    std::atomic<std::int64_t> next{0};
    std::atomic<bool> halted{false};
    std::mutex failureMutex;
    std::exception_ptr failure;
    std::vector<std::thread> helpers;  // touched by the calling thread only
    // Declared before work, which calls it, and assigned after work, because it starts threads
    // that run work.
    std::function<void()> recruit;

    auto work = [&](std::int32_t slot) {
        try {
            while (!halted.load(std::memory_order_relaxed)) {
                const std::int64_t index = next.fetch_add(1);
                if (index >= count) break;
                // The index just claimed is dropped, and once halted is set every thread ends
                // after its current block.
                if (progress.StopRequested()) {
                    halted = true;
                    break;
                }
                block(index, slot);
                // A worker that became free meanwhile joins between two of the caller's blocks.
                if (slot == 0) recruit();
            }
        } catch (...) {
            std::lock_guard lock(failureMutex);
            if (!failure) failure = std::current_exception();
            halted = true;
        }
    };
    recruit = [&] {
        // Runs only on the calling thread, so helpers needs no lock; with maxThreads 4 there are
        // at most 3 helpers, in slots 1..3.
        while (spare && static_cast<std::int32_t>(helpers.size()) + 1 < maxThreads && next.load() < count &&
               !halted.load() && spare->Borrow()) {
            try {
                helpers.emplace_back([&work, slot = static_cast<std::int32_t>(helpers.size()) + 1] {
                    SetFloatingPointEnvironment();  // per thread
                    work(slot);
                });
            } catch (...) {
                spare->Add(1);  // no thread to be had: the blocks stay with those that run
                break;
            }
        }
    };

    recruit();
    work(0);
    for (std::thread& helper : helpers) helper.join();
    if (spare) spare->Add(static_cast<std::int32_t>(helpers.size()));
    if (failure) std::rethrow_exception(failure);
    progress.CheckStop();
}

}  // namespace vellamy
