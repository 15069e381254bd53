/*
 * Returns the version text fixed at build time by the VELLAMY_VERSION macro.
 */
#include "io/ProgramVersion.h"

namespace vellamy {

const char* ProgramVersion() { return VELLAMY_VERSION; }

}  // namespace vellamy
