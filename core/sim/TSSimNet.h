#pragma once
// One simulation run: its settings, read from the parameter and attribute files, and the
// window's choices (toggle type, save choice, stop sizes).
#include <cstdint>
#include <functional>
#include <memory>
#include <tuple>
#include <utility>
#include <string>
#include <vector>

#include "net/TStaticSocioNet.h"
#include "random/Random.h"
#include "sim/MetropolisSampler.h"
#include "sim/TermTracker.h"
#include "sim/SimulationFiles.h"
#include "stats/ModelTerms.h"
#include "stats/StructuralTerms.h"
#include "stats/TrackedCounts.h"

namespace vellamy {

class Progress;
class ProgressCounter;
class TextReader;
class TextWriter;
struct NetworkCounts;
template <class Item>
class InOrder;

class TSSimNet {
public:
    TSSimNet();
    // A chain of its own: the settings of `run`, without a network or an open file.
    TSSimNet(const TSSimNet& run);
    ~TSSimNet();

    // Settings from the parameter file; the model part is copied into every network.
    std::int32_t NodeCount = 0;
    std::int32_t BurnInSteps = 0;
    std::int32_t SampleSteps = 0;
    std::int32_t SampleCount = 0;
    // Line 6 in double-toggle mode (read as an integer; no edge parameter then).
    std::int32_t StartTieCount = 0;
    ModelTerms Model;
    std::vector<std::vector<std::uint8_t>> Attributes;  // rows 1..A of the attribute file

    // The window's choices. Double toggles read line 6 as the start network's tie count;
    // tie/no-tie steps (TieNoTie, with DoubleToggle unset) read the edge parameter there.
    bool DoubleToggle = false;
    bool TieNoTie = false;
    bool SaveNets = true;
    std::int32_t StarStop = 0;
    std::int32_t PathStop = 0;
    std::int32_t PolyStop = 0;
    // Independent chains sharing the samples, and the workers they run on.
    std::int32_t Chains = 1;
    std::int32_t Jobs = 1;

    // Keep the saved statistics current through the chain (stats/TrackedCounts.h) where the
    // stop sizes allow; false counts every sample in full, as the reference of the tracking.
    bool TrackStatistics = true;

    // Files: full paths to open, and the names as the user typed them (shown in errors).
    std::string ParamFilePath, ParamFileName;
    std::string AttFilePath, AttFileName;
    std::string StatsFilePath, StatsFileName = kStatsFileName;
    std::string NetFileFolder;  // where NetworkFileName(k) go
    // Called on the chain's worker once sample k's network file is whole (a stopped run's
    // result names the files it did write); shared by every chain of the run.
    std::function<void(std::int32_t k)> NetworkSaved;
    std::string TermsFilePath;  // "STerms.txt"; empty: not written
    // The model from a file of "term coefficient" lines (simulate --model) in place of the
    // parameter file's; empty: the parameter file's. Its terms by ergm's names, in its order.
    std::string ModelFilePath, ModelFileName;
    std::vector<std::pair<TermId, double>> NamedTerms;
    // The network every chain starts from; empty: the empty network (double toggles: line 6's
    // number of ties placed at random). Its node count must be the parameter file's.
    std::string StartNetPath, StartNetName;

    // What the run has to tell besides its files (a start network whose tie count overrides
    // line 6).
    std::vector<std::string> Warnings;

    // Reads the parameter file and, when it names attributes, the attribute file.
    // Refuses settings outside the model's limits before any network is made.
    void ReadSimParams();
    // From any source (a file, or text in memory): the attribute file from `attributeFile`,
    // or from AttFilePath when that is null.
    void ReadSimParams(TextReader& reader, TextReader* attributeFile);
    // The model file's lines: a term that is none, an argument out of range, an attribute row
    // the run lacks or a repeated term is refused naming the file and line.
    void ReadModelFile();
    // The terms "STerms.txt" traces: the model's that act in its chain, then the named ones.
    std::vector<TermId> TracedTerms() const;

    // The whole run: read, check, then the chains. Chain c (1..Chains) draws from
    // UnitSeed(seed, c): its start network, its burn-in, then its block of consecutive samples
    // (the first SampleCount mod Chains chains take one sample more, chain 1 the first block).
    // Network files are written as their samples are made; the lines of "SStats.evn" are
    // committed in sample order, a chain's once every earlier chain is done. Progress goes from
    // 0 to 1 over the steps; a stop ends it at a step boundary.
    void RunSimulation(std::uint64_t seed, Progress& progress);

    // The block of chain `chain`: its first sample number and its number of samples.
    std::pair<std::int32_t, std::int32_t> ChainSamples(std::int32_t chain) const;

    // One chain: start network, burn-in, samples firstSample.. of it, every draw from `rng`.
    void RunChain(std::int32_t firstSample, std::int32_t samples, RandomGenerator& rng, Progress& progress);

    // The chain keeps only the network still needed: the latest one.
    void CreateStartNet(RandomGenerator& rng);
    void CreateNextNet(std::int32_t k);
    void WriteSampleOutputs(std::int32_t k, const std::string& netFileName, const NetworkCounts& counts);

    const TStaticSocioNet& CurrentNet() const { return *Current; }
    StopSizes Stops() const { return {StarStop, PathStop, PolyStop}; }
    // Whether this run made "STerms.txt" afresh (its header is committed).
    bool TermsStarted() const { return termsStarted_; }
    ToggleType Toggle() const {
        return DoubleToggle ? ToggleType::Double : TieNoTie ? ToggleType::TieNoTie : ToggleType::Single;
    }

private:
    void CheckBeforeRun() const;
    void ReadStartNetwork();
    template <class After>
    void StepsOf(ToggleType type, std::int64_t count, RandomGenerator& rng, After&& after);
    void PlaceStartTies(RandomGenerator& rng);
    void RunSteps(std::int64_t count, RandomGenerator& rng, ProgressCounter& counter);

    std::unique_ptr<TStaticSocioNet> Current;
    MetropolisSampler Sampler;
    std::unique_ptr<TrackedCounts> Tracked;  // when the statistics are kept current
    std::unique_ptr<TermTracker> Terms;      // every traced model term
    std::shared_ptr<const Adjacency> StartTies;  // read once, shared by the chains
    std::unique_ptr<TextWriter> StatsFile, TermsFile;
    // A sample's line of "SStats.evn" and of "STerms.txt".
    struct SampleLines {
        std::string Stats, Terms;
    };
    // Where a chain's lines go: the run's in-order commit, as unit ChainNumber.
    InOrder<SampleLines>* StatsLines = nullptr;
    std::int32_t ChainNumber = 1;
    bool termsStarted_ = false;
};

}  // namespace vellamy
