// vellamy: with no arguments the window, with a task the command line.
#include <cstdio>
#include <cstdlib>

#include "CommandLine.h"
#include "platform/FloatingPoint.h"

#ifdef VELLAMY_WITH_WINDOW
#include "RunWindow.h"
#endif

int main(int argc, char** argv) {
    vellamy::SetFloatingPointEnvironment();
#ifdef VELLAMY_WITH_WINDOW
    if (argc == 1) {
        // Qt would abort with advice about reinstalling; without a display say what to do instead.
        auto set = [](const char* name) { return std::getenv(name) != nullptr && *std::getenv(name) != '\0'; };
        if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("QT_QPA_PLATFORM")) {
            std::fputs("vellamy: No display found: the window needs one. Run a task instead, for example "
                       "`vellamy simulate`, or see `vellamy --help`\n",
                       stderr);
            return 2;
        }
        return vellamy::RunWindow(argc, argv);
    }
#endif
    return vellamy::RunCommandLine(argc, argv);
}
