#pragma once
// The logistic-regression file of one network: one line per dyad in dyad order with i, j,
// the tie value and the dyad's change statistics (absolute values) for the chosen terms.
#include <cstdint>
#include <string>
#include <vector>

#include "stats/ChangeKernel.h"
#include "stats/TermList.h"

namespace vellamy {

class Progress;
class TextWriter;
class TStaticSocioNet;

inline constexpr const char* kLogRegFileStem = "SLogReg";
// kLogRegFileStem + k + ".txt": network k's LogReg file.
inline std::string LogRegFileName(std::int64_t k) { return kLogRegFileStem + std::to_string(k) + ".txt"; }

struct LogRegStops {
    std::int32_t Star = 0, Path = 0, Poly = 0, NestedStar = 0;
};

struct LogRegFiles {
    std::string NetPath, NetName;      // "SNet" + k + ".txt"
    std::string AttPath, AttName;      // the attribute file, the same for every network
    std::string LogRegPath, LogRegName;  // "SLogReg" + k + ".txt"
};

// The statistic columns of a line (after i, j and the tie) for the stop sizes and A attribute
// rows: the counts (stars, paths and polys, then ten per attribute row) and, between the two
// groups, the nested stars, which are reals and always 0.
struct LogRegLayout {
    LogRegLayout(const LogRegStops& stops, std::int32_t attributeCount);

    std::int32_t StructuralCount = 0;  // counts before the nested stars
    std::int32_t NestedStarCount = 0;
    std::int32_t AttributeCount = 0;  // rows; 10 counts each after the nested stars
    bool Recount = false;             // a path or poly size of 4 and more: the per-dyad recount
    bool ThreePath = false, Triangle = false;  // the direct size-3 columns, without a recount

    std::int32_t CountColumns() const { return StructuralCount + 10 * AttributeCount; }
    // Values of a line: i, j, the tie, the counts and the nested stars.
    std::int32_t ValuesPerLine() const { return 3 + CountColumns() + NestedStarCount; }
    // The terms of the count columns in line order: stars, the 3-path and triangle (or the
    // recount's paths and polys from size 3), then ten per attribute row (stats/TermList.h).
    // The one place that order is set: the rows are computed by it.
    std::vector<TermId> CountColumnTerms() const;
    // Their names: "star2", "3-path", "triangle", "path4", "poly4", "att1:mixed-dyad", ...
    std::vector<std::string> CountColumnNames() const { return TermNames(CountColumnTerms()); }

private:
    LogRegStops stops_;
};

// The values of one dyad's line; the file writer and the pseudo-likelihood fit both take their
// columns from here. One per thread: it keeps the kernel's working storage.
class LogRegDyadRow {
public:
    LogRegDyadRow(const LogRegStops& stops, const TStaticSocioNet& net);

    // Counts() in the order of LogRegLayout::CountColumnNames, absolute values; the nested
    // stars (NestedStars()) are left in the kernel's array.
    void Compute(const TStaticSocioNet& net, std::int32_t i, std::int32_t j);
    const std::vector<std::int64_t>& Counts() const { return counts_; }
    const LogRegLayout& Layout() const { return layout_; }
    double NestedStar(std::int32_t k) const { return kernel_.NestedStarChange[static_cast<std::size_t>(k)]; }

private:
    LogRegStops stops_;
    LogRegLayout layout_;
    std::vector<TermId> columns_;
    ChangeKernel kernel_;
    std::vector<std::int64_t> counts_;
};

// Loads the network and the attributes and checks both against the stop sizes: what the task
// checks of every network before it writes any file.
void LoadLogRegInputs(const LogRegFiles& files, const LogRegStops& stops, TStaticSocioNet& net);

// Loads the network and the attributes, checks both, then creates the LogReg file and writes
// it: a bad input leaves an existing LogReg file of that name as it was.
void WriteLogRegFile(const LogRegFiles& files, const LogRegStops& stops, Progress& progress);

// An upper bound of the file's size in bytes for n nodes, the asked columns and A attributes.
std::uint64_t LogRegSizeBound(std::int32_t nodeCount, const LogRegStops& stops, std::int32_t attributeCount);
// Refuses, with both figures, a file whose bound less the size of the file it replaces
// passes the free space of its disk.
void CheckLogRegSpace(const std::string& name, std::uint64_t bound, std::uint64_t replaced, std::uint64_t available);

// The lines of a loaded network with its attribute rows.
void WriteLogRegLines(const TStaticSocioNet& net, const LogRegStops& stops, TextWriter& out, Progress& progress);

// The attribute count of an attribute file's header line, as the LogReg task reads it.
std::int32_t ReadAttributeCount(const std::string& path, const std::string& name);

}  // namespace vellamy
