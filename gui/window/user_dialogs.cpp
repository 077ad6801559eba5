/*
 * Fills the dialog functions with lambdas around Qt's own static dialogs. Each of these blocks
 * until the user has answered, so a caller can use the result on its next line. A cancelled file
 * dialog yields an empty string, which callers test for, and the button pressed in a warning is
 * dropped.
 */
#include "gui/window/user_dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace loxa::gui {

UserDialogs UserDialogs::standard() {
    UserDialogs dialogs;
    dialogs.openFile = [](QWidget* parent, const QString& caption, const QString& dir,
                          const QString& filter) {
        return QFileDialog::getOpenFileName(parent, caption, dir, filter);
    };
    dialogs.saveFile = [](QWidget* parent, const QString& caption, const QString& proposal,
                          const QString& filters, QString* selectedFilter) {
        return QFileDialog::getSaveFileName(parent, caption, proposal, filters, selectedFilter);
    };
    dialogs.existingDirectory = [](QWidget* parent, const QString& caption, const QString& dir) {
        return QFileDialog::getExistingDirectory(
            parent, caption, dir, QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    };
    dialogs.warning = [](QWidget* parent, const QString& title, const QString& text) {
        QMessageBox::warning(parent, title, text);
    };
    return dialogs;
}

} // namespace loxa::gui
