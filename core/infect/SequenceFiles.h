#pragma once
// The sequence outputs of an infection run (network k, run m):
//   "IOut" + k + "-" + m + ".txt": the sampled sequence of every infected node, in infection
//     order, as A, C, G, T (states 0..3), each named "N" + node, in one of three layouts:
//       PHYLIP (sequential): "count 500", then per sequence the name padded with blanks to
//         10 characters and the 500 states on the same line;
//       MEGA: "#mega", "!Title IOut" + k + "-" + m + ";", then per sequence "#" + name on a
//         line of its own and the states on the next;
//       FASTA: per sequence ">" + name on a line of its own and the states on the next.
//   "IOutExt" + k + "-" + m + ".txt", for the marked runs only: the transmission chain (a
//     header line, then per infected node in infection order: node, infector (0 for the
//     first), infection time, lineage source (0 for the first), branch time, the times in the
//     default real form), an empty line, and the genealogy of the samples as one Newick tree.
#include <cstdint>
#include <string>
#include <vector>

namespace vellamy {

class InfectionNet;
class TextWriter;

enum class SequenceFormat { Phylip, Mega, Fasta };

// The name the command line and the run log use: "phylip", "mega" or "fasta".
const char* SequenceFormatName(SequenceFormat format);
// Which runs write sequence files: every run (and the marked ones their chain file too), the
// marked runs only, or none.
enum class SequenceOutput { All, Extended, None };

inline constexpr int kMarkedRunCount = 10;

inline constexpr const char* kSequenceFileStem = "IOut";
inline constexpr const char* kChainFileStem = "IOutExt";
std::string SequenceFileName(std::int64_t network, std::int64_t run);  // "IOut" + k + "-" + m + ".txt"
std::string ChainFileName(std::int64_t network, std::int64_t run);     // "IOutExt" + k + "-" + m + ".txt"

// The ten marked runs of a batch of `networks` x `runs`, drawn uniformly with repetition as
// 0-based indexes (k - 1) * runs + (m - 1), sorted, a run drawn twice listed once. They come
// from a generator of their own, seeded with UnitSeed(taskSeed, 0): unit numbers start at 1,
// so no network's generator shares its seed, the runs' draws are untouched, and the marks are
// the same however the networks are split over workers or units.
std::vector<std::int64_t> MarkedRuns(std::uint64_t taskSeed, std::int32_t networks, std::int32_t runs);

// The whole sequence file of the latest run of `net`.
void WriteSequenceFile(TextWriter& file, const InfectionNet& net, SequenceFormat format, std::int64_t network,
                       std::int64_t run);

// The whole chain file of the latest run of `net`.
void WriteChainFile(TextWriter& file, const InfectionNet& net);

// The genealogy of the latest run's samples as one Newick tree, ending in ";". Lineage e runs
// from BranchTime[e] to EndTime and every lineage c with LineageSource[c] = e leaves it at
// BranchTime[c]; lineages leaving one point at the same time (or an edge of length 0) make one
// multifurcation. Leaves are named "N" + node and all lie at EndTime; branch lengths are in
// time units, in the default real form without its sign position. The root carries an edge of
// length 0, so that tree readers take the tree as rooted even where the root has several children.
// Times past EndTime count as EndTime: the samples are taken then.
std::string GenealogyNewick(const InfectionNet& net);

}  // namespace vellamy
