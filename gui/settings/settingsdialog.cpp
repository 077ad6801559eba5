/*
 * Edits the engine path and the working directory held by a LoxaWindow. Each line edit is checked
 * whenever its text changes: it turns black or red, and only a text that passes becomes the chosen
 * value. Ok writes the chosen pair to the window, while the pair read at construction is kept so
 * that Cancel can write it back.
 */
#include "gui/settings/settingsdialog.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "gui/install/install_layout.h"
#include "gui/window/loxawindow.h"
#include "gui/window/object_names.h"

namespace loxa::gui {

namespace {

/// Black text when the path is usable, red when it is not.
void markValid(QLineEdit* edit, bool valid) {
    QPalette palette = edit->palette();
    const QColor colour = valid ? QColor(Qt::black) : QColor(Qt::red);
    // A palette holds a separate colour for each group; setting all three keeps the mark visible
    // when the dialog loses focus.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Text, colour);
    edit->setPalette(palette);
}

} // namespace

SettingsDialog::SettingsDialog(LoxaWindow* window, QWidget* parent)
    : QDialog(parent), window(window) {
    setupUi();
    // Slots named on_object_signal are matched against the object names of children that already
    // exist, so this has to follow setupUi.
    QMetaObject::connectSlotsByName(this);
    // Both pairs start equal, so Ok without an edit writes back what the window already has, even
    // a path that fails its check.
    oldEnginePath = chosenEnginePath = window->getLoxaFilePath();
    oldWorkingDir = chosenWorkingDir = window->getDataDir();
    // The checks run also for an empty text, which emits no change: a path that is gone is
    // red from the start.
    const QSignalBlocker quietEngine(lineEdit_loxadir);
    // The blockers last until the constructor returns, so each check runs once, by the direct
    // calls below, and not a second time through setText.
    const QSignalBlocker quietDir(lineEdit_workdir);
    lineEdit_loxadir->setText(chosenEnginePath);
    lineEdit_workdir->setText(chosenWorkingDir.path());
    on_lineEdit_loxadir_textChanged(lineEdit_loxadir->text());
    on_lineEdit_workdir_textChanged(lineEdit_workdir->text());
}

void SettingsDialog::setupUi() {
    setObjectName(QStringLiteral("SettingsDialog"));
    setWindowTitle(QStringLiteral("Directory settings"));
    resize(814, 250);
    setMinimumSize(500, 250);
    setMaximumSize(1000, 335);

    auto* layout = new QVBoxLayout(this);
    groupBox = named(new QGroupBox(QStringLiteral("Directories"), this), "groupBox");
    auto* grid = new QGridLayout(groupBox);
    // Builds one line of the grid. The widget pointers come in by reference, so the call sets the
    // members themselves.
    auto row = [&](int r, QLabel*& label, const char* labelName, const QString& labelText,
                   QLineEdit*& edit, const char* editName, QPushButton*& button,
                   const char* buttonName, const QString& buttonText) {
        label = named(new QLabel(labelText, groupBox), labelName);
        label->setFixedWidth(120);
        edit = named(new QLineEdit(groupBox), editName);
        button = named(new QPushButton(buttonText, groupBox), buttonName);
        button->setMinimumWidth(150);
        button->setMaximumWidth(200);
        grid->addWidget(label, r, 0);
        grid->addWidget(edit, r, 1);
        grid->addWidget(button, r, 2);
    };
    row(0, label_loxadir, "label_loxadir", QStringLiteral("LOXA script"), lineEdit_loxadir,
        "lineEdit_loxadir", pushButton_loxadir, "pushButton_loxadir",
        QStringLiteral("Choose script..."));
    row(1, label_wokdir, "label_wokdir", QStringLiteral("Working directory"), lineEdit_workdir,
        "lineEdit_workdir", pushButton_workdir, "pushButton_workdir",
        QStringLiteral("Choose directory..."));
    layout->addWidget(groupBox);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    pushButton_Ok = named(new QPushButton(QStringLiteral("Ok"), this), "pushButton_Ok");
    pushButton_Default =
        named(new QPushButton(QStringLiteral("Set to default values"), this), "pushButton_Default");
    pushButton_Cancel = named(new QPushButton(QStringLiteral("Cancel"), this), "pushButton_Cancel");
    // Without auto-default, Enter in a line edit does not press one of these three buttons.
    for (QPushButton* button : {pushButton_Ok, pushButton_Default, pushButton_Cancel}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
}

// A text that fails only turns red; chosenEnginePath keeps the last accepted path, and that is
// what Ok stores.
void SettingsDialog::on_lineEdit_loxadir_textChanged(const QString& text) {
    const bool valid = isExecutableFile(text);
    markValid(lineEdit_loxadir, valid);
    if (valid) chosenEnginePath = text;
}

// Directories passed on the way are taken too: while /home/data is being typed, /home is chosen as
// soon as it is complete, if it exists.
void SettingsDialog::on_lineEdit_workdir_textChanged(const QString& text) {
    const bool valid = !text.isEmpty() && QFileInfo(text).isDir();
    markValid(lineEdit_workdir, valid);
    if (valid) chosenWorkingDir = QDir(text);
}

// Changes the window at once, without waiting for Ok. The chosen values are assigned directly
// because the slots run by setText drop a text that fails its check; such a default shows in red
// but is still used.
void SettingsDialog::on_pushButton_Default_clicked() {
    chosenEnginePath = window->getDefaultEnginePath();
    chosenWorkingDir = window->getDefaultDataDir();
    lineEdit_loxadir->setText(chosenEnginePath);
    lineEdit_workdir->setText(chosenWorkingDir.path());
    window->setLoxaFilePath(chosenEnginePath);
    window->setDataDir(chosenWorkingDir);
}

// An empty answer goes back to the path the dialog started with. That path is assigned by hand
// because it may fail the check, and the textChanged slot would then leave a later accepted path
// in place.
void SettingsDialog::on_pushButton_loxadir_clicked() {
    const QString chosen = window->userDialogs().openFile(
        this, QStringLiteral("Choose a file"), oldEnginePath, QStringLiteral("file (*)"));
    // A chosen file is taken when the check accepts it, like a typed one.
    if (chosen.isEmpty()) chosenEnginePath = oldEnginePath;
    lineEdit_loxadir->setText(chosen.isEmpty() ? oldEnginePath : chosen);
}

void SettingsDialog::on_pushButton_workdir_clicked() {
    const QString chosen = window->userDialogs().existingDirectory(
        this, QStringLiteral("Choose a directory"), oldWorkingDir.path());
    if (chosen.isEmpty()) chosenWorkingDir = oldWorkingDir;
    lineEdit_workdir->setText(chosen.isEmpty() ? oldWorkingDir.path() : chosen);
}

void SettingsDialog::on_pushButton_Ok_clicked() {
    window->setLoxaFilePath(chosenEnginePath);
    window->setDataDir(chosenWorkingDir);
    accept();
}

// Writing the old values back is needed because Default may already have changed the window.
void SettingsDialog::on_pushButton_Cancel_clicked() {
    window->setLoxaFilePath(oldEnginePath);
    window->setDataDir(oldWorkingDir);
    reject();
}

} // namespace loxa::gui
