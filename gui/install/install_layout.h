#ifndef LOXA_GUI_INSTALL_INSTALL_LAYOUT_H
#define LOXA_GUI_INSTALL_INSTALL_LAYOUT_H

/**
 * @file
 * @brief Where the front-end finds the engine, the documentation and the example data,
 * relative to its own executable.
 *
 * Installed, the programs are in `<root>/bin`, the documentation in `<root>/share/doc/loxa` (the
 * README, and the `docs/` folder beside it) and the examples in `<root>/share/loxa/examples`. In a
 * build folder of the source tree
 * (`<source>/build/loxagui`) the source tree plays the root: `docs/`, `README.md` and
 * `examples/` are found there.
 */

#include <QDir>
#include <QString>

namespace loxa::gui {

struct InstallLayout {
    /// The folder of the front-end's executable.
    QDir appDir;
    /// The parent of the nearest folder named "bin" above appDir, else the parent of appDir.
    QDir root;
    /// The engine found by findEngine, or appDir/loxa when there is none.
    QString defaultEnginePath;
    /// The user guide, else the README; empty when neither is there.
    QString docPath;
    /// The example alignments, else the home folder.
    QDir defaultDataDir;
};

/// True for a file that can be run as a program.
bool isExecutableFile(const QString& path);

/**
 * @brief The installation root of @p appDir: the parent of the nearest folder named "bin"
 * (exactly) among appDir and its ancestors; the search stops at the file-system root, and
 * then the parent of appDir is the root.
 */
QDir installRoot(const QDir& appDir);

/**
 * @brief The engine executable: `loxa` in appDir, then in `<root>/bin`, then in
 * `<root>/libexec/loxa`, then on the search path @p searchPath (":"-separated, as in PATH);
 * empty when none is an executable file.
 */
QString findEngine(const QDir& appDir, const QDir& root, const QString& searchPath);

/// The layout for the front-end running from @p appDir, searching @p searchPath last.
InstallLayout installLayout(const QDir& appDir, const QString& searchPath);

} // namespace loxa::gui

#endif
