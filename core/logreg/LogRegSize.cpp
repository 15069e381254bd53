#include "logreg/LogRegSize.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "io/FileSink.h"
#include "io/NumberFormat.h"
#include "io/TextWriter.h"
#include "net/TStaticSocioNet.h"
#include "progress/Progress.h"
#include "stats/AttributeTerms.h"
#include "stats/MyMath.h"

namespace vellamy {
namespace {

// A writer's bytes counted into `bytes`, not kept (the writer lets its sink go at its close).
class CountingSink : public FileSink {
public:
    explicit CountingSink(std::uint64_t& bytes) : bytes_(bytes) {}
    int Write(const char*, std::size_t size, std::size_t& written) override {
        bytes_ += size;
        written = size;
        return 0;
    }
    int Truncate(std::uint64_t size) override {
        bytes_ = size;
        return 0;
    }
    int Close() override { return 0; }
    int Publish() override { return 0; }
    void Remove() override {}
    std::uint64_t Size() const override { return 0; }
    std::uint64_t WholeLinesSize() const override { return 0; }

private:
    std::uint64_t& bytes_;
};

// Characters of a count with the blank after it.
std::uint64_t Width(std::int64_t value) {
    std::uint64_t digits = 1;
    for (std::int64_t p = 10; p <= value && digits < 19; p *= 10) ++digits;
    return digits + 1;
}

// What a line's degree-bound columns depend on at one end: the degree and the sum over the
// neighbours of their degree less one.
struct End {
    std::int64_t Degree = 0, NeighbourSum = 0;
    friend bool operator<(const End& a, const End& b) {
        return a.Degree != b.Degree ? a.Degree < b.Degree : a.NeighbourSum < b.NeighbourSum;
    }
};

// More distinct ends than this and the pairs of ends would cost more than the file's lines
// are worth counting: the coarse bound instead.
constexpr std::size_t kMostEnds = 4000;

class LineColumns {
public:
    LineColumns(const LogRegStops& stops, std::int32_t attributeCount) : stops_(stops), rows_(attributeCount) {
        const LogRegLayout layout(stops, attributeCount);
        threePath_ = layout.ThreePath;
        triangle_ = layout.Triangle;
    }

    // The count columns' characters of the dyad of the ends a and b, tied or not, at most or
    // (`upper` false) at least; the neighbour sums hold the dyad's other end when it is a tie.
    std::uint64_t Characters(const End& a, const End& b, bool tie, bool upper) const {
        const std::int64_t x = tie ? 1 : 0;
        const std::int64_t da = a.Degree - x, db = b.Degree - x;  // the other ties at each end
        std::uint64_t width = 0;
        for (std::int32_t k = 2; k <= stops_.Star; ++k)
            width += Width(k == 2 ? da + db : Binomial(static_cast<std::int32_t>(da), k - 1) +
                                                  Binomial(static_cast<std::int32_t>(db), k - 1));
        // Each common neighbour closes one triangle and takes three 3-paths away.
        const std::int64_t common = upper ? std::min(da, db) : 0;
        if (threePath_) {
            const std::int64_t ends = a.NeighbourSum - x * (b.Degree - 1) + b.NeighbourSum - x * (a.Degree - 1);
            width += Width(da * db + ends - (upper ? 0 : 3 * std::min(da, db)));
        }
        if (triangle_) width += Width(common);
        for (std::int32_t r = 1; r <= rows_; ++r)
            for (const AttributeTerm& term : kAttributeTerms)
                width += term.Kind == AttributeTerm::Family::Dyad      ? 2
                         : term.Kind == AttributeTerm::Family::TwoStar ? Width(upper ? da + db : 0)
                                                                       : Width(common);
        return width;
    }

private:
    LogRegStops stops_;
    std::int32_t rows_;
    bool threePath_ = false, triangle_ = false;
};

// The lines as they would be written, counted.
std::uint64_t CountedSize(const TStaticSocioNet& net, const LogRegStops& stops) {
    std::uint64_t bytes = 0;
    TextWriter lines(std::make_unique<CountingSink>(bytes), "");
    Progress progress;
    WriteLogRegLines(net, stops, lines, progress);
    lines.Close();
    return bytes;
}

}  // namespace

std::uint64_t LogRegFileSize(const TStaticSocioNet& net, const LogRegStops& stops, std::int64_t countedDyads) {
    const std::int64_t n = net.NodeCount;
    const std::int64_t dyads = n * (n - 1) / 2;
    const LogRegLayout layout(stops, net.AttributeCount);
    if (n < 2) return CountedSize(net, stops);
    if (layout.Recount) return dyads <= countedDyads ? CountedSize(net, stops) : LogRegSizeBound(net.NodeCount, stops, net.AttributeCount);
    const Adjacency& ties = net.Adjacency;

    // Node numbers: each node stands in n - 1 lines. The tie value and the line end, and the
    // nested stars, written as reals that are always 0, are the same on every line.
    std::uint64_t fixed = 0;
    for (std::int64_t v = 1; v <= n; ++v) fixed += Width(v) * static_cast<std::uint64_t>(n - 1);
    const std::uint64_t nestedStar = FormatReal(0).size() + 1;
    fixed += static_cast<std::uint64_t>(dyads) * (2 + 2 + static_cast<std::uint64_t>(layout.NestedStarCount) * nestedStar);

    // The count columns: over the pairs of distinct ends as if no dyad were a tie, then each
    // tie's line corrected; at most and at least.
    std::vector<End> ends(static_cast<std::size_t>(n) + 1);
    std::map<End, std::int64_t> endCounts;
    for (NodeId v = 1; v <= n; ++v) {
        End& end = ends[static_cast<std::size_t>(v)];
        end.Degree = ties.Degree(v);
        for (const NodeId s : ties.Neighbours(v)) end.NeighbourSum += ties.Degree(s) - 1;
        ++endCounts[end];
    }
    if (endCounts.size() > kMostEnds) return LogRegSizeBound(net.NodeCount, stops, net.AttributeCount);
    const LineColumns columns(stops, net.AttributeCount);
    const std::vector<std::pair<End, std::int64_t>> kinds(endCounts.begin(), endCounts.end());
    std::uint64_t most = fixed, least = fixed;
    auto add = [&](std::uint64_t pairs, const End& a, const End& b) {
        most += pairs * columns.Characters(a, b, false, true);
        least += pairs * columns.Characters(a, b, false, false);
    };
    for (std::size_t p = 0; p < kinds.size(); ++p) {
        const auto& [a, countA] = kinds[p];
        add(static_cast<std::uint64_t>(countA * (countA - 1) / 2), a, a);
        for (std::size_t q = p + 1; q < kinds.size(); ++q)
            add(static_cast<std::uint64_t>(countA * kinds[q].second), a, kinds[q].first);
    }
    // Unsigned sums wrap, so a tie's line may be shorter than the one it replaces.
    ties.ForEachTie([&](NodeId i, NodeId j) {
        const End& a = ends[static_cast<std::size_t>(i)];
        const End& b = ends[static_cast<std::size_t>(j)];
        most += columns.Characters(a, b, true, true) - columns.Characters(a, b, false, true);
        least += columns.Characters(a, b, true, false) - columns.Characters(a, b, false, false);
    });
    // Within a tenth of the file whenever it is within a tenth of the least the file can be;
    // else the lines are counted where that is cheap enough.
    if (static_cast<long double>(most) <= 1.1L * static_cast<long double>(least) || dyads > countedDyads) return most;
    return CountedSize(net, stops);
}

}  // namespace vellamy
