/*
 * Takes LoxaWindow through complete engine runs: open an alignment, press the run button, wait for
 * runEnded, then read the panes, tabs and plot. LOXA_ENGINE names the real engine, and small shell
 * scripts play the engines that misbehave. The folder and the alignment are made once and outlast
 * each test, while the window and the scripted dialog answers are renewed, so a test that changes
 * the alignment must put it back. Each test opens its own window through openWindow() before it
 * calls run() or reads a pane.
 */
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <memory>

#include "gui/plot/plotwidget.h"
#include "gui/window/loxawindow.h"
#include "gui_test_support.h"

namespace loxa::gui {

/// Runs of the real engine and of stand-ins that hang, crash or cannot start.
class LoxaWindowRunTest : public QObject {
    Q_OBJECT

    test::PrivateSettings settings;
    QTemporaryDir scratch;
    QDir folder;
    test::ScriptedDialogs dialogs;
    std::unique_ptr<LoxaWindow> window;
    QString alignment;

    template <typename Widget> Widget* child(const char* name) const {
        return test::namedChild<Widget>(window.get(), name);
    }

    // Builds a fresh window and loads the alignment through its open button, as a user would.
    void openWindow(const QString& engine, const QString& alignmentPath) {
        window =
            std::make_unique<LoxaWindow>(test::scratchLayout(folder, engine), dialogs.dialogs());
        // The path an earlier window stored would be taken otherwise.
        window->setLoxaFilePath(engine);
        // Opening the alignment uses up this single answer, so a later file dialog counts as
        // cancelled unless the test supplies another.
        dialogs.openAnswers = {alignmentPath};
        child<QPushButton>("alignmentOpenButton")->click();
    }

    /// Presses "Run LOXA" and waits until the run has ended.
    void run() {
        // The spy is connected before the click, so a run that ends while the click is still being
        // handled is counted too.
        QSignalSpy ended(window.get(), &LoxaWindow::runEnded);
        child<QPushButton>("runLoxaButton")->click();
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 30000);
    }

    QString output() const { return child<QTextBrowser>("outputBrowser")->toPlainText(); }
    QString splitsView() const {
        return child<QPlainTextEdit>("splitOutputBrowser")->toPlainText();
    }
    QTabWidget* tabs() const { return child<QTabWidget>("tabWidget"); }
    // Finds the tab by the object name of its page, so the check does not depend on the order of
    // the tabs.
    bool tabEnabled(const char* name) const {
        return tabs()->isTabEnabled(tabs()->indexOf(child<QWidget>(name)));
    }

private slots:
    void initTestCase() {
        // Non-ASCII in the path shows that the engine's output is read as UTF-8.
        QVERIFY(QDir(scratch.path()).mkpath(QStringLiteral("Daten für Läufe")));
        folder = QDir(QDir(scratch.path()).filePath(QStringLiteral("Daten für Läufe")));
        alignment = test::copyExample(QStringLiteral("primates.nex"), folder);
    }

    // Drops the answers, captions and warnings left by the test before.
    void init() { dialogs = {}; }
    void cleanup() { window.reset(); }

    void engineRunShowsOutputAndTable() {
        openWindow(QStringLiteral(LOXA_ENGINE), alignment);
        run();
        QVERIFY2(output().contains(QStringLiteral("Opening file \"") + alignment +
                                   QStringLiteral("\".")),
                 qPrintable(output()));
        QVERIFY(output().contains(QLatin1String("LOXA says goodbye")));
        // One engine line is one line of the pane, however the output arrived.
        QVERIFY(output().contains(QLatin1String("Reading DATA block.\n")));
        // The script lies beside the table: cutting .dat from the table path and adding
        // _script.nex gives its name. The file must hold exactly the text that the window shows as
        // its script.
        QCOMPARE(test::readText(window->tablePath().chopped(4) + QStringLiteral("_script.nex")),
                 window->script());
        // A run that wrote a table brings its tab to the front and unlocks the spectrum tab.
        QCOMPARE(tabs()->currentWidget(), child<QWidget>("tab2"));
        QVERIFY(tabEnabled("tab3"));
        QCOMPARE(splitsView(), test::readText(window->tablePath()));
        QVERIFY(splitsView().contains(QLatin1String("Table of split support values:")));
        QCOMPARE(child<QLabel>("label_loxaDatPath")->text(), window->tablePath());
        QVERIFY(!window->findChild<PlotWidget*>()->isHidden());
        // 50 is what the splits box asks for at first; a table with fewer rows would lower it.
        QCOMPARE(window->findChild<PlotWidget*>()->getNumberofsplits(), 50);
        QVERIFY(child<QTextBrowser>("groupBrowser")
                    ->toPlainText()
                    .contains(QLatin1String("(Callithrix_jacchus,Saimiri_sciureus)")));
    }

