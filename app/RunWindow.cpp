#include "RunWindow.h"

#include <QApplication>

#include "MainWindow.h"

namespace vellamy {
int RunWindow(int argc, char** argv) {
    QApplication application(argc, argv);
    application.setApplicationName("Vellamy");
    TForm1 window;  // its seeds start from the clock of program start
    window.show();
    return application.exec();
}
}  // namespace vellamy
