#ifndef LOXA_GUI_CLI_PLOT_COMMAND_H
#define LOXA_GUI_CLI_PLOT_COMMAND_H

/**
 * @file
 * @brief `loxagui --plot TABLE --output FIGURE`: the spectrum of a table file drawn into a
 * picture without a window, for figures made by scripts.
 */

#include <QStringList>

#include <iosfwd>

namespace loxa::gui {

/// True when the command line asks for a figure instead of the window.
bool isPlotCommand(int argc, char* argv[]);

/**
 * @brief Runs the command with @p arguments (the program name first); returns the exit
 * status: 0 when the figure is written, 2 with a message on @p err otherwise.
 */
int runPlotCommand(const QStringList& arguments, std::ostream& out, std::ostream& err);

} // namespace loxa::gui

#endif
