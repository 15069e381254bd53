#pragma once
// What units add to a shared file, committed in unit order.
//
// Each unit hands its items (lines of "SStats.evn", runs of a distance file) to Add and says
// Finish when it is done. The items of the lowest unfinished unit are committed at once; those
// of a later unit wait until every earlier unit has finished, then follow in the order they
// were added. So the file always holds the items of a prefix of the units, whole, and a unit
// that fails or is stopped holds back every later one. Safe to call from any worker.
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace vellamy {

template <class Item>
class InOrder {
public:
    // commit(unit, item) runs under the lock, one item at a time, in unit order.
    using Commit = std::function<void(std::int64_t unit, Item& item)>;

    InOrder(std::int64_t firstUnit, Commit commit) : front_(firstUnit), commit_(std::move(commit)) {}

    void Add(std::int64_t unit, Item item) {
        std::lock_guard lock(mutex_);
        if (broken_) return;
        if (unit == front_)
            Send(unit, item);
        else
            waiting_[unit].Items.push_back(std::move(item));
    }

    void Finish(std::int64_t unit) {
        std::lock_guard lock(mutex_);
        if (broken_) return;
        if (unit != front_) {
            waiting_[unit].Finished = true;
            return;
        }
        ++front_;
        // The units waiting behind it, as far as they have finished; the first one that has
        // not becomes the front and sends its later items itself.
        for (auto found = waiting_.find(front_); found != waiting_.end(); found = waiting_.find(front_)) {
            for (Item& item : found->second.Items) Send(front_, item);
            const bool finished = found->second.Finished;
            waiting_.erase(found);
            if (!finished) break;
            ++front_;
        }
    }

    // The first unit that has not finished: every unit before it is committed.
    std::int64_t Front() const {
        std::lock_guard lock(mutex_);
        return front_;
    }

private:
    struct Waiting {
        std::vector<Item> Items;
        bool Finished = false;
    };

    // A commit that fails (a full disk) commits nothing after it: the file keeps its prefix.
    void Send(std::int64_t unit, Item& item) {
        try {
            commit_(unit, item);
        } catch (...) {
            broken_ = true;
            throw;
        }
    }

    mutable std::mutex mutex_;
    std::int64_t front_;
    Commit commit_;
    std::map<std::int64_t, Waiting> waiting_;
    bool broken_ = false;
};

}  // namespace vellamy
