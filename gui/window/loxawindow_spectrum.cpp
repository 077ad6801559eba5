// The results: the table file, the split spectrum, its controls and saving it.

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextBrowser>

#include <algorithm>
#include <cmath>

#include "gui/plot/plot_export.h"
#include "gui/plot/plotwidget.h"
#include "gui/window/loxawindow.h"

namespace loxa::gui {

// Serves both a finished run and a table opened from the menu. It enables the result tabs but
// brings neither to the front; the caller chooses which one the user sees.
void LoxaWindow::showTable(const QString& path) {
    form.tabWidget->setTabEnabled(form.tabWidget->indexOf(form.tab2), true);
    form.tabWidget->setTabEnabled(form.tabWidget->indexOf(form.tab3), true);
    form.splitOutputBrowser->setPlainText(readTextPreview(path));
    form.label_loxaDatPath->setText(path);
    showSplitSpectrum(path);
}

void LoxaWindow::on_actionOpen_table_triggered() {
    // Starts in the folder of the current run's table if there is one. The chosen path is not
    // stored in datPath, which goes on naming the table that a run is expected to write.
    const QString start = datPath.isEmpty() ? workingDir.path() : QFileInfo(datPath).path();
    const QString chosen =
        dialogs.openFile(this, QStringLiteral("Open split support table"), start,
                         QStringLiteral("Split support tables (*.dat);;All files (*)"));
    if (chosen.isEmpty()) return;
    showTable(chosen);
    form.tabWidget->setCurrentWidget(form.tab3);
}

// Needs a table, and sets geometry and splitsToPlot together so that they agree. Text that is no
// number reads as 0, and spectrumGeometry settles the count. The box is rewritten only if its text
// differs: "020" becomes "20" when 20 splits are drawn.
int LoxaWindow::splitsToShow() {
    splitsToPlot = form.splitstoplotBox->text().toInt();
    geometry = spectrumGeometry(splitsToPlot, table->lastSplit(), table->maxIn(), table->maxOut());
    // A count beyond the table, negative or not a number shows what is drawn instead.
    const QString shown = QString::number(geometry.numberOfSplits);
    if (form.splitstoplotBox->text() != shown) form.splitstoplotBox->setText(shown);
    splitsToPlot = geometry.numberOfSplits;
    return splitsToPlot;
}

void LoxaWindow::readSplitTable(const QString& path) {
    // Makes a new table instead of changing the old one, which the plot widget may still share.
    // The full name is needed to reach the free function, as this method hides it.
    table = std::make_shared<SplitTable>(loxa::gui::readSplitTable(path));
    form.groupBrowser->setPlainText(table->groupText().isEmpty()
                                        ? QStringLiteral("no group information available")
                                        : table->groupText());
    splitsToShow();
}

// Puts the controls and the plot back to their starting state for a new table. setChecked does not
// emit clicked, so the slots below do not run and the widget has to be told of the modes here. The
// table must be read before drawPlot, because that reading sets splitsToPlot and geometry.
void LoxaWindow::showSplitSpectrum(const QString& path) {
    compatibility.reset();
    svgPath = QString(path).replace(QLatin1String(".dat"), QLatin1String(".svg"));
    form.binarynoisyRB->setChecked(true);
    form.plotWidget->setBinaryNoisyMode(true);
    readSplitTable(path);
    form.plotWidget->setCompatibilityMode(false);
    form.compartibilityCB->setChecked(false);
    form.compBestSplitRB->setChecked(true);
    form.compBestSplitRB->setEnabled(false);
    form.compTreeRB->setEnabled(false);
    // The compatibility lists are still null at this point; they are computed when the user ticks
    // the box.
    form.plotWidget->drawPlot(splitsToPlot, geometry, table, compatibility);
    form.plotWidget->setSize(geometry);
    form.plotWidget->show();
}

void LoxaWindow::computeCompatibility() {
    compatibility = std::make_shared<CompatibilityLists>(loxa::gui::computeCompatibility(*table));
}

// The lists are computed at each ticking and not when a table is loaded, so a table viewed without
// them costs nothing extra. Both radio states are passed on as well, since showSplitSpectrum sets
// the buttons without telling the widget.
void LoxaWindow::on_compartibilityCB_clicked(bool checked) {
    form.plotWidget->setCompatibilityMode(checked);
    if (form.compartibilityCB->isChecked()) {
        computeCompatibility();
        form.plotWidget->setCompatibilityLists(compatibility);
    }
    form.compBestSplitRB->setEnabled(checked);
    form.compTreeRB->setEnabled(checked);
    form.plotWidget->setCompatibilityBestSplit(form.compBestSplitRB->isChecked());
    form.plotWidget->setCompatibilityTree(form.compTreeRB->isChecked());
}

void LoxaWindow::on_compBestSplitRB_clicked(bool checked) {
    form.plotWidget->setCompatibilityBestSplit(checked);
}

void LoxaWindow::on_compTreeRB_clicked(bool checked) {
    form.plotWidget->setCompatibilityTree(checked);
}

// Clicking a radio button emits clicked for that button alone, not for the one it switches off.
// Only the newly chosen mode is therefore reported to the plot, here and in the other radio button
// slots.
void LoxaWindow::on_binarynoisyRB_clicked(bool checked) {
    form.plotWidget->setBinaryNoisyMode(checked);
}

void LoxaWindow::on_totalsupportRB_clicked(bool checked) {
    form.plotWidget->setTotalSupportMode(checked);
}

void LoxaWindow::on_splitstoplotBox_returnPressed() {
    // splitsToShow must come first: it corrects the count and renews the geometry that setSize
    // uses on the next line.
    form.plotWidget->setNumberofsplits(splitsToShow());
    form.plotWidget->setSize(geometry);
}

// The slider is logarithmic, so equal steps multiply the scale by equal factors: position 0 gives
// 1.0, 50 gives about 3.16, shown as 3.2, and 100 gives 10.0.
void LoxaWindow::on_scaleSlider_sliderMoved(int position) {
    scale = std::pow(10.0, position / 100.0);
    form.scalevalueLabel->setText(QString::number(scale, 'f', 1));
    form.plotWidget->scalePlot(scale);
}

void LoxaWindow::on_saveButton_clicked() {
    // Pictures are drawn at a scale of at least 5, with the labels at 6 pixels.
    SpectrumView picture = form.plotWidget->view();
    // Changes only the local view, not the plot on the screen. A screen scale of 3.2 is saved at
    // 5, one of 10 stays 10.
    picture.scale = std::max(5.0, scale);
    picture.axisFontPixels = picture.numberFontPixels = 6;
    QString filter = svgFilter();
    const QString chosen =
        dialogs.saveFile(this, QStringLiteral("Save Image"), svgPath, pictureFilters(), &filter);
    if (chosen.isEmpty()) return;
    // The format follows the filter selected in the dialog, so it can be read only after the
    // dialog has closed. The final name may differ from the chosen one, which is why the warning
    // below quotes path.
    const PictureFormat format = formatOfFilter(filter);
    const QString path = pictureFileName(chosen, format);
    QString error;
    if (!savePicture(picture, path, format, &error))
        dialogs.warning(this, QStringLiteral("Save Image"),
                        QStringLiteral("The plot cannot be saved to \"%1\": %2.").arg(path, error));
}

} // namespace loxa::gui
