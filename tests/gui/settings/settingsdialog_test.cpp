/*
 * Drives SettingsDialog against a real LoxaWindow and checks which paths reach the window, and
 * when. The dialog edits the engine path and the work directory held by the window: OK applies the
 * last valid values, the default button writes at once, and Cancel puts back what the window had
 * on opening. Files and folders are made once for the whole class, while window and dialog are
 * built anew for each test. File choosers are answered by ScriptedDialogs, so no test waits for a
 * user.
 */
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "gui/settings/settingsdialog.h"
#include "gui/window/loxawindow.h"
#include "gui_test_support.h"

namespace loxa::gui {

class SettingsDialogTest : public QObject {
    Q_OBJECT

    test::PrivateSettings settings;
    QTemporaryDir scratch;
    QDir base;
    QString defaultEngine;
    QString engine;
    QString otherEngine;
    QDir work;
    test::ScriptedDialogs dialogs;
    std::unique_ptr<LoxaWindow> window;
    std::unique_ptr<SettingsDialog> dialog;

    // Looks in the current dialog only, so a pointer obtained before openDialog() must not be used
    // after it.
    template <typename Widget> Widget* child(const char* name) const {
        return test::namedChild<Widget>(dialog.get(), name);
    }

    QLineEdit* engineField() const { return child<QLineEdit>("lineEdit_loxadir"); }
    QLineEdit* dirField() const { return child<QLineEdit>("lineEdit_workdir"); }

    // Red text is how a field marks a path it does not accept; the Active group is read, whether
    // or not the dialog has the focus.
    static bool isRed(const QLineEdit* edit) {
        return edit->palette().color(QPalette::Active, QPalette::Text) == QColor(Qt::red);
    }

    // The new dialog reads the window's values before the assignment destroys the earlier one.
    void openDialog() { dialog = std::make_unique<SettingsDialog>(window.get(), nullptr); }

private slots:
    void initTestCase() {
        base = QDir(scratch.path());
        defaultEngine = test::writeShellScript(base, QStringLiteral("default-engine"),
                                               QStringLiteral("exit 0"));
        engine = test::writeShellScript(base, QStringLiteral("engine"), QStringLiteral("exit 0"));
        otherEngine =
            test::writeShellScript(base, QStringLiteral("other"), QStringLiteral("exit 0"));
        base.mkpath(QStringLiteral("work"));
        work = QDir(base.filePath(QStringLiteral("work")));
    }

    // Engine and work directory are set to values that differ from the defaults of the layout,
    // defaultEngine and base; otherwise the tests of the default button could not tell the two
    // apart.
    void init() {
        dialogs = {};
        window = std::make_unique<LoxaWindow>(test::scratchLayout(base, defaultEngine),
                                              dialogs.dialogs());
        window->setLoxaFilePath(engine);
        window->setDataDir(work);
        openDialog();
    }

    // The dialog was given a plain pointer to the window, so it has to go first.
    void cleanup() {
        dialog.reset();
        window.reset();
    }

    void opensWithTheWindowsValues() {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Directory settings"));
        QCOMPARE(engineField()->text(), engine);
        QCOMPARE(dirField()->text(), work.path());
        QVERIFY(!isRed(engineField()));
        QVERIFY(!isRed(dirField()));
    }

    // The typed characters are added to the engine path and give the name of a file that does not
    // exist. OK still closes the dialog: the engine stays as it was, while the valid directory is
    // applied.
    void okAppliesTheLastValidValues() {
        QTest::keyClicks(engineField(), QStringLiteral("-missing"));
        QVERIFY(isRed(engineField()));
        dirField()->setText(base.path());
        QVERIFY(!isRed(dirField()));
        child<QPushButton>("pushButton_Ok")->click();
        QCOMPARE(window->getLoxaFilePath(), engine);
        QCOMPARE(window->getDataDir().path(), base.path());
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
    }

    void pathsThatAreGoneStayRed() {
        window->setLoxaFilePath(base.filePath(QStringLiteral("gone")));
        window->setDataDir(QDir(base.filePath(QStringLiteral("gone-dir"))));
        openDialog();
        QVERIFY(isRed(engineField()));
        QVERIFY(isRed(dirField()));
        // OK with an untouched red field leaves the window's missing path alone instead of
        // clearing it.
        child<QPushButton>("pushButton_Ok")->click();
        QCOMPARE(window->getLoxaFilePath(), base.filePath(QStringLiteral("gone")));

        openDialog();
        engineField()->setText(otherEngine);
        QVERIFY(!isRed(engineField()));
        child<QPushButton>("pushButton_Ok")->click();
        QCOMPARE(window->getLoxaFilePath(), otherEngine);
    }

    // The window changes before OK is pressed, so Cancel has to restore the values and not merely
    // drop the edits.
    void defaultsApplyAtOnceAndCancelUndoesThem() {
        child<QPushButton>("pushButton_Default")->click();
        QCOMPARE(engineField()->text(), defaultEngine);
        QCOMPARE(dirField()->text(), base.path());
        QCOMPARE(window->getLoxaFilePath(), defaultEngine);
        QCOMPARE(window->getDataDir().path(), base.path());
        child<QPushButton>("pushButton_Cancel")->click();
        QCOMPARE(window->getLoxaFilePath(), engine);
        QCOMPARE(window->getDataDir().path(), work.path());
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
    }

    void closingKeepsTheDefaults() {
        // QDialog turns a close into a rejection only while it is visible, hence show(). Closing
        // differs from the Cancel button: the defaults stay.
        dialog->show();
        child<QPushButton>("pushButton_Default")->click();
        dialog->close();
        QCOMPARE(window->getLoxaFilePath(), defaultEngine);
        QCOMPARE(window->getDataDir().path(), base.path());
    }

    void choosersFillTheFields() {
        // One answer serves one chooser; the second click finds the list empty and counts as
        // cancelled.
        dialogs.openAnswers = {otherEngine};
        child<QPushButton>("pushButton_loxadir")->click();
        QCOMPARE(dialogs.openCaptions.last(), QStringLiteral("Choose a file"));
        QCOMPARE(dialogs.openStarts.last(), engine);
        QCOMPARE(engineField()->text(), otherEngine);
        child<QPushButton>("pushButton_loxadir")->click(); // cancelled: the old path
        QCOMPARE(engineField()->text(), engine);

        dialogs.directoryAnswers = {base.path()};
        child<QPushButton>("pushButton_workdir")->click();
        QCOMPARE(dirField()->text(), base.path());
        child<QPushButton>("pushButton_workdir")->click();
        QCOMPARE(dirField()->text(), work.path());
        // After the cancelled choosers the fields hold the opening values again, so OK changes
        // nothing.
        child<QPushButton>("pushButton_Ok")->click();
        QCOMPARE(window->getLoxaFilePath(), engine);
        QCOMPARE(window->getDataDir().path(), work.path());
    }
};

} // namespace loxa::gui

QTEST_MAIN(loxa::gui::SettingsDialogTest)
#include "settingsdialog_test.moc"
