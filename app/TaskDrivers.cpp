#include "TaskDrivers.h"

namespace vellamy {

// Each entry maps a window snapshot onto the typed inputs of its core driver; the entries
// are filled in as the drivers land.
TaskDrivers CoreDrivers() {
    TaskDrivers drivers;
    return drivers;
}

}  // namespace vellamy
