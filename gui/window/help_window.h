#ifndef LOXA_GUI_WINDOW_HELP_WINDOW_H
#define LOXA_GUI_WINDOW_HELP_WINDOW_H

/**
 * @file
 * @brief A window of the program that shows the Markdown documentation, so that no viewer
 * for it needs to be installed.
 */

#include <QMainWindow>
#include <QString>

class QTextBrowser;

namespace loxa::gui {

class HelpWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit HelpWindow(QWidget* parent);

    /// Shows the Markdown file @p path (its links and pictures relative to its folder).
    void showDocument(const QString& path);

    QTextBrowser* browser() const { return browser_; }

private:
    QTextBrowser* browser_;
};

} // namespace loxa::gui

#endif
