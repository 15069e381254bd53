/*
 * Provides splitmix64 and the seeds built on it. A generator's four state words are four
 * successive splitmix64 outputs from its seed, a unit seed is mixed from the task seed, and the
 * clock seed counts UTC milliseconds of the day.
 */
#include "random/Random.h"

#include <chrono>

namespace vellamy {

namespace {
constexpr std::uint64_t kGolden = 0x9e3779b97f4a7c15ULL;
}

std::uint64_t SplitMix64(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

std::uint64_t UnitSeed(std::uint64_t taskSeed, std::uint64_t unit) {
    return SplitMix64(SplitMix64(taskSeed) + unit * kGolden);
}

void RandomGenerator::Seed(std::uint64_t seed) {
    seed_ = seed;
    std::uint64_t x = seed;
    for (auto& word : state_) word = SplitMix64(x += kGolden);
}

std::uint64_t ClockSeed() {
    using namespace std::chrono;
    auto now = system_clock::now().time_since_epoch();
    // The result lies in 0..86 399 999; 12:00:00.000 UTC gives 43 200 000.
    auto msOfDay = duration_cast<milliseconds>(now).count() % (24LL * 3600 * 1000);
    // Same as ((hour * 60 + minute) * 60 + second) * 1000 + millisecond of the UTC time of day.
    return static_cast<std::uint64_t>(msOfDay);
}

}  // namespace vellamy
