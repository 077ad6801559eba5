#ifndef LOXA_GUI_PLOT_PLOTWIDGET_H
#define LOXA_GUI_PLOT_PLOTWIDGET_H

/**
 * @file
 * @brief The widget that shows the split spectrum on the tab "Split spectra".
 */

#include <QWidget>

#include <memory>

#include "gui/plot/spectrum_painter.h"

namespace loxa::gui {

class PlotWidget : public QWidget {
    Q_OBJECT

public:
    explicit PlotWidget(QWidget* parent = nullptr);

    const SpectrumView& view() const { return view_; }

    /// The size the widget takes at its scale: scale × the plot's size, within Qt's limits.
    QSize plotSize() const;

public slots:
    /// Stores the table and the plot's geometry; the splits drawn are 1 to numberofsplits.
    void drawPlot(int numberofsplits, const SpectrumGeometry& geometry,
                  std::shared_ptr<const SplitTable> table,
                  std::shared_ptr<const CompatibilityLists> compatibility);
    void setNumberofsplits(int numberofsplits);
    void setBinaryNoisyMode(bool binarynoisy);
    void setTotalSupportMode(bool totalsupport);
    void setCompatibilityMode(bool compatibility);
    void setCompatibilityBestSplit(bool compatibilitybestsplit);
    void setCompatibilityTree(bool compatibilitytree);
    void setCompatibilityLists(std::shared_ptr<const CompatibilityLists> compatibility);
    void setSize(const SpectrumGeometry& geometry);
    /// Draws at @p scale, with both fonts at 6 pixels, and takes the size for it.
    void scalePlot(double scale);

public:
    int getNumberofsplits() const { return view_.geometry.numberOfSplits; }
    bool getBinaryNoisyMode() const { return view_.bars == BarMode::BinaryNoisy; }
    bool getTotalSupportMode() const { return view_.bars == BarMode::TotalSupport; }
    bool getCompatibilityMode() const { return view_.compatibilityMode; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    /// The scale the widget paints at: view().scale, lowered for a plot too large to show.
    double shownScale() const;
    void resizeToPlot();

    SpectrumView view_;
};

} // namespace loxa::gui

#endif
