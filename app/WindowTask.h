#pragma once
// How the window starts one task: every button goes through TForm1::Launch with one of these.
#include <QString>

#include <functional>

#include "TaskDrivers.h"

namespace vellamy {

template <class Inputs>
struct WindowTask {
    QString Name;                  // the strip's name of the task when it ends: "Simulation"
    const Driver<Inputs>& Work;    // the core's task, or a test's
    std::function<Inputs()> Read;  // its inputs from the fields, at the click; a bad field throws
    // What the task shows of its result when it is done, beyond the strip's done line, the
    // results window's plots of its figures and its warnings; may be empty.
    std::function<void(const Inputs&, const TaskResult&)> Done = {};
    // What its stop shows beyond the strip's line; may be empty.
    std::function<void()> Stopped = {};
};

}  // namespace vellamy
