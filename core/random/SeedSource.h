#pragma once
// The seeds of the tasks one window starts, so that no two of them repeat each other's draws.
//
// The first Next() gives the start seed itself (a task run with that seed on the command line
// repeats it); every later call advances a splitmix64 state by one step, seed k (k = 1, 2, ...)
// being mix(start + k * 0x9e3779b97f4a7c15) with splitmix64's output function
//     z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;  z = (z ^ (z >> 27)) * 0x94d049bb133111eb;  z ^ (z >> 31).
// The mix is a bijection, so the seeds of one source never repeat within 2^64 calls.
#include <cstdint>

namespace vellamy {

class SeedSource {
public:
    explicit SeedSource(std::uint64_t start) : state_(start) {}

    std::uint64_t Next() {
        if (first_) {
            first_ = false;
            return state_;
        }
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }

private:
    std::uint64_t state_;
    bool first_ = true;
};

}  // namespace vellamy
