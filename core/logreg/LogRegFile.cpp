#include "logreg/LogRegFile.h"

#include <cstdlib>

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
    net.AttributeCount = count;
    net.Attributes.assign(static_cast<std::size_t>(count) + 1,
                          std::vector<std::uint8_t>(static_cast<std::size_t>(net.NodeCount) + 1, 0));
    ReadAttributeValues(reader, count, net.NodeCount, net.Attributes);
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

void WriteLogRegFile(const LogRegFiles& files, const LogRegStops& stops, Progress& progress) {
    TStaticSocioNet net;
    LoadLogRegInputs(files, stops, net);
    // Only now, with both inputs read and checked, is the LogReg file replaced.
    TextWriter out(files.LogRegPath, files.LogRegName);
    WriteLogRegLines(net, stops, out, progress);
    out.Close();
}

}  // namespace vellamy
