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
    // Fraction done in [0, 1]; cheap enough to call at every step boundary.
    void Set(double fraction) { fraction_.store(fraction, std::memory_order_relaxed); }
    // Adds to the fraction done: what a worker reports for its share.
    void Add(double amount) { fraction_.fetch_add(amount, std::memory_order_relaxed); }
    double Fraction() const { return fraction_.load(std::memory_order_relaxed); }

    void RequestStop() { stop_.store(true, std::memory_order_relaxed); }
    bool StopRequested() const { return stop_.load(std::memory_order_relaxed); }
    // Throws TaskStopped when a stop was asked for; the task's writers commit on unwinding.
    void CheckStop() const {
        if (StopRequested()) throw TaskStopped();
    }

private:
    std::atomic<double> fraction_{0.0};
    std::atomic<bool> stop_{false};
};

// One worker's part of a task: `span` of the whole. Set takes the fraction of the part done
// and adds only the difference to the whole, so parts never overwrite each other.
class ProgressShare {
public:
    ProgressShare(Progress& whole, double span) : whole_(whole), span_(span) {}
    void Set(double fractionOfShare) {
        const double value = span_ * fractionOfShare;
        whole_.Add(value - reported_);
        reported_ = value;
    }
    void CheckStop() const { whole_.CheckStop(); }
    Progress& Whole() const { return whole_; }

private:
    Progress& whole_;
    double span_;
    double reported_ = 0;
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
