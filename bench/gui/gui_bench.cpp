/**
 * @file
 * @brief Times the front-end's work on a split support table file written by the engine:
 * reading it, the compatibility lists, saving the plot of 50 and of all splits as PNG and
 * SVG, `loxagui --plot`, and the window opening the table, showing compatibility and saving
 * the plot. Each phase runs --runs times; the medians are printed.
 *
 *   loxa_gui_bench TABLE [--runs N] [--out DIR]
 */

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iostream>
#include <sstream>
#include <vector>

#include "gui/cli/plot_command.h"
#include "gui/plot/plot_export.h"
#include "gui/results/compatibility.h"
#include "gui/results/split_table.h"
#include "gui/window/loxawindow.h"

namespace {

using namespace loxa::gui;

// Measures the front-end phase by phase in one process, on the same table file throughout. Each
// phase is a closure that medianSeconds calls repeatedly, and report prints the resulting time as
// one table row. The order of the phases matters: the table read first is shared by the
// compatibility lists and both picture views, and the view of all splits also needs those lists.
// The window phases at the end go through the real widgets instead, and saving there needs the
// table that an earlier phase opened.
double medianSeconds(int runs, const std::function<void()>& work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(timer.nsecsElapsed() / 1e9);
    }
    std::sort(times.begin(), times.end());
    // For an even number of runs this is the upper of the two middle times: 4 runs give index 2,
    // the third smallest. The vector must not be empty, which main ensures by raising the number
    // of runs to at least 1.
    return times[times.size() / 2];
}

void report(const char* phase, double seconds) {
    std::printf("| %-44s | %8.3f |\n", phase, seconds);
    // Flushed so that a row appears as soon as its phase ends, even when the output goes to a pipe
    // or a file.
    std::fflush(stdout);
}

SpectrumView viewOf(std::shared_ptr<const SplitTable> table, int splits) {
    SpectrumView view;
    // The geometry has to be taken before the next line moves the table pointer away.
    view.geometry = spectrumGeometry(splits, table->lastSplit(), table->maxIn(), table->maxOut());
    view.table = std::move(table);
    view.scale = 5.0;
    view.axisFontPixels = view.numberFontPixels = 6;
    return view;
}

void save(const SpectrumView& view, const QString& path, PictureFormat format) {
    QString error;
    // A failed save is only reported; the program goes on and the time of the attempt still
    // counts.
    if (!savePicture(view, path, format, &error))
        std::cerr << "cannot write " << path.toStdString() << ": " << error.toStdString() << '\n';
}

} // namespace

