/*
 * Shows a local Markdown file in a text browser that fills a top-level window, and reuses that
 * window for each further document.
 */
#include "gui/window/help_window.h"

#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>

namespace loxa::gui {

HelpWindow::HelpWindow(QWidget* parent) : QMainWindow(parent), browser_(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(QStringLiteral("LOXA Documentation"));
    // A window of its own beside the main window, not a part of it.
    setWindowFlag(Qt::Window);
    resize(820, 700);
    browser_->setObjectName(QStringLiteral("helpBrowser"));
    browser_->setOpenExternalLinks(true);
    setCentralWidget(browser_);
}

void HelpWindow::showDocument(const QString& path) {
    const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    // Naming the type makes the file read as Markdown whatever its suffix; the absolute URL gives
    // relative links a base.
    browser_->setSource(url, QTextDocument::MarkdownResource);
    setWindowTitle(QStringLiteral("LOXA Documentation - ") + QFileInfo(path).fileName());
    show();
    raise();
    activateWindow();
}

} // namespace loxa::gui
