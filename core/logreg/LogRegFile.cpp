#include "logreg/LogRegFile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "io/Errors.h"
#include "io/TextReader.h"
#include "io/TextWriter.h"
#include "logreg/LogRegSize.h"
#include "net/AttributeFile.h"
#include "net/NetworkFile.h"
#include "net/TStaticSocioNet.h"
#include "stats/AttributeTerms.h"
#include "stats/StructuralTerms.h"
#include "stats/TermList.h"
#include "progress/Progress.h"

namespace vellamy {
namespace {

void CheckStops(const LogRegStops& stops, std::int32_t n, const std::string& netName) {
    CheckStopSizes({stops.Star, stops.Path, stops.Poly}, n, netName);
    CheckStopSize("nested star", stops.NestedStar, n, netName);
}

// The header's count; the reader is left at the first node line.
std::int32_t ReadCount(TextReader& reader, const std::string& name) {
    reader.SkipLabel(6);
    const std::int32_t count = reader.ReadInteger();
    if (count < 0)
        throw InputError("The attribute count " + std::to_string(count) + " must not be negative", name, 1);
    reader.SkipLine();
    return count;
}

// The attribute file's header gives the attribute count; it is read even when that is 0.
void LoadAttributes(TStaticSocioNet& net, const LogRegFiles& files) {
    TextReader reader(files.AttPath, files.AttName);
    const std::int32_t count = ReadCount(reader, files.AttName);
    ReadAttributeValues(reader, count, net.NodeCount, net.Attributes);
    net.AttributeCount = count;
}

}  // namespace

LogRegLayout::LogRegLayout(const LogRegStops& stops, std::int32_t attributeCount)
    : AttributeCount(attributeCount), stops_(stops) {
    Recount = stops.Path >= 4 || stops.Poly >= 4;
    ThreePath = !Recount && stops.Path == 3;
    Triangle = !Recount && stops.Poly == 3;
    StructuralCount = std::max(0, stops.Star - 1) + (Recount ? std::max(0, stops.Path - 2) + std::max(0, stops.Poly - 2)
                                                             : int(ThreePath) + int(Triangle));
    NestedStarCount = std::max(0, stops.NestedStar - 1);
}

std::vector<TermId> LogRegLayout::CountColumnTerms() const {
    std::vector<TermId> terms;
    auto add = [&](TermId::Kind family, std::int32_t first, std::int32_t last) {
        for (std::int32_t k = first; k <= last; ++k) terms.push_back({family, k});
    };
    add(TermId::Kind::Star, 2, stops_.Star);
    if (ThreePath) add(TermId::Kind::Path, 3, 3);
    if (Triangle) add(TermId::Kind::Poly, 3, 3);
    if (Recount) {
        add(TermId::Kind::Path, 3, stops_.Path);
        add(TermId::Kind::Poly, 3, stops_.Poly);
    }
    for (std::int32_t r = 1; r <= AttributeCount; ++r)
        for (int t = 1; t <= kAttributeTermCount; ++t) terms.push_back({TermId::Kind::Attribute, 0, r, t});
    return terms;
}

LogRegDyadRow::LogRegDyadRow(const LogRegStops& stops, const TStaticSocioNet& net)
    : stops_(stops), layout_(stops, net.AttributeCount), columns_(layout_.CountColumnTerms()) {
    kernel_.SizeFor(net.NodeCount, net.AttributeCount);
    counts_.resize(columns_.size());
}

void LogRegDyadRow::Compute(const TStaticSocioNet& net, std::int32_t i, std::int32_t j) {
    kernel_.ComputeStarChange(net, i, j, stops_.Star, stops_.NestedStar);
    // The direct size-3 forms leave their change where a recount would.
    if (layout_.ThreePath) kernel_.PathChange[3] = kernel_.ThreePathChange(net, i, j);
    if (layout_.Triangle) kernel_.PolyChange[3] = kernel_.TriangleChange(net, i, j);
    if (layout_.Recount) kernel_.RecountPathPolyChange(net, i, j, stops_.Star, stops_.Path, stops_.Poly);
    for (std::int32_t r = 1; r <= layout_.AttributeCount; ++r) {
        kernel_.ComputeAttrDyadChange(net, i, j, r);
        kernel_.ComputeAttrTwoStarChange(net, i, j, r);
        kernel_.ComputeAttrTriangleChange(net, i, j, r);
    }
    for (std::size_t c = 0; c < columns_.size(); ++c)
        counts_[c] = std::llabs(TermChange(columns_[c], kernel_, 0, false).Count);
}

void WriteLogRegLines(const TStaticSocioNet& net, const LogRegStops& stops, TextWriter& out, Progress& progress) {
    const std::int32_t n = net.NodeCount;
    LogRegDyadRow row(stops, net);
    const LogRegLayout& layout = row.Layout();
    const auto structural = static_cast<std::size_t>(layout.StructuralCount);
    std::int64_t lines = 0;
    for (std::int32_t i = 1; i < n; ++i) {
        for (std::int32_t j = i + 1; j <= n; ++j) {
            out.Integer(i).Text(" ").Integer(j).Text(" ").Integer(net.Adjacency.Cell(i, j)).Text(" ");
            row.Compute(net, i, j);
            const std::vector<std::int64_t>& counts = row.Counts();
            for (std::size_t c = 0; c < structural; ++c) out.Integer(counts[c]).Text(" ");
            for (std::int32_t k = 2; k <= stops.NestedStar; ++k) out.Real(std::abs(row.NestedStar(k))).Text(" ");
            for (std::size_t c = structural; c < counts.size(); ++c) out.Integer(counts[c]).Text(" ");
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
        // The earlier file stays until the new one is complete: its space is not freed first.
        const std::uint64_t replaced = 0;
        const fs::space_info space = fs::space(path.has_parent_path() ? path.parent_path() : fs::path("."), error);
        if (!error)
            // The batch has checked the counted sizes; here the bound from the degrees, without
            // counting the lines again, catches a disk that filled meanwhile.
            CheckLogRegSpace(files.LogRegName, LogRegFileSize(net, stops, 0), replaced, space.available);
    }
    // Only now, with both inputs read and checked, is the LogReg file written.
    TextWriter out(files.LogRegPath, files.LogRegName);
    WriteLogRegLines(net, stops, out, progress);
    out.Close();
}

std::int32_t ReadAttributeCount(const std::string& path, const std::string& name) {
    TextReader reader(path, name);
    return ReadCount(reader, name);
}

}  // namespace vellamy
