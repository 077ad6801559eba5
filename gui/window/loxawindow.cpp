/*
 * Keeps the analysis script in step with the parameter form and holds the paths the program works
 * with. Changes to the parameters and exclusion lists lead to writeScript, which gathers the form
 * through formSettings, shows the script with any problems found, and allows a run only when there
 * are none. No script exists until an alignment is opened, because the script's file names derive
 * from its path. The engine path and working directory start from the install layout, give way to
 * saved settings that still exist, and are saved again on destruction.
 */
#include "gui/window/loxawindow.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTabWidget>
#include <QTextBrowser>

#include "gui/script/exclusion_list.h"
#include "gui/settings/settingsdialog.h"
#include "gui/window/coupled_field.h"
#include "gui/window/help_window.h"

namespace loxa::gui {

namespace {

// These two names and the keys below locate the stored settings; after a change to one of them,
// values saved earlier are no longer found.
const QString kOrganisation = QStringLiteral("Kadrin");
const QString kApplication = QStringLiteral("LOXA");
const QString kEngineKey = QStringLiteral("loxascriptfile");
const QString kWorkingDirKey = QStringLiteral("workingdir");

// applicationDirPath needs an existing application object, so a window that uses this layout can
// only be built after it.
InstallLayout layoutOfThisProgram() {
    return installLayout(QDir(QCoreApplication::applicationDirPath()),
                         qEnvironmentVariable("PATH"));
}

// Adds one line per item, such as: Exclude sites: "1--5" is neither a number, and so on. An empty
// list adds nothing, which leaves the run button free.
void appendUnusable(QStringList* problems, const char* field, const QStringList& items) {
    for (const QString& item : items)
        problems->append(QStringLiteral("%1: \"%2\" is neither a number, a range such as 10-20, "
                                        "nor a name.")
                             .arg(QLatin1String(field), item));
}

} // namespace

LoxaWindow::LoxaWindow(QWidget* parent)
    : LoxaWindow(layoutOfThisProgram(), UserDialogs::standard(), parent) {}

// The order matters: setupUi creates the widgets that the rest refers to, the layout's defaults
// are in place before readSettings may replace them, and the connections by name come last, so
// that no on_ slot runs while members are still unset.
LoxaWindow::LoxaWindow(const InstallLayout& layout, UserDialogs userDialogs, QWidget* parent)
    : QMainWindow(parent), dialogs(std::move(userDialogs)), outputDecoder(QStringDecoder::System),
      errorDecoder(QStringDecoder::System) {
    form.setupUi(this);
    QCoreApplication::setOrganizationName(kOrganisation);
    QCoreApplication::setOrganizationDomain(QStringLiteral("kadrin.example"));
    QCoreApplication::setApplicationName(kApplication);
    appDir = layout.appDir;

    for (QWidget* tab : {form.tab1, form.tab2, form.tab3})
        form.tabWidget->setTabEnabled(form.tabWidget->indexOf(tab), false);
    // openAlignmentFile enables the two groups, and writeScript decides about the run button.
    form.groupBoxParam->setEnabled(false);
    form.groupBoxScript->setEnabled(false);
    form.runLoxaButton->setEnabled(false);

    connect(form.actionExit, &QAction::triggered, this, &QWidget::close);
    connect(form.actionAboutQt, &QAction::triggered, qApp, &QApplication::aboutQt);
    connect(form.actionAboutLOXA, &QAction::triggered, this, &LoxaWindow::aboutLOXA);
    connect(form.actionSettingsDialog, &QAction::triggered, this, &LoxaWindow::openSettingsDialog);
    using Kind = CoupledField::Kind;
    // Each field is a QObject child of the window, which therefore deletes it, and each change
    // rebuilds the script.
    auto couple = [this](const ParameterRow& row, Kind kind) {
        auto* field = new CoupledField(row.edit, row.slider, kind, this);
        connect(field, &CoupledField::changed, this, &LoxaWindow::writeScript);
        return field;
    };
    consensusField = couple(form.consensus, Kind::Fraction);
    maxIgField = couple(form.maxIg, Kind::Fraction);
    maxOgField = couple(form.maxOg, Kind::Fraction);
    maxOgToIgField = couple(form.maxOgToIg, Kind::Fraction);
    maxIgToOgField = couple(form.maxIgToOg, Kind::Fraction);
    nbestField = couple(form.nbest, Kind::Count);
    // idClicked reports clicks but not setChecked, so code that checks a button itself has to call
    // writeScript afterwards.
    for (QButtonGroup* group :
         {form.buttonGroup_gaps, form.buttonGroup_comparison, form.buttonGroup_splits})
        connect(group, &QButtonGroup::idClicked, this, &LoxaWindow::writeScript);

    process = new QProcess(this);
    connect(process, &QProcess::readyReadStandardOutput, this, &LoxaWindow::updateText);
    connect(process, &QProcess::readyReadStandardError, this, &LoxaWindow::updateError);
    connect(process, &QProcess::finished, this, &LoxaWindow::updateExit);
    connect(process, &QProcess::errorOccurred, this, &LoxaWindow::processError);
    process->setProcessEnvironment(QProcessEnvironment::systemEnvironment());

    docPath = layout.docPath;
    defaultDataDir = layout.defaultDataDir;
    workingDir = defaultDataDir;
    defaultEnginePath = layout.defaultEnginePath;
    setLoxaFilePath(defaultEnginePath);
    processKilled = false;
    table = std::make_shared<SplitTable>();
    splitsToPlot = form.splitstoplotBox->text().toInt();
    scale = 1.0;
    setWindowIcon(QIcon(QStringLiteral(":/icons/loxaicon.png")));
    readSettings();
    QMetaObject::connectSlotsByName(this);
}

LoxaWindow::~LoxaWindow() {
    writeSettings();
    // The engine must not report to a window that is going away.
    process->disconnect(this);
    // kill does not wait for the process to end. The wait allows it up to 5 seconds, and
    // destruction goes on even if that runs out.
    if (process->state() != QProcess::NotRunning) {
        process->kill();
        process->waitForFinished(5000);
    }
}

// A saved value counts only while it still exists on disk; otherwise the default set by the
// constructor stays. It must therefore run after the defaults are assigned.
void LoxaWindow::readSettings() {
    QSettings settings(kOrganisation, kApplication);
    const QString engine = settings.value(kEngineKey).toString();
    if (!engine.isEmpty() && QFileInfo(engine).isFile()) setLoxaFilePath(engine);
    const QString dir = settings.value(kWorkingDirKey, workingDir.path()).toString();
    if (QFileInfo(dir).isDir()) workingDir = QDir(dir);
}

// Stores the current values even if they are untouched defaults. At the next start they take
// precedence over the layout's defaults for as long as they exist.
void LoxaWindow::writeSettings() const {
    QSettings settings(kOrganisation, kApplication);
    settings.setValue(kEngineKey, enginePath);
    settings.setValue(kWorkingDirKey, workingDir.path());
}

// Keeps engineDir in step with enginePath, so the path should be changed through here and not by
// assigning the member. The path is not checked.
void LoxaWindow::setLoxaFilePath(const QString& dirstring) {
    enginePath = dirstring;
    engineDir = QFileInfo(dirstring).absoluteDir();
}

QString LoxaWindow::getLoxaFilePath() const {
    return enginePath;
}

// Sets where openAlignmentFile starts browsing. An alignment already open is not affected, since
// its script files follow from its own path.
void LoxaWindow::setDataDir(const QDir& dir) {
    workingDir = dir;
}

QDir LoxaWindow::getDataDir() const {
    return workingDir;
}

QString LoxaWindow::getDefaultEnginePath() const {
    return defaultEnginePath;
}

QDir LoxaWindow::getDefaultDataDir() const {
    return defaultDataDir;
}

const UserDialogs& LoxaWindow::userDialogs() const {
    return dialogs;
}

const QString& LoxaWindow::script() const {
    return scriptText;
}

// Set by writeScript from the alignment path. The caller gets a reference to the member, so its
// content changes when another alignment is opened.
const QString& LoxaWindow::tablePath() const {
    return datPath;
}

// The result is kept in two members that formSettings reads later. "5, 1--5" gives the script text
// 5 and one unusable item, which blocks the run.
void LoxaWindow::on_textEdit_exSites_textChanged() {
    const ExclusionList sites = readExclusionList(form.textEdit_exSites->toPlainText());
    excludedSites = sites.nexus;
    unusableSites = sites.unusable;
    writeScript();
}

// A name with a blank is quoted as one token: "Homo sapiens; 3" gives 'Homo sapiens' and 3.
void LoxaWindow::on_textEdit_exTaxa_textChanged() {
    const ExclusionList taxa = readExclusionList(form.textEdit_exTaxa->toPlainText());
    excludedTaxa = taxa.nexus;
    unusableTaxa = taxa.unusable;
    writeScript();
}

QString LoxaWindow::aboutText() {
    return QStringLiteral(
        "<h3>About LOXA</h3>"
        "<p>(Quentara)<br>version 1.4.3 beta</p>"
        "<p>Written by the LOXA development team.</p>"
        "<p>LOXA measures the phylogenetic signal that an alignment of DNA, RNA or protein "
        "sequences carries for the splits of its taxa: it counts and classifies the positions "
        "that support each split. This program writes the analysis as a script for the "
        "<tt>loxa</tt> engine, runs it and draws the split spectrum.</p>"
        "<p><b>Notice:</b> this is a beta-test version. The number of taxa that can be analysed "
        "is limited to 256. LOXA is distributed without any warranty.</p>"
        "<p><b>License:</b> LOXA may be used for research and teaching; please cite it when you "
        "publish results obtained with it.</p>");
}

void LoxaWindow::aboutLOXA() {
    QMessageBox::about(this, QStringLiteral("About LOXA"), aboutText());
}

// The dialog writes its values into this window itself, so the result of exec is not needed. exec
// returns only after the dialog closes, which keeps the local object alive long enough.
void LoxaWindow::openSettingsDialog() {
    SettingsDialog dialog(this, nullptr);
    dialog.exec();
}

void LoxaWindow::on_actionOpen_file_triggered() {
    openAlignmentFile();
}

void LoxaWindow::on_alignmentOpenButton_clicked() {
    openAlignmentFile();
}

// An empty answer leaves the current alignment and script as they are. The path has to be stored
// before writeScript is called, which does nothing without one.
void LoxaWindow::openAlignmentFile() {
    const QString chosen =
        dialogs.openFile(this, QStringLiteral("Choose a file"), workingDir.path(),
                         QStringLiteral("file (*.nex);;All files (*)"));
    if (chosen.isEmpty()) return;
    alignmentPath = chosen;
    form.alignmentFileBrowser->setPlainText(alignmentPath);
    form.tabWidget->setCurrentWidget(form.tab0);
    form.groupBoxParam->setEnabled(true);
    form.groupBoxScript->setEnabled(true);
    writeScript();
}

// Always returns complete settings and appends what is wrong to problems, which must not be null.
// A fraction such as "1.5" is reported, and the script gets the slider's value instead: position
// 100, written as "1.00".
AnalysisSettings LoxaWindow::formSettings(QStringList* problems) const {
    AnalysisSettings s;
    s.alignmentPath = alignmentPath;
    s.gapMode = form.rb_gapMode_missing->isChecked() ? GapMode::Missing : GapMode::NewState;
    // Each field has to stand beside its own row, because the message takes the label and the
    // typed text from the row.
    const std::pair<CoupledField*, const ParameterRow*> fractions[] = {
        {consensusField, &form.consensus},
        {maxIgField, &form.maxIg},
        {maxOgField, &form.maxOg},
        {maxIgToOgField, &form.maxIgToOg},
        {maxOgToIgField, &form.maxOgToIg}};
    // Both values go into a single arg call, so a "%1" or "%2" typed into the field is shown as it
    // is and not replaced.
    for (const auto& [field, row] : fractions)
        if (!field->isUsable())
            problems->append(QStringLiteral("%1: \"%2\" is not a number from 0 to 1.")
                                 .arg(row->label->text(), row->edit->text()));
    s.consensusThreshold = consensusField->scriptText();
    s.maxIngroupNoise = maxIgField->scriptText();
    s.maxOutgroupNoise = maxOgField->scriptText();
    s.maxSimIgToOg = maxIgToOgField->scriptText();
    s.maxSimOgToIg = maxOgToIgField->scriptText();
    s.comparison = form.rb_comparison_consensus->isChecked() ? SequenceComparison::Consensus
                                                             : SequenceComparison::Pairwise;
    s.excludedTaxa = excludedTaxa;
    s.excludedSites = excludedSites;
    appendUnusable(problems, "Exclude taxa", unusableTaxa);
    appendUnusable(problems, "Exclude sites", unusableSites);
    // With neither button checked, splits keeps the value that AnalysisSettings gives it.
    if (form.rb_splits_search->isChecked())
        s.splits = SplitChoice::Search;
    else if (form.rb_splits_all->isChecked())
        s.splits = SplitChoice::All;
    s.nbest = nbestField->scriptText().toInt();
    return s;
}

// Rebuilds everything from the form on each call and changes only memory and widgets; saveScript
// writes the file. The text is cleared first, so script() is empty while no alignment is open.
void LoxaWindow::writeScript() {
    scriptText.clear();
    if (alignmentPath.isEmpty()) return;
    const ScriptFiles files = scriptFilesFor(alignmentPath);
    scriptPath = files.script;
    logPath = files.log;
    datPath = files.table;
    QStringList problems;
    scriptText = analysisScript(formSettings(&problems));
    form.loxa_ScriptBrowser->setPlainText(scriptText);
    // Added only after real problems, since a list that is not empty also shows the label and
    // disables the run button.
    if (!problems.isEmpty()) problems.append(QStringLiteral("Correct this to run LOXA."));
    form.label_formProblems->setText(problems.join(QLatin1Char('\n')));
    form.label_formProblems->setVisible(!problems.isEmpty());
    form.runLoxaButton->setEnabled(problems.isEmpty());
}

// Writes the text of the last writeScript call, replacing the old file. The flush brings out
// errors that buffering would hide from write, such as a full disk. The error pointer may be null.
bool LoxaWindow::saveScript(QString* error) {
    QFile file(scriptPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(scriptText.toLocal8Bit()) < 0 || !file.flush()) {
        if (error) *error = file.errorString();
        return false;
    }
    return true;
}

// Clearing a field that holds text also runs its textChanged slot, which empties the list of
// unusable items. With signals blocked, that list would stay and keep the run button disabled.
void LoxaWindow::on_pushButton_setDefault_clicked() {
    form.rb_gapMode_newState->setChecked(true);
    form.rb_comparison_pairwise->setChecked(true);
    form.rb_splits_occurring->setChecked(true);
    form.textEdit_exTaxa->clear();
    excludedTaxa.clear();
    form.textEdit_exSites->clear();
    excludedSites.clear();
    consensusField->reset(QStringLiteral("0.50"));
    maxIgField->reset(QStringLiteral("0.25"));
    maxIgToOgField->reset(QStringLiteral("0.25"));
    maxOgField->reset(QStringLiteral("0.25"));
    maxOgToIgField->reset(QStringLiteral("0.25"));
    nbestField->reset(QStringLiteral("150"));
    // The script was rebuilt on the way with only part of the values reset, and setChecked
    // triggers no rebuild at all, so this last call is the one that covers everything.
    writeScript();
}

void LoxaWindow::on_actionDoc_triggered() {
    if (docPath.isEmpty()) {
        dialogs.warning(this, QStringLiteral("LOXA Documentation"),
                        QStringLiteral("The LOXA documentation was not found beside the "
                                       "program (%1).")
                            .arg(appDir.path()));
        return;
    }
    // Created on first use and kept, so asking again brings the same window to the front.
    if (!helpWindow) helpWindow = new HelpWindow(this);
    helpWindow->showDocument(docPath);
}

} // namespace loxa::gui
