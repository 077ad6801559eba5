#ifndef LOXA_GUI_SETTINGS_SETTINGSDIALOG_H
#define LOXA_GUI_SETTINGS_SETTINGSDIALOG_H

/**
 * @file
 * @brief The dialog for the two places the front-end keeps: the engine executable and the
 * working folder where the file dialogs open.
 */

#include <QDialog>
#include <QDir>
#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace loxa::gui {

class LoxaWindow;

class SettingsDialog : public QDialog {
    Q_OBJECT

public:
    /// Edits the values of @p window, which must outlive the dialog.
    SettingsDialog(LoxaWindow* window, QWidget* parent);

public slots:
    void on_lineEdit_loxadir_textChanged(const QString& text);
    void on_lineEdit_workdir_textChanged(const QString& text);
    void on_pushButton_Default_clicked();
    void on_pushButton_loxadir_clicked();
    void on_pushButton_workdir_clicked();
    void on_pushButton_Ok_clicked();
    void on_pushButton_Cancel_clicked();

private:
    void setupUi();

    LoxaWindow* window;
    QString chosenEnginePath;
    QDir chosenWorkingDir;
    QString oldEnginePath;
    QDir oldWorkingDir;

    QGroupBox* groupBox = nullptr;
    QLabel* label_loxadir = nullptr;
    QLineEdit* lineEdit_loxadir = nullptr;
    QPushButton* pushButton_loxadir = nullptr;
    QLabel* label_wokdir = nullptr;
    QLineEdit* lineEdit_workdir = nullptr;
    QPushButton* pushButton_workdir = nullptr;
    QPushButton* pushButton_Ok = nullptr;
    QPushButton* pushButton_Default = nullptr;
    QPushButton* pushButton_Cancel = nullptr;
};

} // namespace loxa::gui

#endif
