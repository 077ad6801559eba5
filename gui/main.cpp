// loxagui: the desktop front-end of the loxa engine.

#include <QApplication>

#include "gui/window/loxawindow.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    loxa::gui::LoxaWindow window;
    window.show();
    return app.exec();
}
