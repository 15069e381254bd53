#include "TaskDrivers.h"

#include "tasks/InfectTask.h"

namespace vellamy {

// Each entry maps a window snapshot onto the typed inputs of its core driver; an entry is
// filled in when its driver exists.
TaskDrivers CoreDrivers() {
    TaskDrivers drivers;
    drivers.Infect = [](const InfectFields& fields, Progress& progress) {
        InfectInputs inputs;
        inputs.Folder = fields.Folder;
        inputs.Stem = fields.Stem;
        inputs.ParamFile = fields.ParamFile;
        inputs.Format = fields.Mega ? 1 : 0;
        RunInfect(inputs, progress);
    };
    return drivers;
}

}  // namespace vellamy
