/*
 * Builds the widgets, menus and tool bar of the main window and stores pointers to many of them in
 * the form's fields. setupUi creates the window frame and four empty tab pages, then hands over to
 * one setup method per page and one for the actions; the parameter box is filled by
 * setupParameters, which setupAlignmentTab calls. The helpers at the top create named widgets and
 * grid rows, so that similar rows look alike. No signal is connected and no value is read back
 * here; the code just sets starting states. Qt's parent tree owns the widgets, so nothing here
 * deletes them.
 */
#include "gui/window/loxawindow_form.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWhatsThis>

#include "gui/plot/plotwidget.h"
#include "gui/window/help_texts.h"
#include "gui/window/object_names.h"

namespace loxa::gui {

namespace {

// named() gives back the widget it receives, so creating and naming fit into one expression.
// LoxaWindow has slots such as on_runLoxaButton_clicked that repeat these object names in the
// pattern on_name_signal, the one QMetaObject::connectSlotsByName looks for; change a name and its
// slot together.
QLabel* label(const char* name, const QString& text, QWidget* parent) {
    return named(new QLabel(text, parent), name);
}

QRadioButton* radio(const char* name, const QString& text, QWidget* parent) {
    return named(new QRadioButton(text, parent), name);
}

QFrame* horizontalLine(const char* name, QWidget* parent) {
    QFrame* line = named(new QFrame(parent), name);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

/// A radio-button row: the label and the buttons side by side, the first one checked, all of
/// them exclusive through the returned group.
QButtonGroup* choiceRow(QGridLayout* grid, int row, const char* groupName, QLabel* label,
                        std::initializer_list<QRadioButton*> buttons, QWidget* parent) {
    // The group is needed because radio buttons with the same parent exclude one another by
    // default. The rows of the parameter form share one parent box, so without groups a click in
    // the "Splits" row would uncheck the choice in the "Gap mode" row.
    QButtonGroup* group = named(new QButtonGroup(parent), groupName);
    auto* box = new QHBoxLayout;
    int id = 0;
    for (QRadioButton* button : buttons) {
        // Ids count up from 0 in list order: in the splits row, occurring is 0, search is 1 and
        // all is 2. Reordering a list therefore changes the ids as well as the display.
        group->addButton(button, id++);
        box->addWidget(button);
    }
    // Reads the first element without a check, so the list must hold at least one button.
    buttons.begin()[0]->setChecked(true);
    box->addStretch();
    grid->addWidget(label, row, 0);
    // Spans columns 1 and 2, the ones numeric rows use for edit and slider, so the buttons start
    // level with the edits.
    grid->addLayout(box, row, 1, 1, 2);
    return group;
}

// Creates the label, edit and slider of one number but does not place them; addNumericRow does
// that. Text and slider position are separate arguments that nothing here compares, so the caller
// must pass a matching pair: "0.50" goes with position 50 of 0 to 100, "150" with 150 of 1 to 500.
ParameterRow numericRow(const char* labelName, const char* editName, const char* sliderName,
                        const QString& text, const QString& value, int position, int minimum,
                        int maximum, int maxLength, QWidget* parent) {
    ParameterRow row;
    row.label = label(labelName, text, parent);
    row.edit = named(new QLineEdit(value, parent), editName);
    row.edit->setFixedWidth(50);
    row.edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Limits the number of characters, not the value: with a length of 4, "0.50" just fits, but so
    // does "9.99".
    row.edit->setMaxLength(maxLength);
    row.slider = named(new QSlider(Qt::Horizontal, parent), sliderName);
    // The range must come before the value, since setValue clamps to the current range and a new
    // slider ends at 99. Set the other way round, the 150 of the splits row would become 99 and
    // stay there.
    row.slider->setRange(minimum, maximum);
    row.slider->setValue(position);
    return row;
}

// Fixes the columns of the form: label in 0, edit in 1, slider in 2. setupParameters gives column
// 2 the stretch, so the slider takes up spare width.
void addNumericRow(QGridLayout* grid, int row, const ParameterRow& parameter) {
    grid->addWidget(parameter.label, row, 0);
    grid->addWidget(parameter.edit, row, 1);
    grid->addWidget(parameter.slider, row, 2);
}

// An input field a few lines high for a list of exclusions. Tab moves the focus to the next widget
// instead of entering a tab character, which keeps the form usable by keyboard and typed tabs out
// of the list.
QPlainTextEdit* exclusionField(const char* name, QWidget* parent) {
    QPlainTextEdit* field = named(new QPlainTextEdit(parent), name);
    field->setFixedHeight(44);
    field->setTabChangesFocus(true);
    return field;
}

// Without a third argument, or with an empty one, the widget's What's This text is left as it was
// and just the tool tip is set.
void setTips(QWidget* widget, const QString& tip, const QString& whatsThis = {}) {
    widget->setToolTip(tip);
    if (!whatsThis.isEmpty()) widget->setWhatsThis(whatsThis);
}

QFont codeFont() {
    return QFontDatabase::systemFont(QFontDatabase::FixedFont);
}

} // namespace

// Call it once per window: a second call would build another set of widgets and overwrite the
// stored pointers. The pages have to exist before the setup methods run, because those use them as
// parents for layouts and widgets.
void LoxaWindowForm::setupUi(QMainWindow* window) {
    window->resize(900, 700);
    // The minimum equals the starting size, so the user can enlarge the window but not shrink it
    // below 900 by 700.
    window->setMinimumSize(900, 700);
    window->setWindowTitle(QStringLiteral("LOXA - Quentara"));
    auto* central = named(new QWidget(window), "centralWidget");
    auto* layout = new QVBoxLayout(central);
    tabWidget = named(new QTabWidget(central), "tabWidget");
    layout->addWidget(tabWidget);
    window->setCentralWidget(central);

    // The pages are created without a parent; addTab takes them over. The order of the addTab
    // calls sets the tab indices, from 0 for "Alignment" to 3 for "Split spectra".
    tab0 = named(new QWidget, "tab0");
    tab1 = named(new QWidget, "tab1");
    tab2 = named(new QWidget, "tab2");
    tab3 = named(new QWidget, "tab3");
    tabWidget->addTab(tab0, QStringLiteral("Alignment"));
    tabWidget->addTab(tab1, QStringLiteral("Process output"));
    tabWidget->addTab(tab2, QStringLiteral("Splits"));
    tabWidget->addTab(tab3, QStringLiteral("Split spectra"));

    setupAlignmentTab();
    setupOutputTab();
    setupSplitsTab();
    setupSpectraTab();
    setupActions(window);
}

// Stacks three parts: the file chooser, the parameter and script boxes side by side, and the run
// button. The boxes have stretch 1 and the other parts 0, so extra height goes to the boxes.
void LoxaWindowForm::setupAlignmentTab() {
    auto* layout = new QVBoxLayout(tab0);

    auto* chooser = new QHBoxLayout;
    alignmentOpenButton =
        named(new QPushButton(QStringLiteral("Choose alignment"), tab0), "alignmentOpenButton");
    alignmentOpenButton->setIcon(QIcon(QStringLiteral(":/icons/openloxaalignment.png")));
    alignmentOpenButton->setMinimumWidth(200);
    alignmentOpenButton->setFixedHeight(30);
    alignmentFileBrowser = named(new QTextBrowser(tab0), "alignmentFileBrowser");
    // The browser serves as a one-line display. With wrapping and both scroll bars off, a path
    // that is too long is cut at the edge instead of being broken or covered by a bar.
    alignmentFileBrowser->setFixedHeight(30);
    alignmentFileBrowser->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    alignmentFileBrowser->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    alignmentFileBrowser->setLineWrapMode(QTextEdit::NoWrap);
    chooser->addWidget(alignmentOpenButton);
    chooser->addWidget(alignmentFileBrowser);
    layout->addLayout(chooser);

    auto* boxes = new QHBoxLayout;
    groupBoxParam = named(new QGroupBox(QStringLiteral("Parameters"), tab0), "groupBoxParam");
    groupBoxParam->setFixedWidth(400);
    groupBoxParam->setMinimumHeight(300);
    groupBoxScript = named(new QGroupBox(QStringLiteral("LOXA script"), tab0), "groupBoxScript");
    boxes->addWidget(groupBoxParam);
    boxes->addWidget(groupBoxScript);
    layout->addLayout(boxes, 1);
    // Needs groupBoxParam, which it uses as parent and as the place for its grid.
    setupParameters();

    auto* scriptLayout = new QVBoxLayout(groupBoxScript);
    loxa_ScriptBrowser = named(new QTextBrowser(groupBoxScript), "loxa_ScriptBrowser");
    loxa_ScriptBrowser->setFont(codeFont());
    loxa_ScriptBrowser->setLineWrapMode(QTextEdit::NoWrap);
    QPalette palette = loxa_ScriptBrowser->palette();
    // Active and Inactive get the same grey, so the background does not change when the window
    // loses focus. The disabled state is lighter, 244 against 220.
    palette.setColor(QPalette::Active, QPalette::Base, QColor(220, 220, 220));
    palette.setColor(QPalette::Inactive, QPalette::Base, QColor(220, 220, 220));
    palette.setColor(QPalette::Disabled, QPalette::Base, QColor(244, 244, 244));
    loxa_ScriptBrowser->setPalette(palette);
    scriptLayout->addWidget(loxa_ScriptBrowser);

    runLoxaButton = named(new QPushButton(QStringLiteral("Run LOXA"), tab0), "runLoxaButton");
    runLoxaButton->setIcon(QIcon(QStringLiteral(":/icons/loxaicon.png")));
    runLoxaButton->setMinimumSize(380, 30);
    // The alignment keeps the button from being stretched across the tab; it stays centred at its
    // own width, at least 380.
    layout->addWidget(runLoxaButton, 0, Qt::AlignHCenter);
}

// Fills the parameter box from top to bottom. The counter row is advanced by each row placed, so a
// new row can be inserted without renumbering: gap mode is row 0, the noise limits are rows 3 to
// 6, and the default button ends up in row 18. The starting values are written out here as text
// and slider position.
void LoxaWindowForm::setupParameters() {
    QWidget* box = groupBoxParam;
    auto* grid = new QGridLayout(box);
    grid->setColumnStretch(2, 1);
    grid->setVerticalSpacing(4);
    int row = 0;

    label_gapMode = label("label_gapMode", QStringLiteral("Gap mode"), box);
    rb_gapMode_newState = radio("rb_gapMode_newState", QStringLiteral("newState"), box);
    rb_gapMode_missing = radio("rb_gapMode_missing", QStringLiteral("missing"), box);
    buttonGroup_gaps = choiceRow(grid, row++, "buttonGroup_gaps", label_gapMode,
                                 {rb_gapMode_newState, rb_gapMode_missing}, box);

    consensus = numericRow("label_Consensus", "lineEdit_Consensus", "slider_Consensus",
                           QStringLiteral("Consensus threshold"), QStringLiteral("0.50"), 50, 0,
                           100, 4, box);
    addNumericRow(grid, row++, consensus);
    line_2 = horizontalLine("line_2", box);
    grid->addWidget(line_2, row++, 0, 1, 3);

    maxIg =
        numericRow("label_MaxIg", "lineEdit_MaxIg", "slider_MaxIg",
                   QStringLiteral("Max ingroup noise"), QStringLiteral("0.25"), 25, 0, 100, 4, box);
    maxOg = numericRow("label_MaxOg", "lineEdit_MaxOg", "slider_MaxOg",
                       QStringLiteral("Max outgroup noise"), QStringLiteral("0.25"), 25, 0, 100, 4,
                       box);
    maxOgToIg = numericRow("label_MaxOgToIg", "lineEdit_MaxOgToIg", "slider_MaxOgToIg",
                           QStringLiteral("Max Sim OgToIg noise"), QStringLiteral("0.25"), 25, 0,
                           100, 4, box);
    maxIgToOg = numericRow("label_MaxIgToOg", "lineEdit_MaxIgToOg", "slider_MaxIgToOg",
                           QStringLiteral("Max Sim IgToOg noise"), QStringLiteral("0.25"), 25, 0,
                           100, 4, box);
    for (const ParameterRow* parameter : {&maxIg, &maxOg, &maxOgToIg, &maxIgToOg})
        addNumericRow(grid, row++, *parameter);

    label_comparison = label("label_comparison", QStringLiteral("Sequence comparison"), box);
    rb_comparison_pairwise = radio("rb_comparison_pairwise", QStringLiteral("pairwise"), box);
    rb_comparison_consensus = radio("rb_comparison_consensus", QStringLiteral("consensus"), box);
    buttonGroup_comparison = choiceRow(grid, row++, "buttonGroup_comparison", label_comparison,
                                       {rb_comparison_pairwise, rb_comparison_consensus}, box);
    line = horizontalLine("line", box);
    grid->addWidget(line, row++, 0, 1, 3);

    label_exTaxa = label("label_exTaxa",
                         QStringLiteral("Exclude taxa from analysis (separate by colons):"), box);
    textEdit_exTaxa = exclusionField("textEdit_exTaxa", box);
    label_exSites = label("label_exSites",
                          QStringLiteral("Exclude sites from analysis (separate by colons):"), box);
    textEdit_exSites = exclusionField("textEdit_exSites", box);
    // The casts give the list a single element type; a braced list mixing QLabel and
    // QPlainTextEdit pointers would not compile in a range-based for. The order puts each label
    // directly above its field.
    for (QWidget* widget :
         {static_cast<QWidget*>(label_exTaxa), static_cast<QWidget*>(textEdit_exTaxa),
          static_cast<QWidget*>(label_exSites), static_cast<QWidget*>(textEdit_exSites)})
        grid->addWidget(widget, row++, 0, 1, 3);
    line_3 = horizontalLine("line_3", box);
    grid->addWidget(line_3, row++, 0, 1, 3);

    label_splits = label("label_splits", QStringLiteral("Splits"), box);
    rb_splits_occurring = radio("rb_splits_occurring", QStringLiteral("occurring"), box);
    rb_splits_search = radio("rb_splits_search", QStringLiteral("search"), box);
    rb_splits_all = radio("rb_splits_all", QStringLiteral("all"), box);
    buttonGroup_splits = choiceRow(grid, row++, "buttonGroup_splits", label_splits,
                                   {rb_splits_occurring, rb_splits_search, rb_splits_all}, box);
    nbest = numericRow("label_nbest", "lineEdit_nbest", "slider_nbest",
                       QStringLiteral("Max. number of splits"), QStringLiteral("150"), 150, 1, 500,
                       3, box);
    addNumericRow(grid, row++, nbest);

    // Starts empty and hidden, and a hidden widget takes no room in the grid. Wrapping lets a long
    // message grow downwards, as the box has a fixed width of 400.
    label_formProblems = label("label_formProblems", QString(), box);
    label_formProblems->setWordWrap(true);
    label_formProblems->setStyleSheet(QStringLiteral("color: #b00000;"));
    label_formProblems->hide();
    grid->addWidget(label_formProblems, row++, 0, 1, 3);
    // An empty row that absorbs spare height. It keeps the rows above packed together and pushes
    // the default button to the bottom of the box.
    grid->setRowStretch(row++, 1);
    pushButton_setDefault = named(new QPushButton(QStringLiteral("Set to default values"), box),
                                  "pushButton_setDefault");
    grid->addWidget(pushButton_setDefault, row++, 0, 1, 3);

    setTips(label_gapMode, help::gapModeTip(), help::gapModeWhatsThis());
    setTips(rb_gapMode_newState, help::gapNewStateTip(), help::gapNewStateWhatsThis());
    setTips(rb_gapMode_missing, help::gapMissingTip(), help::gapMissingWhatsThis());
    setTips(consensus.label, help::consensusTip(), help::consensusWhatsThis());
    setTips(maxIg.label, help::maxIngroupTip());
    setTips(maxOg.label, help::maxOutgroupTip());
    setTips(label_exTaxa, help::excludeTaxaTip(), help::excludeTaxaWhatsThis());
    // The exclusion fields get the same help as their labels, so it appears over either one. For
    // the numeric rows the help is attached to the label alone.
    setTips(textEdit_exTaxa, help::excludeTaxaTip(), help::excludeTaxaWhatsThis());
    setTips(label_exSites, help::excludeSitesTip(), help::excludeSitesWhatsThis());
    setTips(textEdit_exSites, help::excludeSitesTip(), help::excludeSitesWhatsThis());
    setTips(label_splits, help::splitsTip(), help::splitsWhatsThis());
    setTips(rb_splits_occurring, help::splitsOccurringTip());
    setTips(rb_splits_search, help::splitsSearchTip());
    setTips(rb_splits_all, help::splitsAllTip());
    setTips(nbest.label, help::nbestTip());
}

void LoxaWindowForm::setupOutputTab() {
    auto* layout = new QVBoxLayout(tab1);
    outputBrowser = named(new QTextBrowser(tab1), "outputBrowser");
    outputBrowser->setLineWrapMode(QTextEdit::NoWrap);
    outputBrowser->setFont(codeFont());
    layout->addWidget(outputBrowser);
    auto* buttons = new QHBoxLayout;
    // The stretch comes first, so the three buttons are pushed to the right edge.
    buttons->addStretch();
    outputClearButton = named(new QPushButton(QStringLiteral("Clear"), tab1), "outputClearButton");
    outputExitButton =
        named(new QPushButton(QStringLiteral("Exit process"), tab1), "outputExitButton");
    outputSaveButton =
        named(new QPushButton(QStringLiteral("Save output"), tab1), "outputSaveButton");
    buttons->addWidget(outputClearButton);
    buttons->addWidget(outputExitButton);
    buttons->addWidget(outputSaveButton);
    layout->addLayout(buttons);
}

void LoxaWindowForm::setupSplitsTab() {
    auto* layout = new QVBoxLayout(tab2);
    splitOutputBrowser = named(new QPlainTextEdit(tab2), "splitOutputBrowser");
    // Required here because a QPlainTextEdit is editable by default, unlike the QTextBrowser used
    // on the other tabs.
    splitOutputBrowser->setReadOnly(true);
    splitOutputBrowser->setLineWrapMode(QPlainTextEdit::NoWrap);
    splitOutputBrowser->setFont(codeFont());
    label_loxaDatPath = label("label_loxaDatPath", QString(), tab2);
    // Lets the user select the label's text with the mouse and copy it.
    label_loxaDatPath->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(splitOutputBrowser);
    layout->addWidget(label_loxaDatPath);
}

void LoxaWindowForm::setupSpectraTab() {
    auto* layout = new QHBoxLayout(tab3);
    auto* controls = named(new QFrame(tab3), "frame_plotControls");
    controls->setFixedWidth(208);
    auto* column = new QVBoxLayout(controls);
    // Without margins the compatibility box, fixed at 200, fits into the 208 of the frame; margins
    // of more than 4 a side would not leave enough room.
    column->setContentsMargins(0, 0, 0, 0);

    groupBox_splitamount =
        named(new QGroupBox(QStringLiteral("Splits"), controls), "groupBox_splitamount");
    auto* amount = new QHBoxLayout(groupBox_splitamount);
    label_3 = label("label_3", QStringLiteral("show"), groupBox_splitamount);
    // The text "50" matches the initial splitsToPlot of LoxaWindow; keep the two equal. The
    // maximum length further down counts characters, not splits.
    splitstoplotBox =
        named(new QLineEdit(QStringLiteral("50"), groupBox_splitamount), "splitstoplotBox");
    splitstoplotBox->setFixedWidth(45);
    splitstoplotBox->setAlignment(Qt::AlignCenter);
    splitstoplotBox->setMaxLength(100);
    splitstoplotBox->setToolTip(help::splitsToPlotTip());
    label_2 = label("label_2", QStringLiteral("splits"), groupBox_splitamount);
    amount->addWidget(label_3);
    amount->addWidget(splitstoplotBox);
    amount->addWidget(label_2);
    amount->addStretch();
    column->addWidget(groupBox_splitamount);

    groupBox_splitquality =
        named(new QGroupBox(QStringLiteral("Split qualities"), controls), "groupBox_splitquality");
    auto* quality = new QVBoxLayout(groupBox_splitquality);
    // This button and totalsupportRB have no button group. They exclude each other because both
    // are children of groupBox_splitquality, so moving one to another parent would let both be
    // checked.
    binarynoisyRB = radio("binarynoisyRB", QStringLiteral("binary/noisy"), groupBox_splitquality);
    binarynoisyRB->setChecked(true);
    binarynoisyRB->setToolTip(help::binaryNoisyTip());
    quality->addWidget(binarynoisyRB);
    QFont legendFont = groupBox_splitquality->font();
    legendFont.setPointSize(8);
    const std::pair<const QColor*, const char*> legend[] = {
        {&colours::binary, "  binary splits"},
        {&colours::noisyOutgroup, "  noisy outgroup"},
        {&colours::noisyInAndOutgroup, "  noisy in-/outgroup"}};
    // Each legend row pairs a square with its text. The square's fill is taken from the colour
    // constant through name(), which yields a form like #rrggbb that style sheets accept, so a
    // changed constant shows up here by itself.
    for (const auto& [colour, text] : legend) {
        auto* row = new QHBoxLayout;
        auto* swatch = new QLabel(groupBox_splitquality);
        swatch->setFixedSize(15, 15);
        swatch->setStyleSheet(
            QStringLiteral("background-color: %1; border: 1px solid black;").arg(colour->name()));
        auto* name = new QLabel(QLatin1String(text), groupBox_splitquality);
        name->setFont(legendFont);
        row->addSpacing(20);
        row->addWidget(swatch);
        row->addWidget(name);
        row->addStretch();
        quality->addLayout(row);
    }
    totalsupportRB =
        radio("totalsupportRB", QStringLiteral("total support"), groupBox_splitquality);
    totalsupportRB->setToolTip(help::totalSupportTip());
    quality->addWidget(totalsupportRB);
    column->addWidget(groupBox_splitquality);

    groupBox_compatibility = named(new QGroupBox(QStringLiteral("Compatibility mode"), controls),
                                   "groupBox_compatibility");
    groupBox_compatibility->setFixedWidth(200);
    auto* compatibility = new QVBoxLayout(groupBox_compatibility);
    compartibilityCB =
        named(new QCheckBox(QStringLiteral("Show compatibility"), groupBox_compatibility),
              "compartibilityCB");
    compartibilityCB->setToolTip(help::compatibilityTip());
    compBestSplitRB =
        radio("compBestSplitRB", QStringLiteral("best split"), groupBox_compatibility);
    // The check box above starts unchecked, so both choices start disabled. A disabled button
    // keeps its checked state, so "best split" is already chosen once they are enabled.
    compBestSplitRB->setChecked(true);
    compTreeRB = radio("compTreeRB", QStringLiteral("tree"), groupBox_compatibility);
    compBestSplitRB->setEnabled(false);
    compTreeRB->setEnabled(false);
    compatibility->addWidget(compartibilityCB);
    compatibility->addWidget(compBestSplitRB);
    compatibility->addWidget(compTreeRB);
    column->addWidget(groupBox_compatibility);

    groupBox_scale = named(new QGroupBox(QStringLiteral("Scale plot"), controls), "groupBox_scale");
    auto* scale = new QGridLayout(groupBox_scale);
    scaleLabel = label("scaleLabel", QStringLiteral("scale"), groupBox_scale);
    scalevalueLabel = label("scalevalueLabel", QStringLiteral("1.0"), groupBox_scale);
    scaleSlider = named(new QSlider(Qt::Horizontal, groupBox_scale), "scaleSlider");
    // Position 0 stands for the label text "1.0" and for the initial scale of LoxaWindow. The
    // range is not symmetric: 50 steps down and 99 up.
    scaleSlider->setRange(-50, 99);
    scaleSlider->setValue(0);
    scaleSlider->setTracking(true);
    scaleSlider->setTickPosition(QSlider::NoTicks);
    scale->addWidget(scaleLabel, 0, 0);
    scale->addWidget(scalevalueLabel, 0, 1, Qt::AlignRight);
    scale->addWidget(scaleSlider, 1, 0, 1, 2);
    column->addWidget(groupBox_scale);

    saveButton = named(new QPushButton(QStringLiteral("Save plot as ..."), controls), "saveButton");
    column->addWidget(saveButton);
    column->addStretch();
    layout->addWidget(controls);

    auto* splitter = named(new QSplitter(Qt::Vertical, tab3), "splitter_plot");
    scrollArea_Plot = named(new QScrollArea(splitter), "scrollArea_Plot");
    scrollArea_Plot->setMinimumSize(600, 350);
    scrollArea_Plot->setAlignment(Qt::AlignCenter);
    scrollArea_Plot->setBackgroundRole(QPalette::Base);
    QPalette white = scrollArea_Plot->palette();
    white.setColor(QPalette::Base, Qt::white);
    white.setColor(QPalette::Window, Qt::white);
    scrollArea_Plot->setPalette(white);
    plotWidget = new PlotWidget;
    scrollArea_Plot->setWidget(plotWidget);
    // Hidden explicitly, so showing the window does not show the plot widget with it. The scroll
    // area owns the widget since setWidget.
    plotWidget->hide();
    groupBrowser = named(new QTextBrowser(splitter), "groupBrowser");
    groupBrowser->setLineWrapMode(QTextEdit::NoWrap);
    groupBrowser->setMinimumSize(600, 100);
    groupBrowser->setFont(codeFont());
    // addWidget moves a widget that is already in the splitter to the end. After both calls the
    // plot is at index 0 and the text browser at index 1, the indices the stretch factors below
    // refer to; the plot is weighted 3 to 1 when the height changes.
    splitter->addWidget(scrollArea_Plot);
    splitter->addWidget(groupBrowser);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter, 1);
}

// Creates the actions first, then places them in menus and tool bar. The load and settings actions
// appear in both places as the same object, so enabling, renaming or triggering one affects both.
// The letter after & is the keyboard mnemonic and should stay unique within a menu: L, T and E
// under "File".
void LoxaWindowForm::setupActions(QMainWindow* window) {
    const QIcon openIcon(QStringLiteral(":/icons/openloxaalignment.png"));
    actionOpen_file =
        named(new QAction(openIcon, QStringLiteral("&Load alignment file ..."), window),
              "actionOpen_file");
    actionOpen_file->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    actionOpen_table = named(new QAction(QStringLiteral("Open split support &table ..."), window),
                             "actionOpen_table");
    actionExit = named(new QAction(QStringLiteral("&Exit"), window), "actionExit");
    actionSettingsDialog = named(new QAction(QIcon(QStringLiteral(":/icons/parameters.png")),
                                             QStringLiteral("&Directory settings"), window),
                                 "actionSettingsDialog");
    actionAboutLOXA = named(new QAction(QStringLiteral("&About LOXA"), window), "actionAboutLOXA");
    actionAboutQt = named(new QAction(QStringLiteral("About &Qt"), window), "actionAboutQt");
    actionAboutQt->setToolTip(QStringLiteral("Show the Qt library's About box"));
    actionDoc = named(new QAction(QStringLiteral("&LOXA Documentation"), window), "actionDoc");

    QMenuBar* menus = named(new QMenuBar(window), "menuBar");
    QMenu* file = menus->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("menuFile"));
    file->addAction(actionOpen_file);
    file->addAction(actionOpen_table);
    file->addSeparator();
    file->addAction(actionExit);
    QMenu* settings = menus->addMenu(QStringLiteral("&Settings"));
    settings->setObjectName(QStringLiteral("menuSettings"));
    settings->addAction(actionSettingsDialog);
    QMenu* help = menus->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("menuHelp"));
    help->addAction(actionAboutLOXA);
    help->addAction(actionAboutQt);
    help->addSeparator();
    help->addAction(actionDoc);
    // The labels' What's This texts are reached through this mode.
    QAction* whatsThis = QWhatsThis::createAction(window);
    // createAction returns a finished action, so its object name is set separately.
    whatsThis->setObjectName(QStringLiteral("actionWhatsThis"));
    help->addAction(whatsThis);
    window->setMenuBar(menus);

    mainToolBar = named(new QToolBar(window), "mainToolBar");
    mainToolBar->setIconSize(QSize(32, 32));
    // Shows icons without text, so an action added to this bar should have an icon, as the two
    // here do.
    mainToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    mainToolBar->addAction(actionOpen_file);
    mainToolBar->addSeparator();
    mainToolBar->addAction(actionSettingsDialog);
    mainToolBar->addSeparator();
    window->addToolBar(Qt::TopToolBarArea, mainToolBar);

    statusBar = named(new QStatusBar(window), "statusBar");
    window->setStatusBar(statusBar);
}

} // namespace loxa::gui
