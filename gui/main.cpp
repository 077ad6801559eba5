// loxagui: the desktop front-end of the loxa engine, and its figure maker (--plot).

#include <QApplication>
#include <QGuiApplication>

#include <iostream>

#include "gui/cli/plot_command.h"
#include "gui/window/loxawindow.h"

namespace {

QtMessageHandler qtHandler = nullptr;

/// Servers often run without a session's runtime folder, which Qt warns of; figures need none.
void quietAboutRuntimeFolder(QtMsgType type, const QMessageLogContext& context,
                             const QString& message) {
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths:"))) return;
    if (qtHandler)
        qtHandler(type, context, message);
    else
        std::cerr << qPrintable(qFormatLogMessage(type, context, message)) << '\n';
}

} // namespace

int main(int argc, char* argv[]) {
    if (loxa::gui::isPlotCommand(argc, argv)) {
        // Figures are drawn without a display, so that scripts run them on servers too.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qtHandler = qInstallMessageHandler(quietAboutRuntimeFolder);
        QGuiApplication app(argc, argv);
        return loxa::gui::runPlotCommand(QGuiApplication::arguments(), std::cout, std::cerr);
    }
    QApplication app(argc, argv);
    loxa::gui::LoxaWindow window;
    window.show();
    return app.exec();
}
