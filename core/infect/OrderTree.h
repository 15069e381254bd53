#pragma once
// A Fenwick tree of 0/1 marks over slots 0..size-1: mark, unmark, count and find the r-th
// marked slot in slot order, each in O(log size). The spread uses it to pick the r-th
// susceptible-infected pair in scan order, the coalescent the r-th lineage still apart.
#include <cstdint>
#include <vector>

namespace vellamy {

class OrderTree {
public:
    void Reset(std::size_t size) {
        tree_.assign(size + 1, 0);
        total_ = 0;
        top_ = 1;
        while (top_ * 2 <= size) top_ *= 2;
    }
    // Marks (+1) or unmarks (-1) a slot; the caller keeps each mark 0 or 1.
    void Add(std::size_t slot, int delta) {
        total_ += delta;
        for (std::size_t k = slot + 1; k < tree_.size(); k += k & (~k + 1)) tree_[k] += delta;
    }
    std::int64_t Total() const { return total_; }
    // Slot of the r-th mark, r in 1..Total().
    std::size_t Select(std::int64_t r) const {
        std::size_t position = 0;
        for (std::size_t step = top_; step > 0; step /= 2) {
            const std::size_t next = position + step;
            if (next < tree_.size() && tree_[next] < r) {
                position = next;
                r -= tree_[next];
            }
        }
        return position;  // 1-based index position + 1, i.e. slot `position`
    }

private:
    std::vector<std::int64_t> tree_{0};
    std::int64_t total_ = 0;
    std::size_t top_ = 1;
};

}  // namespace vellamy
