/*
 * Works out from the executable's folder where the engine, the documentation and the examples are.
 * installLayout finds the root first, since findEngine and the document and example paths build on
 * it, and then takes the first candidate that exists in each case. When nothing is found, the
 * engine path and the data folder still get a fallback, but docPath stays empty.
 */
#include "gui/install/install_layout.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace loxa::gui {

namespace {

const QString kEngineName = QStringLiteral("loxa");

QString firstExisting(const QStringList& paths) {
    for (const QString& path : paths)
        if (QFileInfo(path).isFile()) return path;
    return {};
}

} // namespace

bool isExecutableFile(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

QDir installRoot(const QDir& appDir) {
    // For example, /opt/loxa/bin gives /opt/loxa, and /src/build, with no bin above it, gives
    // /src.
    QDir dir(appDir.absolutePath());
    for (;;) {
        if (dir.dirName() == QLatin1String("bin")) {
            dir.cdUp();
            return dir;
        }
        if (dir.isRoot() || !dir.cdUp()) break;
    }
    // Starts again from appDir, because dir has climbed away from it by now.
    QDir parent(appDir.absolutePath());
    parent.cdUp();
    return parent;
}

QString findEngine(const QDir& appDir, const QDir& root, const QString& searchPath) {
    for (const QString& path :
         {appDir.filePath(kEngineName), root.filePath(QStringLiteral("bin/") + kEngineName),
          root.filePath(QStringLiteral("libexec/loxa/") + kEngineName)})
        if (isExecutableFile(path)) return QDir::cleanPath(path);
    // findExecutable searches the system's PATH when its list is empty, so an empty searchPath has
    // to end here.
    if (searchPath.isEmpty()) return {};
    return QStandardPaths::findExecutable(kEngineName,
                                          searchPath.split(QLatin1Char(':'), Qt::SkipEmptyParts));
}

InstallLayout installLayout(const QDir& appDir, const QString& searchPath) {
    InstallLayout layout;
    layout.appDir = QDir(appDir.absolutePath());
    layout.root = installRoot(layout.appDir);
    layout.defaultEnginePath = findEngine(layout.appDir, layout.root, searchPath);
    if (layout.defaultEnginePath.isEmpty())
        layout.defaultEnginePath = layout.appDir.filePath(kEngineName);
    const QDir& root = layout.root;
    // The guide comes before the README, and for each the installed place before that of the
    // source tree.
    layout.docPath =
        firstExisting({root.filePath(QStringLiteral("share/doc/loxa/docs/user-guide.md")),
                       root.filePath(QStringLiteral("docs/user-guide.md")),
                       root.filePath(QStringLiteral("share/doc/loxa/README.md")),
                       root.filePath(QStringLiteral("README.md"))});
    layout.defaultDataDir = QDir::home();
    for (const QString& path : {root.filePath(QStringLiteral("share/loxa/examples")),
                                root.filePath(QStringLiteral("examples"))})
        if (QFileInfo(path).isDir()) {
            layout.defaultDataDir = QDir(path);
            break;
        }
    return layout;
}

} // namespace loxa::gui
