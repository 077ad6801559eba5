#ifndef LOXA_GUI_WINDOW_USER_DIALOGS_H
#define LOXA_GUI_WINDOW_USER_DIALOGS_H

/**
 * @file
 * @brief The dialogs through which the front-end asks for files and reports problems,
 * behind functions that tests replace.
 */

#include <QString>

#include <functional>

class QWidget;

namespace loxa::gui {

struct UserDialogs {
    /// Caption, start folder or file, filter; the chosen file or an empty string.
    std::function<QString(QWidget*, const QString&, const QString&, const QString&)> openFile;
    /// Caption, proposed file, filters, the selected filter (read and updated); the name or "".
    std::function<QString(QWidget*, const QString&, const QString&, const QString&, QString*)>
        saveFile;
    /// Caption, start folder; the chosen folder or an empty string.
    std::function<QString(QWidget*, const QString&, const QString&)> existingDirectory;
    /// Title and text of a problem the user should know of.
    std::function<void(QWidget*, const QString&, const QString&)> warning;

    /// The desktop's file dialogs and message boxes.
    static UserDialogs standard();
};

} // namespace loxa::gui

#endif
