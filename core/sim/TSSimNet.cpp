/*
 * Defines the default constructor and destructor here, where TextWriter is complete.
 */
#include "sim/TSSimNet.h"

#include "io/TextWriter.h"

namespace vellamy {
TSSimNet::TSSimNet() = default;
TSSimNet::~TSSimNet() = default;
}  // namespace vellamy
