#pragma once
// Progress and stop between a running task and its front end, without Qt.
//
// The task reports the fraction done and polls for a stop at its step boundaries; the
// window reads both from its own thread (atomics, no locks), the command line prints.
// Workers that run parts of one task side by side each report into a share of the whole
// (ProgressShare), so the fraction is the sum of what every worker has done.
#include <atomic>
#include <cstdint>

#include "io/Errors.h"

namespace vellamy {

class Progress {
public:
    Progress() = default;
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // Fraction done in [0, 1]; cheap enough to call at every step boundary.
    void Set(double fraction) {
        const double before = fraction_.exchange(fraction, std::memory_order_relaxed);
        if (whole_) whole_->Add(span_ * (fraction - before));
    }
    // Adds to the fraction done: what a worker reports for its share.
    void Add(double amount) {
        fraction_.fetch_add(amount, std::memory_order_relaxed);
        if (whole_) whole_->Add(span_ * amount);
    }
    double Fraction() const { return fraction_.load(std::memory_order_relaxed); }

    // A stop of this progress or of any whole it is a share of.
    void RequestStop() { stop_.store(true, std::memory_order_relaxed); }
    bool StopRequested() const {
        return stop_.load(std::memory_order_relaxed) || (whole_ && whole_->StopRequested());
    }
    // Throws TaskStopped when a stop was asked for; the task's writers commit on unwinding.
    void CheckStop() const {
        if (StopRequested()) throw TaskStopped();
    }

protected:
    Progress(Progress& whole, double span) : whole_(&whole), span_(span) {}
    Progress* Parent() const { return whole_; }

private:
    std::atomic<double> fraction_{0.0};
    std::atomic<bool> stop_{false};
    Progress* whole_ = nullptr;
    double span_ = 1;
};

// One worker's part of a task: `span` of the whole. It is a Progress of its own, from 0 to 1,
// so every routine that reports into a Progress reports into a share; what it reports is added
// to the whole, so parts never overwrite each other. A stop of the whole reaches every share;
// a stop of a share (and of the shares within it) leaves the whole and the other shares running.
class ProgressShare : public Progress {
public:
    ProgressShare(Progress& whole, double span) : Progress(whole, span) {}
    Progress& Whole() const { return *Parent(); }
};

// Progress over `total` units of work, reported at most every `stride` units and checked for a
// stop at the same boundaries, so a hot loop pays one counter test per unit.
class ProgressCounter {
public:
    ProgressCounter(Progress& progress, double start, double span, std::uint64_t total, std::uint64_t stride = 4096)
        : progress_(progress), start_(start), span_(span), total_(total ? total : 1), stride_(stride) {}

    void Tick() {
        if (++done_ % stride_ == 0) Report();
    }
    // Many units at once (a chunk of steps): reports and checks for a stop every time.
    void Advance(std::uint64_t units) {
        done_ += units;
        Report();
    }
    void Report() {
        progress_.CheckStop();
        progress_.Set(start_ + span_ * static_cast<double>(done_) / static_cast<double>(total_));
    }

private:
    Progress& progress_;
    double start_, span_;
    std::uint64_t total_, stride_, done_ = 0;
};

}  // namespace vellamy