int main(int argc, char* argv[]) {
    // Qt chooses its platform plugin when the application object is constructed, so this must come
    // first; with offscreen no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments();
    int runs = 3;
    // The directory and its contents are deleted when main returns, so the pictures outlive the
    // program only when --out names another place.
    QTemporaryDir scratch;
    QString out = scratch.path();
    QString tablePath;
    for (int i = 1; i < args.size(); ++i) {
        // A value that is not a number reads as 0 and becomes 1 run. An option that comes last
        // without a value falls through to the else branch and is taken as the table path.
        if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            runs = std::max(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--out") && i + 1 < args.size())
            out = args[++i];
        else
            tablePath = args[i];
    }
    if (tablePath.isEmpty() || !QFileInfo(tablePath).isFile()) {
        std::cerr << "usage: loxa_gui_bench TABLE [--runs N] [--out DIR]\n";
        return 2;
    }
    const QDir dir(out);

    // Each run replaces the table, so the later phases use the one from the last run; from the
    // second run on, the time includes freeing the previous table.
    std::shared_ptr<const SplitTable> table;
    const double read = medianSeconds(
        runs, [&] { table = std::make_shared<SplitTable>(readSplitTable(tablePath)); });
    std::printf("%s: %.0f MB, %zu splits, patterns of %d taxa, largest support %d\n\n",
                qPrintable(tablePath), QFileInfo(tablePath).size() / 1e6, table->rows().size(),
                table->rows().empty() ? 0 : table->rows()[0].patternWidth,
                std::max(table->maxIn(), table->maxOut()));
    std::printf("| %-44s | %8s |\n|---|---|\n", "phase (median)", "seconds");
    report("read the table", read);

    std::shared_ptr<const CompatibilityLists> lists;
    report("compatibility lists (best split, greedy tree)", medianSeconds(runs, [&] {
               lists = std::make_shared<CompatibilityLists>(computeCompatibility(*table));
           }));
    std::printf("(tree of %zu splits, %zu splits not compatible with the best one)\n",
                lists->treeList.size(), lists->nonBestSplitCompatibleList.size());

    const SpectrumView fifty = viewOf(table, 50);
    SpectrumView all = viewOf(table, table->lastSplit());
    all.compatibility = lists;
    all.compatibilityMode = true;
    all.reference = CompatibilityReference::Tree;
    report("save 50 splits as PNG", medianSeconds(runs, [&] {
               save(fifty, dir.filePath(QStringLiteral("fifty.png")), PictureFormat::Png);
           }));
    report("save 50 splits as SVG", medianSeconds(runs, [&] {
               save(fifty, dir.filePath(QStringLiteral("fifty.svg")), PictureFormat::Svg);
           }));
    // Computed outside the timed closures, so it adds nothing to the PNG or SVG times.
    const QSize allSize = pictureSize(all);
    report("save all splits as PNG (tree greyed)", medianSeconds(runs, [&] {
               save(all, dir.filePath(QStringLiteral("all.png")), PictureFormat::Png);
           }));
    report("save all splits as SVG (tree greyed)", medianSeconds(runs, [&] {
               save(all, dir.filePath(QStringLiteral("all.svg")), PictureFormat::Svg);
           }));
    // The SVG size is read from the file on disk, so this has to follow the phase that writes it.
    std::printf("(all splits: %d x %d pixels, SVG %.0f MB)\n", allSize.width(), allSize.height(),
                QFileInfo(dir.filePath(QStringLiteral("all.svg"))).size() / 1e6);

    report("loxagui --plot TABLE --output f.png", medianSeconds(runs, [&] {
               std::ostringstream quiet;
               // The command is called as a function, so the time leaves out starting a process;
               // its normal output is collected in a string and dropped.
               runPlotCommand({QStringLiteral("loxagui"), QStringLiteral("--plot"), tablePath,
                               QStringLiteral("--output"), dir.filePath(QStringLiteral("f.png"))},
                              quiet, std::cerr);
           }));

    // These callbacks answer at once with fixed paths, so no dialog waits for a user. They capture
    // tablePath and dir by reference, and both are declared before the window and so outlive it.
    UserDialogs dialogs;
    dialogs.openFile = [&](QWidget*, const QString&, const QString&, const QString&) {
        return tablePath;
    };
    dialogs.saveFile = [&](QWidget*, const QString&, const QString&, const QString&, QString*) {
        return dir.filePath(QStringLiteral("window.svg"));
    };
    dialogs.warning = [](QWidget*, const QString&, const QString& text) {
        std::cerr << text.toStdString() << '\n';
    };
    InstallLayout layout;
    layout.appDir = layout.root = layout.defaultDataDir = dir;
    LoxaWindow window(layout, dialogs);
    window.show();
    // The lookup goes by object name and gives null when nothing matches, so a renamed action or
    // widget must be renamed here too.
    QAction* open = window.findChild<QAction*>(QStringLiteral("actionOpen_table"));
    report("window: open the table, show the plot", medianSeconds(runs, [&] {
               open->trigger();
               // Handles the events that the trigger left pending, such as repaints, so that they
               // count in this phase.
               QApplication::processEvents();
           }));
    auto* box = window.findChild<QCheckBox*>(QStringLiteral("compartibilityCB"));
    report("window: show compatibility", medianSeconds(runs, [&] {
               // A box left checked by the previous run is first cleared, so that the next click
               // switches it on again; such a run times both clicks.
               if (box->isChecked()) box->click();
               box->click();
               QApplication::processEvents();
           }));
    report("window: save the plot as SVG", medianSeconds(runs, [&] {
               // The button is looked up as a plain QWidget, which has no click method, so the
               // slot is invoked by name. On the same thread the call runs directly, inside the
               // timed closure.
               QMetaObject::invokeMethod(window.findChild<QWidget*>(QStringLiteral("saveButton")),
                                         "click");
           }));
    return 0;
}
