#pragma once
// The networks of ergm's term table (tests/data/terms/, copies of the shared reference): r30, a
// 30-node random network; mesa, faux.mesa.high (attribute 1: Sex is F); b500, a 500-node
// network drawn from edges + gwesp(0.5). Each with its one attribute row.
#include <string>

#include "net/AttributeFile.h"
#include "net/NetworkFile.h"
#include "net/TStaticSocioNet.h"

namespace vellamy::testing {

inline const std::string kReferenceData = std::string(VELLAMY_EXAMPLES) + "/../tests/data/";

inline TStaticSocioNet ReferenceNetwork(const std::string& name) {
    const std::string stem = kReferenceData + "terms/" + name;
    Adjacency ties;
    const NodeId n = ReadNetworkFile(stem + ".txt", name + ".txt", ties);
    TStaticSocioNet net;
    net.SizeFor(n, 1);
    net.Adjacency = ties;
    ReadAttributeFile(stem + "-att.txt", name + "-att.txt", 1, n, net.Attributes);
    return net;
}

}  // namespace vellamy::testing
