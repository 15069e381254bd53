// The infection task's inputs:
//   parameter file, seven lines with 6-character labels: N, networks, runs per network,
//     sampling time, infection rate, within-host size, index case;
//   "mumatrix.txt": mutation rate; four base frequencies; a heading line; four matrix rows;
//   "gammamu.txt": 500 site rates, one a line;
//   the CNet file of a network, through the CNet file's reader.
#include <algorithm>
#include <cmath>
#include <limits>

#include "infect/InfectionNet.h"
#include "io/Errors.h"
#include "io/NumberFormat.h"
#include "io/TextReader.h"

namespace vellamy {
namespace {

constexpr int kLabelWidth = 6;
constexpr std::int32_t kMaxInfectionNodes = 1'000'000;
constexpr double kFrequencySumTolerance = 1e-3;

std::string Number(double value) { return FormatGeneral4(value); }

// Skips lines that hold nothing but blanks, as a number's reader would.
void SkipEmptyLines(TextReader& reader) {
    while (!reader.AtEnd() && reader.AtEndOfLine()) reader.SkipLine();
}

}  // namespace

void InfectionNet::ReadInfectionParams() {
    {
        TextReader reader(ParamFilePath, ParamFileName);
        ReadParamFile(reader);
    }
    {
        TextReader reader(MuMatrixPath, MuMatrixName);
        ReadMuMatrix(reader);
    }
    {
        TextReader reader(SiteRatePath, SiteRateName);
        ReadSiteRates(reader);
    }
    CheckExpectedMutations();
}

void InfectionNet::ReadParamFile(TextReader& reader) {
    const std::string& ParamFileName = reader.DisplayName();
    {
        int line = 0;
        auto readInteger = [&]() {
            line = reader.Line();
            reader.SkipLabel(kLabelWidth);
            const std::int32_t value = reader.ReadInteger();
            reader.SkipLine();
            return value;
        };
        auto fail = [&](const std::string& message) { throw InputError(message, ParamFileName, line); };

        NodeCount = readInteger();
        if (NodeCount < 1 || NodeCount > kMaxInfectionNodes)
            fail("The node count " + std::to_string(NodeCount) + " must lie in 1.." +
                 std::to_string(kMaxInfectionNodes));
        NetCount = readInteger();
        if (NetCount < 1) fail("The number of networks " + std::to_string(NetCount) + " must be at least 1");
        InfReplicates = readInteger();
        if (InfReplicates < 1)
            fail("The number of runs per network " + std::to_string(InfReplicates) + " must be at least 1");
        EndTime = readInteger();
        if (EndTime < 0) fail("The end time " + std::to_string(EndTime) + " must not be negative");

        line = reader.Line();
        reader.SkipLabel(kLabelWidth);
        InfectionRate = reader.ReadReal();
        reader.SkipLine();
        // An infinite rate gives waits of 0, and a period would rescan without end.
        if (!(InfectionRate >= 0) || !std::isfinite(InfectionRate))
            fail("The infection rate " + Number(InfectionRate) + " must be a finite number not below 0");

        WithinHostSize = readInteger();
        if (WithinHostSize < 0)
            fail("The within-host population size " + std::to_string(WithinHostSize) + " must not be negative");
        IndexCase = readInteger();
        if (IndexCase < 0 || IndexCase > NodeCount)
            fail("The index case " + std::to_string(IndexCase) + " must be 0 (node 1) or a node in 1.." +
                 std::to_string(NodeCount));
    }
}

void InfectionNet::ReadMuMatrix(TextReader& reader) {
    const std::string& MuMatrixName = reader.DisplayName();
    {
        int line = reader.Line();
        auto fail = [&](const std::string& message) { throw InputError(message, MuMatrixName, line); };
        MutationRate = reader.ReadReal();
        reader.SkipLine();
        // A negative rate makes every wait negative: the sequences would never reach the end time.
        if (!(MutationRate >= 0) || !std::isfinite(MutationRate))
            fail("The mutation rate " + Number(MutationRate) + " must be a finite number not below 0");
        line = reader.Line();
        for (double& freq : BaseFreqs) freq = reader.ReadReal();
        reader.SkipLine();
        double sum = 0;
        for (double freq : BaseFreqs) {
            if (!(freq >= 0) || !std::isfinite(freq))
                fail("The base frequency " + Number(freq) + " must be a finite number not below 0");
            sum += freq;
        }
        // The first sequence draws its bases from the running sums of the frequencies.
        if (!(std::abs(sum - 1) <= kFrequencySumTolerance))
            fail("The base frequencies sum to " + FormatFixed(sum, 0, 6) + "; they must sum to 1");
        reader.SkipLine();  // heading
        for (int i = 0; i < 4; ++i) {
            line = reader.Line();
            for (double& rate : RateMatrix[i]) rate = reader.ReadReal();
            reader.SkipLine();
            const std::string row = "Row " + std::to_string(i + 1) + " of the rate matrix";
            double offDiagonal = 0;
            for (int j = 0; j < 4; ++j) {
                const double rate = RateMatrix[i][j];
                if (!std::isfinite(rate)) fail(row + " holds an entry that is not a finite number");
                if (j == i) continue;
                if (rate < 0) fail(row + " has a negative off-diagonal entry " + Number(rate));
                offDiagonal += rate;
            }
            // The diagonal is minus the rate of leaving the state: at 0 or above a site's
            // clock would never reach the end time.
            if (!(RateMatrix[i][i] < 0))
                fail(row + " has the diagonal entry " + Number(RateMatrix[i][i]) + "; it must be negative");
            if (offDiagonal == 0) fail(row + " has off-diagonal entries that sum to 0");
            for (int j = 0; j < 4; ++j)
                if (j != i) JumpProbs[i][j] = RateMatrix[i][j] / offDiagonal;
        }
    }
}

void InfectionNet::ReadSiteRates(TextReader& reader) {
    const std::string& SiteRateName = reader.DisplayName();
    {
        SiteRates.assign(SiteCount + 1, 0.0);
        for (int l = 1; l <= SiteCount; ++l) {
            const int expectedLine = reader.Line();
            SkipEmptyLines(reader);
            const int line = reader.Line();
            if (reader.AtEnd())
                throw InputError("The file holds " + std::to_string(l - 1) + " site rates; " +
                                     std::to_string(SiteCount) + " are needed",
                                 SiteRateName, expectedLine);
            SiteRates[l] = reader.ReadReal();
            reader.SkipLine();
            if (!(SiteRates[l] >= 0) || !std::isfinite(SiteRates[l]))
                throw InputError("The site rate " + Number(SiteRates[l]) + " of site " + std::to_string(l) +
                                     " must be a finite number not below 0",
                                 SiteRateName, line);
        }
    }
}

long double InfectionNet::ExpectedMutationBound(long double siteRateSum) const {
    long double fastestLeave = 0;
    for (int c = 0; c < 4; ++c) fastestLeave = std::max(fastestLeave, -static_cast<long double>(RateMatrix[c][c]));
    // Every lineage lives at most from time 0 to the end time.
    return static_cast<long double>(NodeCount) * EndTime * MutationRate * fastestLeave * siteRateSum;
}

void InfectionNet::CheckExpectedMutations() const {
    long double siteRateSum = 0;
    for (std::size_t l = 1; l < SiteRates.size(); ++l) siteRateSum += SiteRates[l];
    const long double expected = ExpectedMutationBound(siteRateSum);
    if (expected <= kMaxExpectedMutations) return;
    // The mutation rate is to blame when it is too high even at the site rates' mean of 1.
    const bool rateTooHigh = ExpectedMutationBound(SiteCount) > kMaxExpectedMutations;
    throw InputError("A run could make up to " + Number(static_cast<double>(expected)) +
                         " mutations (nodes x end time x mutation rate x fastest leaving rate x sum of the site "
                         "rates); at most " + Number(kMaxExpectedMutations) + " fit in memory and time",
                     rateTooHigh ? MuMatrixName : SiteRateName);
}

void InfectionNet::LoadNetFile() { Network = LoadEvolvedNetwork(NetFilePath, NetFileName, NodeCount); }

void InfectionNet::LoadNetFile(TextReader& reader) { Network = LoadEvolvedNetwork(reader, NodeCount); }

}  // namespace vellamy
