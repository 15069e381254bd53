/*
 * Replays a network run for the CNet file. The start ties are read into dense tie-record matrices
 * indexed 1..n. Exponential waiting times at eventRate then drive sampler steps until endTime.
 * Each accepted toggle opens a new period and stamps its dyad's start or end time. The whole
 * record is written at the end.
 */
#include "reference/LiteralCNet.h"

#include <cmath>
#include <vector>

#include "io/TextReader.h"
#include "io/TextWriter.h"
#include "net/TStaticSocioNet.h"
#include "random/Random.h"
#include "sim/MetropolisSampler.h"

namespace vellamy::reference {

void LiteralRunCNet(TStaticSocioNet& net, MetropolisSampler& sampler, RandomGenerator& rng, std::int32_t endTime, double eventRate, const std::string& startPath,
                    const std::string& cnetPath) {
    const std::int32_t n = net.NodeCount;
    using Matrix = std::vector<std::vector<double>>;
    Matrix tieStart(n + 1, std::vector<double>(n + 1, 0.0));
    Matrix tieEnd = tieStart, tieListed = tieStart;

    net.Adjacency.Clear();
    TextReader reader(startPath, "start");
    // The first line of the start file is skipped unread.
    reader.SkipLine();
    while (!reader.AtEnd()) {
        if (reader.AtEndOfLine()) {  // the empty last line
            reader.SkipLine();
            continue;
        }
        std::int32_t a = reader.ReadInteger();
        std::int32_t b = reader.ReadInteger();
        reader.SkipLine();
        // Pairs are stored smaller node first, so "5 2" and "2 5" land in the same upper-triangle
        // cell. Start ties begin at time 0 and are marked as having a record.
        std::int32_t i = a < b ? a : b, j = a < b ? b : a;
        net.Adjacency.AddTie(i, j);
        tieStart[i][j] = 0.0;
        tieListed[i][j] = 1.0;
    }

    double netClock = 0;
    std::int32_t periodCount = 1;
    // Period times run 0, then each accepted toggle's clock, then endTime. For example, toggles at
    // 1.5 and 3.0 with endTime 10 give periodCount 3 and times 0, 1.5, 3.0, 10.
    std::vector<double> periodTimes(2, 0.0);
    // Advances the clock by an exponential wait, -log(u)/eventRate, in extended precision. The
    // clamp to endTime makes the main loop stop exactly there.
    auto draw = [&]() {
        long double next = static_cast<long double>(netClock) -
                           std::log(static_cast<long double>(rng.UniformReal())) / eventRate;
        netClock = static_cast<double>(next < endTime ? next : static_cast<long double>(endTime));
    };
    draw();
    while (netClock < endTime) {
        sampler.SingleToggleStep(net, rng);
        // A toggle that adds a tie to a dyad that already has a record is undone and redrawn. So
        // each dyad gets at most one tie spell.
        while (sampler.Toggled == 1 && net.Adjacency.Cell(sampler.DyadI, sampler.DyadJ) == 1 &&
               tieListed[sampler.DyadI][sampler.DyadJ] == 1.0) {
            net.Adjacency.Toggle(sampler.DyadI, sampler.DyadJ);
            sampler.SingleToggleStep(net, rng);
        }
        if (sampler.Toggled == 1) {
            periodCount = periodCount + 1;
            periodTimes.resize(periodCount + 1);
            periodTimes[periodCount - 1] = netClock;
            if (net.Adjacency.Cell(sampler.DyadI, sampler.DyadJ) == 1)
                tieStart[sampler.DyadI][sampler.DyadJ] = netClock;
            else
                tieEnd[sampler.DyadI][sampler.DyadJ] = netClock;
            tieListed[sampler.DyadI][sampler.DyadJ] = 1.0;
        }
        draw();
    }
    // Ties still present at the end close at endTime; removed ties keep their removal time.
    periodTimes[periodCount] = endTime;
    for (std::int32_t i = 1; i < n; ++i)
        for (std::int32_t j = i + 1; j <= n; ++j)
            if (net.Adjacency.Cell(i, j) == 1) tieEnd[i][j] = endTime;

    TextWriter file(cnetPath, "cnet");
    file.Integer(periodCount).EndLine();
    // The count is followed by periodCount + 1 times, then one line per recorded dyad in row
    // order.
    for (std::int32_t p = 0; p <= periodCount; ++p) file.Real(periodTimes[p]).EndLine();
    for (std::int32_t i = 1; i < n; ++i)
        for (std::int32_t j = i + 1; j <= n; ++j)
            if (tieListed[i][j] == 1.0) {
                file.Integer(i).Text(" ").Integer(j).Text(" ");
                file.Real(tieStart[i][j]).Text(" ").Real(tieEnd[i][j]).EndLine();
            }
    file.Close();
}

}  // namespace vellamy::reference
