#include "logreg/LogRegFile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "io/Errors.h"
#include "io/TextReader.h"
#include "io/TextWriter.h"
#include "net/AttributeFile.h"
#include "net/NetworkFile.h"
#include "net/TStaticSocioNet.h"
#include "stats/AttributeTerms.h"
#include "stats/ChangeKernel.h"
#include "stats/StructuralTerms.h"
#include "progress/Progress.h"

namespace vellamy {
namespace {

void CheckStops(const LogRegStops& stops, std::int32_t n, const std::string& netName) {
    CheckStopSizes({stops.Star, stops.Path, stops.Poly}, n, netName);
    CheckStopSize("nested star", stops.NestedStar, n, netName);
}

// The attribute file's header gives the attribute count; it is read even when that is 0.
void LoadAttributes(TStaticSocioNet& net, const LogRegFiles& files) {
    TextReader reader(files.AttPath, files.AttName);
    reader.SkipLabel(6);
    const std::int32_t count = reader.ReadInteger();
    if (count < 0)
        throw InputError("The attribute count " + std::to_string(count) + " must not be negative", files.AttName, 1);
    reader.SkipLine();
    ReadAttributeValues(reader, count, net.NodeCount, net.Attributes);
    net.AttributeCount = count;
}

}  // namespace

void WriteLogRegLines(const TStaticSocioNet& net, const LogRegStops& stops, TextWriter& out, Progress& progress) {
    const std::int32_t n = net.NodeCount;
    ChangeKernel kernel;
    kernel.SizeFor(n, net.AttributeCount);
    const bool recount = stops.Path >= 4 || stops.Poly >= 4;
    const bool threePath = !recount && stops.Path == 3;
    const bool triangle = !recount && stops.Poly == 3;
    const std::int32_t rows = net.AttributeCount;
    std::int64_t lines = 0;
    for (std::int32_t i = 1; i < n; ++i) {
        for (std::int32_t j = i + 1; j <= n; ++j) {
            out.Integer(i).Text(" ").Integer(j).Text(" ").Integer(net.Adjacency.Cell(i, j)).Text(" ");
            kernel.ComputeStarChange(net, i, j, stops.Star, stops.NestedStar);
            for (std::int32_t k = 2; k <= stops.Star; ++k) out.Integer(std::llabs(kernel.StarChange[k])).Text(" ");
            if (threePath) out.Integer(std::llabs(kernel.ThreePathChange(net, i, j))).Text(" ");
            if (triangle) out.Integer(std::llabs(kernel.TriangleChange(net, i, j))).Text(" ");
            if (recount) {
                kernel.RecountPathPolyChange(net, i, j, stops.Star, stops.Path, stops.Poly);
                for (std::int32_t k = 3; k <= stops.Path; ++k) out.Integer(std::llabs(kernel.PathChange[k])).Text(" ");
                for (std::int32_t k = 3; k <= stops.Poly; ++k) out.Integer(std::llabs(kernel.PolyChange[k])).Text(" ");
            }
            for (std::int32_t k = 2; k <= stops.NestedStar; ++k)
                out.Real(std::abs(kernel.NestedStarChange[k])).Text(" ");
            for (std::int32_t r = 1; r <= rows; ++r) {
                kernel.ComputeAttrDyadChange(net, i, j, r);
                kernel.ComputeAttrTwoStarChange(net, i, j, r);
                kernel.ComputeAttrTriangleChange(net, i, j, r);
                for (std::int64_t value : AttributeTermChanges(kernel, r)) out.Integer(std::llabs(value)).Text(" ");
            }
            out.EndLine();
            if ((++lines & 0x3ff) == 0) progress.CheckStop();
        }
    }
}

void LoadLogRegInputs(const LogRegFiles& files, const LogRegStops& stops, TStaticSocioNet& net) {
    Adjacency ties;
    const NodeId n = ReadNetworkFile(files.NetPath, files.NetName, ties);
    net.SizeFor(n, 0);
    net.Adjacency = std::move(ties);
    CheckStops(stops, net.NodeCount, files.NetName);
    LoadAttributes(net, files);
}

namespace {

// Characters of a count at most `bound`, with the blank after it.
std::uint64_t CountWidth(long double bound) {
    if (!(bound < 1e19L)) return 20;
    std::uint64_t digits = 1;
    for (long double p = 10; p <= bound; p *= 10) ++digits;
    return digits + 1;
}

}  // namespace

std::uint64_t LogRegSizeBound(std::int32_t nodeCount, const LogRegStops& stops, std::int32_t attributeCount) {
    const long double n = std::max(nodeCount, 1);
    // The structures through one dyad: a k-star has it as one of its k - 1 leaves at either end,
    // a k-path at one of k places with k - 1 further nodes, a k-poly with k - 2 further nodes.
    std::uint64_t line = 2 * CountWidth(n) + 2 + 2;  // i, j, the tie value, CR LF
    for (std::int32_t k = 2; k <= stops.Star; ++k) line += CountWidth(2 * std::pow(n, k - 1));
    const bool recount = stops.Path >= 4 || stops.Poly >= 4;
    for (std::int32_t k = 3; k <= stops.Path && (recount || k == 3); ++k) line += CountWidth(k * std::pow(n, k - 1));
    for (std::int32_t k = 3; k <= stops.Poly && (recount || k == 3); ++k) line += CountWidth(std::pow(n, k - 2));
    line += static_cast<std::uint64_t>(std::max(stops.NestedStar - 1, 0)) * 24;
    line += static_cast<std::uint64_t>(std::max(attributeCount, 0)) * 10 * CountWidth(2 * n);
    const long double bytes = n * (n - 1) / 2 * static_cast<long double>(line);
    return bytes >= 1.8e19L ? UINT64_MAX : static_cast<std::uint64_t>(bytes);
}

void CheckLogRegSpace(const std::string& name, std::uint64_t bound, std::uint64_t replaced, std::uint64_t available) {
    const std::uint64_t needed = bound > replaced ? bound - replaced : 0;
    if (needed > available)
        throw InputError(name + " may need " + std::to_string(needed) + " bytes more on the disk; " +
                             std::to_string(available) + " bytes are free",
                         name);
}

void WriteLogRegFile(const LogRegFiles& files, const LogRegStops& stops, Progress& progress) {
    TStaticSocioNet net;
    LoadLogRegInputs(files, stops, net);
    {
        // A file of many terabytes would fill the disk for hours before it failed.
        namespace fs = std::filesystem;
        std::error_code error;
        const fs::path path(files.LogRegPath);
        const std::uintmax_t existing = fs::file_size(path, error);
        const std::uint64_t replaced = error ? 0 : existing;
        const fs::space_info space = fs::space(path.has_parent_path() ? path.parent_path() : fs::path("."), error);
        if (!error)
            CheckLogRegSpace(files.LogRegName, LogRegSizeBound(net.NodeCount, stops, net.AttributeCount), replaced,
                             space.available);
    }
    // Only now, with both inputs read and checked, is the LogReg file replaced.
    TextWriter out(files.LogRegPath, files.LogRegName);
    WriteLogRegLines(net, stops, out, progress);
    out.Close();
}

}  // namespace vellamy
