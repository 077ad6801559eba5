#ifndef LOXA_GUI_WINDOW_LOXAWINDOW_H
#define LOXA_GUI_WINDOW_LOXAWINDOW_H

/**
 * @file
 * @brief The main window: the alignment and the parameter form, the script they stand for,
 * the engine run and its output, and the results.
 */

#include <QDateTime>
#include <QDir>
#include <QMainWindow>
#include <QProcess>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

#include <memory>

#include "gui/install/install_layout.h"
#include "gui/plot/spectrum_geometry.h"
#include "gui/results/compatibility.h"
#include "gui/results/split_table.h"
#include "gui/script/analysis_script.h"
#include "gui/window/loxawindow_form.h"
#include "gui/window/user_dialogs.h"

namespace loxa::gui {

class CoupledField;
class HelpWindow;

class LoxaWindow : public QMainWindow {
    Q_OBJECT

public:
    /// The window of the installed program: its layout from the executable's folder.
    explicit LoxaWindow(QWidget* parent = nullptr);
    LoxaWindow(const InstallLayout& layout, UserDialogs dialogs, QWidget* parent = nullptr);
    /// Stores the settings and ends a running engine.
    ~LoxaWindow() override;

    void setLoxaFilePath(const QString& dirstring);
    QString getLoxaFilePath() const;
    void setDataDir(const QDir& dir);
    QDir getDataDir() const;
    QString getDefaultEnginePath() const;
    QDir getDefaultDataDir() const;
    const UserDialogs& userDialogs() const;

    /// The script last generated; empty before an alignment is chosen.
    const QString& script() const;
    /// The table file of the current alignment.
    const QString& tablePath() const;
    /// The rich text of the about box.
    static QString aboutText();

public slots:
    void on_textEdit_exSites_textChanged();
    void on_textEdit_exTaxa_textChanged();
    void aboutLOXA();
    void openSettingsDialog();
    void on_actionOpen_file_triggered();
    void openAlignmentFile();
    void writeScript();
    /// Writes the script file; false, with the reason in @p error, when it cannot.
    bool saveScript(QString* error = nullptr);
    void on_alignmentOpenButton_clicked();
    void runLOXA();
    void on_outputSaveButton_clicked();
    void on_outputExitButton_clicked();
    void on_outputClearButton_clicked();
    void updateText();
    void updateError();
    void updateExit(int exitCode, QProcess::ExitStatus exitStatus);
    void on_pushButton_setDefault_clicked();
    void on_runLoxaButton_clicked();
    void on_actionDoc_triggered();
    void on_scaleSlider_sliderMoved(int position);
    void on_binarynoisyRB_clicked(bool checked);
    void on_totalsupportRB_clicked(bool checked);
    void on_splitstoplotBox_returnPressed();
    void on_saveButton_clicked();
    void on_compTreeRB_clicked(bool checked);
    void on_compBestSplitRB_clicked(bool checked);
    void on_compartibilityCB_clicked(bool checked);
    /// Shows a table file chosen by the user, as if a run had written it.
    void on_actionOpen_table_triggered();

signals:
    /// A run has ended: its results or the reason why there are none are on view.
    void runEnded();

private slots:
    void processError(QProcess::ProcessError error);

private:
    /// What the table file looked like before a run, to tell whether the run rewrote it.
    struct FileStamp {
        bool exists = false;
        QDateTime modified;
        qint64 size = -1;
        bool operator==(const FileStamp&) const = default;
    };
    static FileStamp stampOf(const QString& path);

    void readSettings();
    void writeSettings() const;
    AnalysisSettings formSettings(QStringList* problems) const;
    void appendOutput(const QString& text);
    void appendNotice(const QStringList& lines);
    void showResults();
    void showNoNewTable(const QString& reason);
    /// Shows the table file @p path on the tabs "Splits" and "Split spectra".
    void showTable(const QString& path);
    /// Reads the table at @p path, resets the plot controls and draws the plot.
    void showSplitSpectrum(const QString& path);
    void readSplitTable(const QString& path);
    void computeCompatibility();
    /// The value of the splits box cut to the table; the box shows it.
    int splitsToShow();

    LoxaWindowForm form;
    UserDialogs dialogs;
    CoupledField* consensusField = nullptr;
    CoupledField* maxIgField = nullptr;
    CoupledField* maxOgField = nullptr;
    CoupledField* maxOgToIgField = nullptr;
    CoupledField* maxIgToOgField = nullptr;
    CoupledField* nbestField = nullptr;
    QProcess* process = nullptr;
    HelpWindow* helpWindow = nullptr;

    QString alignmentPath;
    QString scriptPath;
    QString logPath;
    QString datPath;
    QString scriptText;
    QString excludedTaxa;
    QString excludedSites;
    QStringList unusableTaxa;
    QStringList unusableSites;
    QString enginePath;
    QString defaultEnginePath;
    QDir engineDir;
    QDir defaultDataDir;
    QDir workingDir;
    QDir appDir;
    QString docPath;
    bool processKilled = false;
    FileStamp tableBeforeRun;
    QStringDecoder outputDecoder;
    QStringDecoder errorDecoder;

    std::shared_ptr<const SplitTable> table;
    std::shared_ptr<const CompatibilityLists> compatibility;
    SpectrumGeometry geometry;
    double scale = 1.0;
    int splitsToPlot = 50;
    QString svgPath;
};

} // namespace loxa::gui

#endif
