#pragma once
namespace vellamy {
// Starts the application, shows the main window and runs its event loop.
int RunWindow(int argc, char** argv);
}
