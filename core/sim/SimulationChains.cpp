// The simulation run as independent chains sharing its samples, on the unit runner: each chain
// a TSSimNet of its own with the run's settings and its own generator.
#include <algorithm>
#include <cerrno>

#include "io/Errors.h"
#include "io/TextWriter.h"
#include "net/NetworkFile.h"
#include "parallel/InOrder.h"
#include "parallel/UnitRunner.h"
#include "progress/Progress.h"
#include "sim/TSSimNet.h"

namespace vellamy {

// Copies only the settings and the shared start ties; the network, sampler, trackers, open files,
// warnings, StatsLines and ChainNumber start at their defaults, so a chain must be given
// StatsLines and ChainNumber before RunChain.
TSSimNet::TSSimNet(const TSSimNet& run)
    : NodeCount(run.NodeCount),
      BurnInSteps(run.BurnInSteps),
      SampleSteps(run.SampleSteps),
      SampleCount(run.SampleCount),
      StartTieCount(run.StartTieCount),
      Model(run.Model),
      Attributes(run.Attributes),
      DoubleToggle(run.DoubleToggle),
      TieNoTie(run.TieNoTie),
      SaveNets(run.SaveNets),
      StarStop(run.StarStop),
      PathStop(run.PathStop),
      PolyStop(run.PolyStop),
      Chains(run.Chains),
      Jobs(run.Jobs),
      TrackStatistics(run.TrackStatistics),
      ParamFilePath(run.ParamFilePath),
      ParamFileName(run.ParamFileName),
      AttFilePath(run.AttFilePath),
      AttFileName(run.AttFileName),
      StatsFilePath(run.StatsFilePath),
      StatsFileName(run.StatsFileName),
      NetFileFolder(run.NetFileFolder),
      NetworkSaved(run.NetworkSaved),
      TermsFilePath(run.TermsFilePath),
      ModelFilePath(run.ModelFilePath),
      ModelFileName(run.ModelFileName),
      NamedTerms(run.NamedTerms),
      StartNetPath(run.StartNetPath),
      StartNetName(run.StartNetName),
      StartTies(run.StartTies) {}

// Splits the samples into consecutive blocks, with the first SampleCount mod Chains chains taking
// one extra; for example 10 samples over 3 chains gives base 3 and more 1, so chain 1 gets samples
// 1..4, chain 2 gets 5..7 and chain 3 gets 8..10. A negative SampleCount counts as 0, and Chains
// must be at least 1.
std::pair<std::int32_t, std::int32_t> TSSimNet::ChainSamples(std::int32_t chain) const {
    const std::int32_t samples = std::max(SampleCount, 0);
    const std::int32_t base = samples / Chains, more = samples % Chains;
    const std::int32_t first = 1 + (chain - 1) * base + std::min(chain - 1, more);
    return {first, base + (chain <= more ? 1 : 0)};
}

void TSSimNet::RunSimulation(std::uint64_t seed, Progress& progress) {
    CheckJobs(Jobs, "The number of workers");
    // Checked before any reading, since ChainSamples divides by Chains.
    if (Chains < 1) throw VellamyError("The number of chains must be at least 1; it is " + std::to_string(Chains));
    Warnings.clear();
    termsStarted_ = false;
    ReadSimParams();
    ReadStartNetwork();
    CheckBeforeRun();
    // With SampleCount 0 the max lets a single chain run its burn-in alone; more chains than
    // samples would leave chains with empty blocks.
    if (Chains > std::max(SampleCount, 1))
        throw InputError("There are more chains (" + std::to_string(Chains) + ") than samples (" +
                             std::to_string(SampleCount) + ")",
                         ParamFileName, 4);
    // Appending never creates the statistics file; find out before hours of computing.
    try {
        StatsFile = std::make_unique<TextWriter>(StatsFilePath, StatsFileName, TextWriter::Mode::Append);
    } catch (const FileError& error) {
        // Any other failure to open is rethrown unchanged; this one is rethrown with the reason
        // that the file must already exist.
        if (error.Code() != 2) throw;
        throw FileError::Opening(ENOENT, StatsFilePath, StatsFileName,
                                 "the simulation appends to it and never creates it: it must exist and may be "
                                 "empty (touch " + StatsFileName + ")");
    }
    // Made afresh by every run; its header is committed before the first sample.
    if (!TermsFilePath.empty()) {
        // Opened without append mode, and its header is committed before any chain starts, so
        // termsStarted_ is set only once the header is on disk.
        TermsFile = std::make_unique<TextWriter>(TermsFilePath, kTermsFileName);
        TermsFile->Text(TermTracker(TracedTerms(), Toggle()).HeaderLine()).EndLine();
        TermsFile->Commit();
        termsStarted_ = true;
    }
    // Commits each line as soon as it is written, so a stopped run keeps every line already taken;
    // units are numbered from 1, like the chains.
    InOrder<SampleLines> lines(1, [this](std::int64_t, SampleLines& line) {
        StatsFile->Text(line.Stats).EndLine();
        StatsFile->Commit();
        if (TermsFile) {
            TermsFile->Text(line.Terms).EndLine();
            TermsFile->Commit();
        }
    });
    // Each unit is one chain 1..Chains on its own copy of the settings, and its generator depends
    // only on seed and c, so a chain's draws do not depend on the worker that runs it.
    RunUnits({1, Chains}, Jobs, progress, [&](std::int64_t unit, std::int32_t, Progress& share) {
        const auto c = static_cast<std::int32_t>(unit);
        TSSimNet chain(*this);
        chain.StatsLines = &lines;
        chain.ChainNumber = c;
        RandomGenerator rng(UnitSeed(seed, static_cast<std::uint64_t>(c)));
        const auto [first, samples] = ChainSamples(c);
        chain.RunChain(first, samples, rng, share);
        // Marks chain c done, which lets the lines of later chains follow its own.
        lines.Finish(c);
    });
    // Both files are closed only after every chain has returned.
    StatsFile->Close();
    StatsFile.reset();
    if (TermsFile) TermsFile->Close();
    TermsFile.reset();
}

}  // namespace vellamy
