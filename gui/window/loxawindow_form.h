/*
 * Gathers pointers to the main window's widgets, grouped by the tab they stand on, so that the
 * window's slots can reach them directly. The pointers are null until setupUi has run, so nothing
 * may use them before that. A run then moves through the tabs: its messages go to outputBrowser on
 * tab1, and its table goes to tab2 and, as a picture, to tab3. The free text fields and buttons
 * hold the user's settings, and the window's code reads them back when it needs them.
 */
#ifndef LOXA_GUI_WINDOW_LOXAWINDOW_FORM_H
#define LOXA_GUI_WINDOW_LOXAWINDOW_FORM_H

/**
 * @file
 * @brief The widgets of the main window, built in code with the object names that the
 * window's on_<object>_<signal> slots are connected by.
 */

class QAction;
class QButtonGroup;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMainWindow;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSlider;
class QStatusBar;
class QTabWidget;
class QTextBrowser;
class QToolBar;
class QWidget;

namespace loxa::gui {

class PlotWidget;

/// One numeric row of the parameter form.
struct ParameterRow {
    // All three stay null in a row that has not been built, so a row must be set up before its
    // members are used.
    QLabel* label = nullptr;
    QLineEdit* edit = nullptr;
    QSlider* slider = nullptr;
};

// Has no destructor and deletes nothing: the pointers are good only as long as the window that
// owns the widgets lives.
struct LoxaWindowForm {
    /// Builds every widget as a child of @p window, which owns them.
    void setupUi(QMainWindow* window);

    QTabWidget* tabWidget = nullptr;
    // The window's code finds a page by its pointer, through indexOf or setCurrentWidget, and not
    // by a fixed number, so the order of the tabs may change without touching that code.
    QWidget* tab0 = nullptr;
    QWidget* tab1 = nullptr;
    QWidget* tab2 = nullptr;
    QWidget* tab3 = nullptr;

    // "Alignment"
    QPushButton* alignmentOpenButton = nullptr;
    QTextBrowser* alignmentFileBrowser = nullptr;
    QGroupBox* groupBoxParam = nullptr;
    QGroupBox* groupBoxScript = nullptr;
    QLabel* label_gapMode = nullptr;
    QRadioButton* rb_gapMode_newState = nullptr;
    QRadioButton* rb_gapMode_missing = nullptr;
    QButtonGroup* buttonGroup_gaps = nullptr;
    ParameterRow consensus;
    ParameterRow maxIg;
    ParameterRow maxOg;
    ParameterRow maxOgToIg;
    ParameterRow maxIgToOg;
    QLabel* label_comparison = nullptr;
    QRadioButton* rb_comparison_pairwise = nullptr;
    QRadioButton* rb_comparison_consensus = nullptr;
    QButtonGroup* buttonGroup_comparison = nullptr;
    QLabel* label_exTaxa = nullptr;
    QPlainTextEdit* textEdit_exTaxa = nullptr;
    QLabel* label_exSites = nullptr;
    QPlainTextEdit* textEdit_exSites = nullptr;
    QLabel* label_splits = nullptr;
    QRadioButton* rb_splits_occurring = nullptr;
    QRadioButton* rb_splits_search = nullptr;
    QRadioButton* rb_splits_all = nullptr;
    QButtonGroup* buttonGroup_splits = nullptr;
    ParameterRow nbest;
    QFrame* line_2 = nullptr;
    QFrame* line = nullptr;
    QFrame* line_3 = nullptr;
    /// Says why the script cannot run as the form stands; hidden when nothing is wrong.
    QLabel* label_formProblems = nullptr;
    QPushButton* pushButton_setDefault = nullptr;
    QTextBrowser* loxa_ScriptBrowser = nullptr;
    QPushButton* runLoxaButton = nullptr;

    // "Process output"
    QTextBrowser* outputBrowser = nullptr;
    QPushButton* outputClearButton = nullptr;
    QPushButton* outputExitButton = nullptr;
    QPushButton* outputSaveButton = nullptr;

    // "Splits"
    QPlainTextEdit* splitOutputBrowser = nullptr;
    // Path of the table that splitOutputBrowser shows or, after a run without one, of the table
    // that was expected.
    QLabel* label_loxaDatPath = nullptr;

    // "Split spectra"
    QGroupBox* groupBox_splitamount = nullptr;
    QLabel* label_3 = nullptr;
    // Free text, not a checked number: splitsToShow reads it and writes back the count that is
    // really drawn.
    QLineEdit* splitstoplotBox = nullptr;
    QLabel* label_2 = nullptr;
    QGroupBox* groupBox_splitquality = nullptr;
    QRadioButton* binarynoisyRB = nullptr;
    QRadioButton* totalsupportRB = nullptr;
    QGroupBox* groupBox_compatibility = nullptr;
    // The two radio buttons below are enabled only while this box is ticked.
    QCheckBox* compartibilityCB = nullptr;
    QRadioButton* compBestSplitRB = nullptr;
    QRadioButton* compTreeRB = nullptr;
    QGroupBox* groupBox_scale = nullptr;
    QLabel* scaleLabel = nullptr;
    QLabel* scalevalueLabel = nullptr;
    // Positions are hundredths of a power of ten: position 100 stands for a scale of 10.
    QSlider* scaleSlider = nullptr;
    QPushButton* saveButton = nullptr;
    QScrollArea* scrollArea_Plot = nullptr;
    PlotWidget* plotWidget = nullptr;
    QTextBrowser* groupBrowser = nullptr;

    // Menus and tool bar
    QAction* actionOpen_file = nullptr;
    QAction* actionOpen_table = nullptr;
    QAction* actionExit = nullptr;
    QAction* actionSettingsDialog = nullptr;
    QAction* actionAboutLOXA = nullptr;
    QAction* actionAboutQt = nullptr;
    QAction* actionDoc = nullptr;
    QToolBar* mainToolBar = nullptr;
    QStatusBar* statusBar = nullptr;

private:
    void setupAlignmentTab();
    void setupParameters();
    void setupOutputTab();
    void setupSplitsTab();
    void setupSpectraTab();
    void setupActions(QMainWindow* window);
};

} // namespace loxa::gui

#endif
