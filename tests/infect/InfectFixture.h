#pragma once
#include <algorithm>
// Small infection inputs in the real file layouts, written into a fresh folder.
#include <cmath>
#include <string>
#include <vector>

#include "infect/InfectionNet.h"
#include "io/NumberFormat.h"
#include "random/Random.h"
#include "support/TempFolder.h"

namespace vellamy::testing {

struct InfectSettings {
    int Nodes = 3, Nets = 1, Runs = 1, EndTime = 100;
    std::string Rate = "0.5";
    int HostSize = 10, IndexCase = 0;
    std::string MutationRate = "0.01";
};

inline std::string ParamsText(const InfectSettings& s) {
    return CrLf({"NODES " + std::to_string(s.Nodes), "NETS  " + std::to_string(s.Nets),
                 "REPS  " + std::to_string(s.Runs), "TIME  " + std::to_string(s.EndTime), "RATE  " + s.Rate,
                 "HOST  " + std::to_string(s.HostSize), "INDEX " + std::to_string(s.IndexCase)});
}

// Jukes-Cantor: leaving rate 1, each other state 1/3.
inline std::string JukesCantorText(const std::string& mutationRate) {
    const std::string third = "0.333333333333333333";
    return CrLf({mutationRate, "0.25 0.25 0.25 0.25", "A C G T", "-1 " + third + " " + third + " " + third,
                 third + " -1 " + third + " " + third, third + " " + third + " -1 " + third,
                 third + " " + third + " " + third + " -1"});
}

inline std::string SiteRatesText(const std::string& rate = "1") {
    std::string text;
    for (int l = 0; l < InfectionNet::SiteCount; ++l) text += rate + "\r\n";
    return text;
}

// A CNet file as the CNet run writes it: times in the default real form.
inline std::string CNetText(const std::vector<double>& times, const std::vector<TieRecord>& ties) {
    std::string text = std::to_string(times.size() - 1) + "\r\n";
    for (double t : times) text += FormatReal(t) + "\r\n";
    for (const TieRecord& tie : ties)
        text += std::to_string(tie.I) + " " + std::to_string(tie.J) + " " + FormatReal(tie.TieStart) + " " +
                FormatReal(tie.TieEnd) + "\r\n";
    return text;
}

// A random evolving network: `periods` periods with random boundaries, each node pair with
// probability `density` a tie that starts and ends on random boundaries (some off them).
inline std::string RandomCNetText(int nodes, int periods, double density, std::uint64_t seed,
                                  bool zeroPeriodsFirst = false, double meanPeriod = 1) {
    RandomGenerator rng(seed);
    std::vector<double> times = {0};
    if (zeroPeriodsFirst) times.insert(times.end(), {0, 0});
    while (static_cast<int>(times.size()) <= periods) times.push_back(times.back() + 2 * meanPeriod * rng.UniformReal());
    const auto last = times.size() - 1;
    std::vector<TieRecord> ties;
    for (int i = 1; i < nodes; ++i)
        for (int j = i + 1; j <= nodes; ++j) {
            if (rng.UniformReal() >= density) continue;
            auto a = rng.UniformInt(last + 1), b = rng.UniformInt(last + 1);
            if (a > b) std::swap(a, b);
            double start = times[a], end = times[b];
            if (rng.UniformInt(5) == 0) start += 0.1;  // misses its first period
            if (rng.UniformInt(5) == 0) end -= 0.1;    // and its last one
            start = std::min(start, end);               // a tie never starts after it ends
            if (rng.UniformInt(2) == 0)
                ties.push_back({i, j, start, end});
            else
                ties.push_back({j, i, 0, 0}), ties.push_back({i, j, start, end});  // a j > i line is never read
        }
    return CNetText(times, ties);
}

// The four input files in `folder` and an object that points at them.
inline InfectionNet WriteInputs(const TempFolder& folder, const InfectSettings& s, const std::string& cnet) {
    folder.Write("IParams.evn", ParamsText(s));
    folder.Write("mumatrix.txt", JukesCantorText(s.MutationRate));
    folder.Write("gammamu.txt", SiteRatesText());
    folder.Write("CNet1.txt", cnet);
    folder.Write("InfNodeConverter.txt", "");
    InfectionNet net;
    net.ParamFilePath = folder.File("IParams.evn");
    net.MuMatrixPath = folder.File("mumatrix.txt");
    net.SiteRatePath = folder.File("gammamu.txt");
    net.NetFilePath = folder.File("CNet1.txt");
    net.NetFileName = "CNet1.txt";
    return net;
}

}  // namespace vellamy::testing
