#include <algorithm>
#include <cmath>
#include <numeric>

#include "cnet/CNetRun.h"
#include "io/TextWriter.h"
#include "progress/Progress.h"

namespace vellamy {
namespace {

// Steps between two polls for a stop, also inside the redraws of one arrival.
constexpr std::uint64_t kPollStride = 4096;

}  // namespace

void CNetRun::Evolve(RandomGenerator& rng, Progress& progress, double start, double span) {
    Adjacency& ties = Net.Adjacency;
    const auto n = static_cast<std::int64_t>(Net.NodeCount);
    const auto dyadCount = static_cast<std::size_t>(n * (n - 1) / 2);
    const long double endTime = EndTime;
    const long double rate = EventRate;
    auto nextArrival = [&]() {
        const long double wait = -std::log(static_cast<long double>(rng.UniformReal())) / rate;
        NetClock = static_cast<double>(std::min(endTime, NetClock + wait));
    };
    std::uint64_t steps = 0;
    auto poll = [&]() {
        if (++steps % kPollStride == 0) {
            progress.CheckStop();
            progress.Set(start + span * (EndTime > 0 ? NetClock / EndTime : 1.0));
        }
    };

    NetClock = 0;
    Arrivals = Formations = Endings = 0;
    Frozen = false;
    PeriodCount = 1;
    PeriodTimes.assign(1, 0.0);
    nextArrival();
    while (NetClock < EndTime) {
        // No tie left and every dyad used its episode: a step could only re-form a tie, so the
        // redraws would never end (or, when the model can reject, no arrival would change anything).
        if (ties.TieCount() == 0 && TieRecords.size() == dyadCount) {
            Frozen = true;
            NetClock = EndTime;
            break;
        }
        ++Arrivals;
        // A tie formed again on a dyad that used its episode is undone and the step redrawn.
        for (;;) {
            Sampler.SingleToggleStep(Net, rng);
            poll();
            if (!Sampler.Toggled || !ties.Tie(Sampler.DyadI, Sampler.DyadJ) ||
                !TieListed.count(DyadKey(Sampler.DyadI, Sampler.DyadJ)))
                break;
            ties.RemoveTie(Sampler.DyadI, Sampler.DyadJ);
        }
        if (Sampler.Toggled) {
            ++PeriodCount;
            PeriodTimes.push_back(NetClock);
            if (ties.Tie(Sampler.DyadI, Sampler.DyadJ)) {
                OpenRecord(Sampler.DyadI, Sampler.DyadJ, NetClock);
                ++Formations;
            } else {
                TieRecords[TieListed.at(DyadKey(Sampler.DyadI, Sampler.DyadJ))].TieEnd = NetClock;
                ++Endings;
            }
        }
        nextArrival();
    }
    PeriodTimes.push_back(EndTime);
    for (TieRecord& record : TieRecords)
        if (ties.Tie(record.I, record.J)) record.TieEnd = EndTime;
    progress.Set(start + span);
}

void CNetRun::WriteCNetFile() const {
    TextWriter file(CNetFilePath, CNetFileName);
    vellamy::WriteCNetFile(file, PeriodCount, PeriodTimes, TieRecords);
    file.Close();
}

void CNetRun::RunCNet(RandomGenerator& rng, Progress& progress, double start, double span) {
    LoadStartNetwork();
    Evolve(rng, progress, start, span);
    WriteCNetFile();
}

}  // namespace vellamy