    void scriptErrorEndsTheEngineWithoutOldResults() {
        openWindow(QStringLiteral(LOXA_ENGINE), alignment);
        run();
        QVERIFY(splitsView().contains(QLatin1String("Table of split support values:")));

        // The same alignment, now broken: the engine abandons the script before its quit;
        // with its input closed it ends, and the table of the first run is not shown again.
        QFile file(alignment);
        // The path stays the same, so the table of the first run would be found under the very
        // name the second run uses. The new text breaks off after one of two announced taxa and
        // never closes the matrix.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("#NEXUS\nBEGIN DATA;\n DIMENSIONS NTAX=2 NCHAR=3;\n MATRIX\n a ACG\n");
        file.close();
        run();
        // Restored before the checks: a failing check leaves the test at once, and later tests
        // would then read the broken alignment.
        test::copyExample(QStringLiteral("primates.nex"), folder);
        QVERIFY(output().contains(QLatin1String("LOXA says goodbye")));
        QVERIFY2(splitsView().startsWith(QLatin1String("This run wrote no split support table")),
                 qPrintable(splitsView()));
        QVERIFY(window->findChild<PlotWidget*>()->isHidden());
        QVERIFY(child<QTextBrowser>("groupBrowser")
                    ->toPlainText()
                    .startsWith(QLatin1String("This run wrote no split support table")));
    }

    void killedRunShowsNoResults() {
        // With exec, sleep takes over the shell's process, so the kill hits it directly and no
        // child remains that holds the output channel open.
        const QString sleeper =
            test::writeShellScript(folder, QStringLiteral("sleeper"),
                                   QStringLiteral("echo sleeper-running\nexec sleep 30"));
        openWindow(sleeper, alignment);
        QSignalSpy ended(window.get(), &LoxaWindow::runEnded);
        child<QPushButton>("runLoxaButton")->click();
        // Waiting for the echoed line makes sure that the engine runs and its output has arrived;
        // the exact text expected below depends on both.
        QTRY_VERIFY_WITH_TIMEOUT(output().contains(QLatin1String("sleeper-running")), 10000);
        child<QPushButton>("outputExitButton")->click();
        // The tab changes within the click, before the end of the process is reported.
        QCOMPARE(tabs()->currentWidget(), child<QWidget>("tab0"));
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 10000);
        QVERIFY(output().endsWith(
            QStringLiteral("sleeper-running\n---------------------\nProcess killed\n"
                           "---------------------\n")));
        // A killed run leaves the table tab locked.
        QVERIFY(!tabEnabled("tab2"));

        // The next run's results are shown.
        window->setLoxaFilePath(QStringLiteral(LOXA_ENGINE));
        run();
        QVERIFY(splitsView().contains(QLatin1String("Table of split support values:")));

