#include "platform/FloatingPoint.h"

#include <cfenv>

namespace vellamy {
void SetFloatingPointEnvironment() {
    std::feclearexcept(FE_ALL_EXCEPT);
    std::fesetround(FE_TONEAREST);
    // Traps are off in the default environment; make it explicit in case a library turned them on.
#if defined(__GLIBC__)
    fedisableexcept(FE_ALL_EXCEPT);
#endif
}
}  // namespace vellamy
