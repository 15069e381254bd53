#include "RunWindow.h"

#include <QApplication>
#include <QMainWindow>

namespace vellamy {
int RunWindow(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Vellamy");
    window.show();
    return application.exec();
}
}  // namespace vellamy