        // "Exit process" with no engine running still says so.
        child<QPushButton>("outputExitButton")->click();
        QVERIFY(output().endsWith(QLatin1String("Process killed\n---------------------\n")));
    }

    // Starts a second run while the first engine still sleeps. run() returns at the first
    // runEnded, so the table is there only if that signal belongs to the second engine and not to
    // the one it replaced. The pane must also have lost the first engine's text.
    void runningAgainEndsTheRunningEngine() {
        const QString sleeper =
            test::writeShellScript(folder, QStringLiteral("sleeper"),
                                   QStringLiteral("echo sleeper-running\nexec sleep 30"));
        openWindow(sleeper, alignment);
        child<QPushButton>("runLoxaButton")->click();
        QTRY_VERIFY_WITH_TIMEOUT(output().contains(QLatin1String("sleeper-running")), 10000);
        window->setLoxaFilePath(QStringLiteral(LOXA_ENGINE));
        run();
        QVERIFY(!output().contains(QLatin1String("sleeper-running")));
        QVERIFY(splitsView().contains(QLatin1String("Table of split support values:")));
    }

    void enginesThatFailAreReported_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("executable");
        QTest::addColumn<QString>("message");
        // The shell sends the signal to itself, so the process really dies of it instead of
        // returning an error code.
        QTest::newRow("crash") << "echo working\nkill -SEGV $$" << true
                               << "The engine ended abnormally";
        QTest::newRow("cannot be started") << "exit 0" << false << "could not be started";
        // An empty message is contained in any output, so this row checks only that a normal exit
        // without a table is reported as such.
        QTest::newRow("ends early") << "exit 0" << true << "";
    }

    void enginesThatFailAreReported() {
        QFETCH(QString, body);
        QFETCH(bool, executable);
        QFETCH(QString, message);
        const QString engine = test::writeShellScript(folder, QStringLiteral("failing"), body);
        // Without the execute permission the file exists but cannot be started. That is a
        // different path from a missing engine, for which the window asks the user.
        if (!executable) QFile(engine).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        openWindow(engine, alignment);
        run();
        QVERIFY2(output().contains(message), qPrintable(output()));
        QVERIFY2(splitsView().startsWith(QLatin1String("This run wrote no split support table")),
                 qPrintable(splitsView()));
        QVERIFY(!tabEnabled("tab3"));
    }

    // The alignment has used up the only answer, so the question for the executable is cancelled
    // first. Even then runEnded arrives, or run() would time out.
    void missingEngineAsksAndSays() {
        openWindow(folder.filePath(QStringLiteral("no-such-engine")), alignment);
        run();
        QCOMPARE(dialogs.openCaptions.last(), QStringLiteral("Choose loxa executable"));
        const QString rule(44, QLatin1Char('-'));
        // Compares the whole pane, so nothing else may be written when no engine was started.
        QCOMPARE(output(), rule + QStringLiteral("\nloxa executable not found.\n") + rule +
                               QLatin1Char('\n'));
        QCOMPARE(tabs()->currentWidget(), child<QWidget>("tab1"));

        // Choosing the engine in the dialog runs it.
        dialogs.openAnswers = {QStringLiteral(LOXA_ENGINE)};
        run();
        // The chosen path is kept as the window's engine path and not just used for this run.
        QCOMPARE(window->getLoxaFilePath(), QStringLiteral(LOXA_ENGINE));
        QVERIFY(splitsView().contains(QLatin1String("Table of split support values:")));
    }

    void scriptThatCannotBeWrittenIsReported() {
        // The folder gone does not exist, so the script cannot be written beside the alignment.
        // The run has to end with a message and without a table.
        openWindow(QStringLiteral(LOXA_ENGINE), folder.filePath(QStringLiteral("gone/x.nex")));
        run();
        QVERIFY2(output().contains(QLatin1String("cannot be written")), qPrintable(output()));
        QVERIFY(splitsView().startsWith(QLatin1String("This run wrote no split support table")));
    }

    void outputIsSavedAsText() {
        openWindow(QStringLiteral(LOXA_ENGINE), alignment);
        run();
        const QString saved = folder.filePath(QStringLiteral("output.txt"));
        // The answers are taken in order: the first save succeeds, the second aims at a missing
        // folder and must give one warning.
        dialogs.saveAnswers = {saved, folder.filePath(QStringLiteral("gone/output.txt"))};
        child<QPushButton>("outputSaveButton")->click();
        // The proposed name is that of the script with .txt in place of .nex, in the folder of the
        // alignment.
        QCOMPARE(
            dialogs.saveProposals.last(),
            folder.filePath(QStringLiteral("primates_loxa_split_support_analysis_script.txt")));
        QCOMPARE(test::readText(saved), output());
        QVERIFY(dialogs.warnings.isEmpty());
        child<QPushButton>("outputSaveButton")->click();
        QCOMPARE(dialogs.warnings.size(), 1);
        child<QPushButton>("outputClearButton")->click();
        QVERIFY(output().isEmpty());
    }
};

} // namespace loxa::gui

QTEST_MAIN(loxa::gui::LoxaWindowRunTest)
#include "loxawindow_run_test.moc"
