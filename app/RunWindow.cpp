#include "RunWindow.h"

#include <QApplication>

#include "MainWindow.h"
#include "random/Random.h"

namespace vellamy {
int RunWindow(int argc, char** argv) {
    QApplication application(argc, argv);
    application.setApplicationName("Vellamy");
    TForm1 window;
    Random();  // seeded once, from the clock, before any task draws
    window.show();
    return application.exec();
}
}  // namespace vellamy
