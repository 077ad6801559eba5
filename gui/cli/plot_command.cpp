/*
 * Draws the split spectrum of a table file into a picture from the command line and reports the
 * result as an exit status. readOptions turns the arguments into a PlotOptions, stopping at the
 * first problem; runPlotCommand then reads the table, fills a SpectrumView and hands it to
 * savePicture. Both work on one QCommandLineParser, because it must still know afterwards whether
 * help was asked for and which options the help text lists. Problems and notes go to err, and only
 * the help text goes to out.
 */
#include "gui/cli/plot_command.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include <cstring>
#include <ostream>

#include "gui/plot/plot_export.h"
#include "gui/results/compatibility.h"
#include "gui/results/split_table.h"

namespace loxa::gui {

namespace {

/// The command line read into values; the first problem found, if any.
struct PlotOptions {
    QString table;
    QString output;
    PictureFormat format = PictureFormat::Svg;
    // For splits, bars and scale the parser's default texts "50", "binary-noisy" and "5" are
    // converted over these initial values, so a new default has to be set there too; compatibility
    // keeps None when the option is "none".
    int splits = 50;
    BarMode bars = BarMode::BinaryNoisy;
    CompatibilityReference compatibility = CompatibilityReference::None;
    double scale = 5.0;
    QString problem;
};

// The help text and the error message of --scale repeat these limits as words.
constexpr double kMinScale = 0.1;
constexpr double kMaxScale = 20.0;

PlotOptions readOptions(QCommandLineParser& parser, const QStringList& arguments) {
    const QCommandLineOption plot(QStringLiteral("plot"),
                                  QStringLiteral("Draw the split spectrum of TABLE, a split "
                                                 "support table written by loxa."),
                                  QStringLiteral("TABLE"));
    const QCommandLineOption output(
        QStringLiteral("output"),
        QStringLiteral("Write the picture to FILE; its extension (.svg, .png or .bmp) sets the "
                       "format."),
        QStringLiteral("FILE"));
    const QCommandLineOption splits(QStringLiteral("splits"),
                                    QStringLiteral("Draw the first N splits of the table "
                                                   "(default 50; at most those in the table)."),
                                    QStringLiteral("N"), QStringLiteral("50"));
    const QCommandLineOption mode(
        QStringLiteral("mode"),
        QStringLiteral("binary-noisy: bars stacked by quality (default); total-support: the "
                       "ingroup's and the outgroup's total support."),
        QStringLiteral("MODE"), QStringLiteral("binary-noisy"));
    const QCommandLineOption compatibility(
        QStringLiteral("compatibility"),
        QStringLiteral("Grey out the splits that are not compatible with the best split "
                       "(best-split) or do not fit the greedy tree (tree); default none."),
        QStringLiteral("WITH"), QStringLiteral("none"));
    const QCommandLineOption scale(
        QStringLiteral("scale"),
        QStringLiteral("Picture pixels per plot unit, from 0.1 to 20 (default 5, as the "
                       "window saves)."),
        QStringLiteral("X"), QStringLiteral("5"));
    parser.setApplicationDescription(
        QStringLiteral("Draws the split spectrum of a table file without opening a window."));
    // The options must be registered before parse, which reports an unregistered one as unknown.
    parser.addOptions({plot, output, splits, mode, compatibility, scale});
    parser.addHelpOption();

    PlotOptions o;
    // parse, unlike process, neither prints nor ends the program on an error, so runPlotCommand
    // can choose the stream and the exit status.
    if (!parser.parse(arguments)) {
        o.problem = parser.errorText();
        return o;
    }
    // Help is settled before the remaining checks, so that --plot TABLE --help works without
    // --output.
    if (parser.isSet(QStringLiteral("help"))) return o;
    if (!parser.positionalArguments().isEmpty()) {
        o.problem =
            QStringLiteral("Unexpected argument \"%1\".").arg(parser.positionalArguments().first());
        return o;
    }
    o.table = parser.value(plot);
    o.output = parser.value(output);
    if (o.output.isEmpty()) {
        o.problem = QStringLiteral("Name the picture to write with --output FILE.");
        return o;
    }
    const auto format = formatOfFileName(o.output);
    if (!format) {
        o.problem =
            QStringLiteral("The picture \"%1\" must end in .svg, .png or .bmp.").arg(o.output);
        return o;
    }
    o.format = *format;
    bool ok = false;
    // toInt clears ok for text such as 3.5 or ten. Zero passes, and no upper limit is tested
    // because the table has not been read yet; spectrumGeometry later gets both this number and
    // the table's last split.
    o.splits = parser.value(splits).toInt(&ok);
    if (!ok || o.splits < 0) {
        o.problem = QStringLiteral("--splits takes a whole number from 0 up, not \"%1\".")
                        .arg(parser.value(splits));
        return o;
    }
    const QString bars = parser.value(mode);
    if (bars == QLatin1String("binary-noisy")) {
        o.bars = BarMode::BinaryNoisy;
    } else if (bars == QLatin1String("total-support")) {
        o.bars = BarMode::TotalSupport;
    } else {
        o.problem =
            QStringLiteral("--mode is binary-noisy or total-support, not \"%1\".").arg(bars);
        return o;
    }
    const QString with = parser.value(compatibility);
    if (with == QLatin1String("best-split")) {
        o.compatibility = CompatibilityReference::BestSplit;
    } else if (with == QLatin1String("tree")) {
        o.compatibility = CompatibilityReference::Tree;
    } else if (with != QLatin1String("none")) {
        o.problem =
            QStringLiteral("--compatibility is none, best-split or tree, not \"%1\".").arg(with);
        return o;
    }
    o.scale = parser.value(scale).toDouble(&ok);
    // The range test is written as a negation so that NaN, for which both comparisons are false,
    // is refused as well.
    if (!ok || !(o.scale >= kMinScale && o.scale <= kMaxScale))
        o.problem = QStringLiteral("--scale takes a number from 0.1 to 20, not \"%1\".")
                        .arg(parser.value(scale));
    return o;
}

std::ostream& operator<<(std::ostream& os, const QString& text) {
    return os << text.toLocal8Bit().constData();
}

} // namespace

// Reads the raw argv because main must choose the kind of application object before Qt sees the
// arguments. The 7 is the length of "--plot=", so --plot=t.txt matches and --plotter does not.
bool isPlotCommand(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--plot") == 0 || std::strncmp(argv[i], "--plot=", 7) == 0)
            return true;
    return false;
}

int runPlotCommand(const QStringList& arguments, std::ostream& out, std::ostream& err) {
    QCommandLineParser parser;
    const PlotOptions options = readOptions(parser, arguments);
    const QString program = QFileInfo(arguments.value(0, QStringLiteral("loxagui"))).fileName();
    // The problem is tested before help, so a command line that fails to parse gives an error even
    // with --help on it.
    if (!options.problem.isEmpty()) {
        err << program << ": " << options.problem << "\n"
            << "Usage: " << program
            << " --plot TABLE --output FIGURE.svg|png|bmp [--splits N] "
               "[--mode binary-noisy|total-support] [--compatibility none|best-split|tree] "
               "[--scale X]\n";
        return 2;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        out << parser.helpText();
        return 0;
    }

    auto table = std::make_shared<SplitTable>(readSplitTable(options.table));
    if (!table->readable()) {
        err << program << ": The table \"" << options.table << "\" cannot be read.\n";
        return 2;
    }
    if (!table->hasTable()) {
        err << program << ": \"" << options.table
            << "\" holds no split support table (no line begins with \"    N split\"); give "
               "the file that PrVoruraMultiSplitsSupPos wrote.\n";
        return 2;
    }
    SpectrumView view;
    view.table = table;
    view.geometry =
        spectrumGeometry(options.splits, table->lastSplit(), table->maxIn(), table->maxOut());
    view.bars = options.bars;
    view.reference = options.compatibility;
    view.compatibilityMode = options.compatibility != CompatibilityReference::None;
    // The lists are computed only when a reference was chosen; otherwise view.compatibility keeps
    // its initial value.
    if (view.compatibilityMode)
        view.compatibility = std::make_shared<CompatibilityLists>(computeCompatibility(*table));
    view.scale = options.scale;
    // PlotWidget::scalePlot sets the same 6 pixels; change both together to keep figures and
    // window alike.
    view.axisFontPixels = view.numberFontPixels = 6;
    const QSize size = pictureSize(view);
    // pictureSize applies the limits of the picture writer, while scaledSize takes the scale as
    // requested. The note neither stops the run nor changes the exit status.
    if (size != scaledSize(view.scale, view.geometry.svgw, view.geometry.svgh))
        err << program << ": Note: the picture is drawn smaller, " << size.width() << " x "
            << size.height() << " pixels, to stay within " << kMaxPictureSide
            << " pixels a side.\n";
    QString error;
    if (!savePicture(view, options.output, options.format, &error)) {
        err << program << ": The picture \"" << options.output << "\" cannot be written: " << error
            << ".\n";
        return 2;
    }
    return 0;
}

} // namespace loxa::gui
