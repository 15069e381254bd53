// vellamy: with no arguments the window, with a task the command line.
#include "CommandLine.h"
#include "platform/FloatingPoint.h"

#ifdef VELLAMY_WITH_WINDOW
#include "RunWindow.h"
#endif

int main(int argc, char** argv) {
    vellamy::SetFloatingPointEnvironment();
#ifdef VELLAMY_WITH_WINDOW
    if (argc == 1) return vellamy::RunWindow(argc, argv);
#endif
    return vellamy::RunCommandLine(argc, argv);
}
