#pragma once
// The random generator and its two draws. Each task run makes its own from its seed and hands
// it down to the code that draws: there is no process-wide generator, so units of work can
// run side by side.
//
// xoshiro256**: 256 bits of state, period 2^256 - 1, passes BigCrush and PractRand, and
// costs about a nanosecond a draw: the chains draw once or twice per step, so its speed
// matters, and its output is fully specified (unlike std::*_distribution), so a seed gives
// the same files with every compiler and standard library.
//
// A generator belongs to one thread at a time, so it is unlocked.
#include <cstdint>

namespace vellamy {

class RandomGenerator {
public:
    explicit RandomGenerator(std::uint64_t seed = 0) { Seed(seed); }

    void Seed(std::uint64_t seed);  // the state is expanded from the seed by splitmix64
    std::uint64_t SeedValue() const { return seed_; }

    std::uint64_t Next() {
        const std::uint64_t result = Rotl(state_[1] * 5, 7) * 9;
        const std::uint64_t t = state_[1] << 17;
        state_[2] ^= state_[0];
        state_[3] ^= state_[1];
        state_[1] ^= state_[2];
        state_[0] ^= state_[3];
        state_[2] ^= t;
        state_[3] = Rotl(state_[3], 45);
        return result;
    }

    // Uniform in 0..n-1 without modulo bias (Lemire's multiply-and-reject); n >= 1.
    std::uint64_t UniformInt(std::uint64_t n) {
        unsigned __int128 m = static_cast<unsigned __int128>(Next()) * n;
        auto low = static_cast<std::uint64_t>(m);
        if (low < n) {
            const std::uint64_t threshold = (0 - n) % n;
            while (low < threshold) {
                m = static_cast<unsigned __int128>(Next()) * n;
                low = static_cast<std::uint64_t>(m);
            }
        }
        return static_cast<std::uint64_t>(m >> 64);
    }

    // Uniform in [0, 1) with 53 random bits.
    double UniformReal() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

    // Equal generators give the same draws from here on.
    friend bool operator==(const RandomGenerator&, const RandomGenerator&) = default;

private:
    static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::uint64_t state_[4];
    std::uint64_t seed_ = 0;
};

// The splitmix64 output function: a bijection of 64-bit words that scatters nearby inputs.
//     z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;  z = (z ^ (z >> 27)) * 0x94d049bb133111eb;  z ^ (z >> 31)
std::uint64_t SplitMix64(std::uint64_t z);

// The seed of unit `unit` (1, 2, ...) of a task started from `taskSeed`:
//     SplitMix64(SplitMix64(taskSeed) + unit * 0x9e3779b97f4a7c15)   (mod 2^64).
// The units of one task are consecutive points of a splitmix64 sequence, so no two of them
// share a seed, and the inner mix keeps the sequences of neighbouring task seeds (clock seeds
// a millisecond apart) far from each other. A unit's draws depend on its number alone, never
// on which worker runs it or when, so a task gives the same files on any number of workers.
// Units: network k of a batch is unit k; run m of network k of the infection batch draws from
// UnitSeed(UnitSeed(taskSeed, k), m); chain c of a simulation is unit c. Unit 0 is no unit:
// the infection batch draws its marked runs from UnitSeed(taskSeed, 0), which, splitmix64 being a
// bijection and k * 0x9e3779b97f4a7c15 never 0 for 0 < k < 2^64, no unit's seed equals.
std::uint64_t UnitSeed(std::uint64_t taskSeed, std::uint64_t unit);

// A seed from the clock, for a run without one: the time of day in UTC,
// ((hour * 60 + minute) * 60 + second) * 1000 + millisecond.
std::uint64_t ClockSeed();

}  // namespace vellamy
