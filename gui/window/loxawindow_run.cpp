// The engine run: starting the engine on the script, its output, its end and the results.

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>

#include "gui/plot/plotwidget.h"
#include "gui/window/loxawindow.h"

namespace loxa::gui {

namespace {

// The width applies to the rules alone; the message is neither padded nor wrapped. A width of 21
// gives 21 dashes, the message and 21 dashes again, as three lines for appendNotice.
QStringList ruled(const QString& message, int width) {
    const QString rule(width, QLatin1Char('-'));
    return {rule, message, rule};
}

} // namespace

// Time and size are kept together so that a rewritten file differs from its old stamp even if its
// size is the same. A file that does not exist gives the empty stamp, whose exists is false.
LoxaWindow::FileStamp LoxaWindow::stampOf(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return {};
    return {true, info.lastModified(), info.size()};
}

void LoxaWindow::on_runLoxaButton_clicked() {
    runLOXA();
}

// Each way out of a run emits runEnded once: the early returns here do so through showNoNewTable,
// a started engine through updateExit or processError. A new early return must keep to this.
void LoxaWindow::runLOXA() {
    QString error;
    // The result is looked at only after the browsers are cleared, as the notice about a failure
    // would otherwise be wiped out at once.
    const bool saved = saveScript(&error);
    form.tabWidget->setTabEnabled(form.tabWidget->indexOf(form.tab1), true);
    form.tabWidget->setCurrentWidget(form.tab1);
    form.outputBrowser->clear();
    form.splitOutputBrowser->clear();
    if (!saved) {
        appendNotice(
            {QStringLiteral("The script file \"%1\" cannot be written: %2.").arg(scriptPath, error),
             QStringLiteral("Choose an alignment in a folder you may write to.")});
        showNoNewTable(QStringLiteral("the script could not be written"));
        return;
    }
    // The user is asked once. The same check is then repeated, which covers a cancelled dialog as
    // well as a choice that is no file.
    if (!QFileInfo(enginePath).isFile())
        setLoxaFilePath(dialogs.openFile(this, QStringLiteral("Choose loxa executable"),
                                         engineDir.path(), QStringLiteral("file (*)")));
    if (!QFileInfo(enginePath).isFile()) {
        appendNotice(ruled(QStringLiteral("loxa executable not found."), 44));
        showNoNewTable(QStringLiteral("the engine was not found"));
        return;
    }
    {
        // Closing a process that still runs ends it; its end must not show results.
        const QSignalBlocker quiet(process);
        process->close();
    }
    // A kill in an earlier run must not make updateExit pass over the results of this one.
    processKilled = false;
    // A decoder keeps the bytes of an unfinished character. Those left by an earlier run would
    // spoil the first character of this one.
    outputDecoder.resetState();
    errorDecoder.resetState();
    // Must be taken before the engine starts: updateExit compares it with the stamp at the end to
    // tell a table this run wrote from one that was already there.
    tableBeforeRun = stampOf(datPath);
    process->setWorkingDirectory(QFileInfo(alignmentPath).absolutePath());
    // The engine reads its own quoting: the path goes as it is.
    process->start(enginePath, {scriptPath}, QIODevice::ReadWrite);
    // With its input closed, an engine that abandons the script ends instead of waiting.
    process->closeWriteChannel();
}

// A character of several bytes may be split between two reads; the decoder holds its first part
// until the rest arrives. The two output channels have a decoder each, since their pieces may
// arrive in turn.
void LoxaWindow::updateText() {
    appendOutput(outputDecoder.decode(process->readAllStandardOutput()));
}

void LoxaWindow::updateError() {
    appendOutput(errorDecoder.decode(process->readAllStandardError()));
}

// Qt sends no finished signal for a process that never started, so updateExit will not be called
// and the run has to be ended here.
void LoxaWindow::processError(QProcess::ProcessError error) {
    // Other errors come with the end of the process and are reported there.
    if (error != QProcess::FailedToStart) return;
    appendNotice({QStringLiteral("The engine \"%1\" could not be started: %2.")
                      .arg(enginePath, process->errorString())});
    showNoNewTable(QStringLiteral("the engine could not be started"));
}

// The exit code is ignored. Success means a normal end and a table whose stamp differs from
// tableBeforeRun; a table with the same time and size as before counts as not written.
void LoxaWindow::updateExit(int, QProcess::ExitStatus exitStatus) {
    if (processKilled) {
        emit runEnded();
        return;
    }
    // Reads what is still in the channels first, so that a notice about the end stands below the
    // engine's last words.
    updateText();
    updateError();
    if (exitStatus == QProcess::CrashExit) {
        appendNotice(
            {QStringLiteral("The engine ended abnormally: %1.").arg(process->errorString())});
        showNoNewTable(QStringLiteral("the engine ended abnormally"));
    } else if (const FileStamp after = stampOf(datPath); !after.exists || after == tableBeforeRun) {
        showNoNewTable(QStringLiteral("the engine ended before it wrote the table"));
    } else {
        showResults();
    }
}

// The signal comes last, when the table is loaded and its tab is in front, so that a receiver
// finds the results in place.
void LoxaWindow::showResults() {
    showTable(datPath);
    form.tabWidget->setCurrentWidget(form.tab2);
    emit runEnded();
}

void LoxaWindow::showNoNewTable(const QString& reason) {
    form.tabWidget->setTabEnabled(form.tabWidget->indexOf(form.tab2), true);
    form.splitOutputBrowser->setPlainText(
        QStringLiteral("This run wrote no split support table: %1.\n"
                       "The messages of the run are on the tab \"Process output\".")
            .arg(reason));
    form.label_loxaDatPath->setText(datPath);
    // The spectrum of an earlier run must not pass for this one's.
    table = std::make_shared<SplitTable>();
    compatibility.reset();
    // The widget is handed the empty table before it is hidden, so that it no longer shows the
    // earlier one if it appears again.
    form.plotWidget->drawPlot(0, spectrumGeometry(0, 0, 0, 0), table, nullptr);
    form.plotWidget->hide();
    form.groupBrowser->setPlainText(QStringLiteral("This run wrote no split support table."));
    emit runEnded();
}

// Inserts through a cursor of its own, so the user's selection and text cursor are not used for
// it. The view follows new text only if it was at the bottom: at 500 of 500 it scrolls on, at 480
// of 500 it stays.
void LoxaWindow::appendOutput(const QString& text) {
    if (text.isEmpty()) return;
    QScrollBar* bar = form.outputBrowser->verticalScrollBar();
    // Has to be read before the insertion, which can raise the maximum.
    const bool atEnd = bar->value() == bar->maximum();
    QTextCursor cursor(form.outputBrowser->document());
    cursor.movePosition(QTextCursor::End);
    // A NUL would end the text in some views; the engine never means one.
    cursor.insertText(QString(text).remove(QChar(u'\0')));
    if (atEnd) bar->setValue(bar->maximum());
}

// A notice starts on a line of its own. After the output "step 3" without a line end, a line break
// is put in front; after "step 3" with one, the last block is empty and none is needed.
void LoxaWindow::appendNotice(const QStringList& lines) {
    QString text = lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    const QTextDocument* doc = form.outputBrowser->document();
    if (!doc->isEmpty() && !doc->lastBlock().text().isEmpty()) text.prepend(QLatin1Char('\n'));
    appendOutput(text);
}

void LoxaWindow::on_outputClearButton_clicked() {
    form.outputBrowser->clear();
}

void LoxaWindow::on_outputExitButton_clicked() {
    // Set before the kill, because kill does not wait: updateExit runs later and must find the
    // flag to leave out results and notices.
    processKilled = true;
    process->kill();
    form.tabWidget->setCurrentWidget(form.tab0);
    appendNotice(ruled(QStringLiteral("Process killed"), 21));
}

void LoxaWindow::on_outputSaveButton_clicked() {
    QString proposal = scriptPath;
    // Puts .txt in place of the last four characters: "run.nex" has 7, keeps 3 and becomes
    // "run.txt". The qMax keeps the length from going negative for a very short path.
    if (!proposal.contains(QLatin1String(".txt")))
        proposal = proposal.left(qMax<qsizetype>(0, proposal.size() - 4)) + QStringLiteral(".txt");
    QString filter = QStringLiteral("txt files (*.txt)");
    const QString chosen =
        dialogs.saveFile(this, QStringLiteral("Save output"), proposal, filter, &filter);
    if (chosen.isEmpty()) return;
    QFile file(chosen);
    // The file is buffered, so a full disk may show only at the flush; without that test the loss
    // would go unreported.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(form.outputBrowser->toPlainText().toLocal8Bit()) < 0 || !file.flush())
        dialogs.warning(this, QStringLiteral("Save output"),
                        QStringLiteral("The output cannot be written to \"%1\": %2.")
                            .arg(chosen, file.errorString()));
}

} // namespace loxa::gui
