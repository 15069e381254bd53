#pragma once
// One simulation run: its settings, read from the parameter and attribute files, and the
// window's choices (toggle type, save choice, stop sizes).
#include <cstdint>
#include <memory>
#include <tuple>
#include <string>
#include <vector>

#include "net/TStaticSocioNet.h"
#include "random/Random.h"
#include "sim/MetropolisSampler.h"
#include "stats/ModelTerms.h"
#include "stats/StructuralTerms.h"
#include "stats/TrackedCounts.h"

namespace vellamy {

class Progress;
class ProgressCounter;
class TextWriter;
struct NetworkCounts;

class TSSimNet {
public:
    TSSimNet();
    ~TSSimNet();

    // Settings from the parameter file; the model part is copied into every network.
    std::int32_t NodeCount = 0;
    std::int32_t BurnInSteps = 0;
    std::int32_t SampleSteps = 0;
    std::int32_t SampleCount = 0;
    // Line 6 in double-toggle mode (read as an integer; no edge parameter then).
    std::int32_t StartTieCount = 0;
    TModelTerms Model;
    std::vector<std::vector<std::uint8_t>> Attributes;  // rows 1..A of the attribute file

    // The window's choices.
    bool DoubleToggle = false;
    bool SaveNets = true;
    std::int32_t StarStop = 0;
    std::int32_t PathStop = 0;
    std::int32_t PolyStop = 0;

    // Keep the saved statistics current through the chain (stats/TrackedCounts.h) where the
    // stop sizes allow; false counts every sample in full, as the reference of the tracking.
    bool TrackStatistics = true;

    // Files: full paths to open, and the names as the user typed them (shown in errors).
    std::string ParamFilePath, ParamFileName;
    std::string AttFilePath, AttFileName;
    std::string StatsFilePath, StatsFileName = "SStats.evn";
    std::string NetFileFolder;  // where "SNet" + k + ".txt" go

    // Reads the parameter file and, when it names attributes, the attribute file.
    // Refuses settings outside the model's limits before any network is made.
    void ReadSimParams();

    // The whole run: read, check, start network, burn-in, samples and their files, every draw
    // from `rng`. Progress goes from 0 to 1 over the steps; a stop ends it at a step boundary.
    void RunSimulation(RandomGenerator& rng, Progress& progress);

    // The chain keeps only the network still needed: the latest one.
    void CreateStartNet(RandomGenerator& rng);
    void CreateNextNet(std::int32_t k);
    void WriteSampleOutputs(std::int32_t k, const std::string& netFileName, const NetworkCounts& counts);

    const TStaticSocioNet& CurrentNet() const { return *Current; }
    StopSizes Stops() const { return {StarStop, PathStop, PolyStop}; }

private:
    void CheckBeforeRun() const;
    void PlaceStartTies(RandomGenerator& rng);
    void RunSteps(std::int64_t count, RandomGenerator& rng, ProgressCounter& counter);

    std::unique_ptr<TStaticSocioNet> Current;
    MetropolisSampler Sampler;
    std::unique_ptr<TrackedCounts> Tracked;  // when the statistics are kept current
    std::unique_ptr<TextWriter> StatsFile;
};

}  // namespace vellamy
