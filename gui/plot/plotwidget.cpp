/*
 * Shows the split spectrum on screen from one SpectrumView, which the slots change and paintEvent
 * reads. drawPlot only stores its data; the other slots also ask for a repaint, and setSize and
 * scalePlot resize the widget as well. view_.scale keeps the scale that was asked for, and
 * shownScale derives the one in use from it, so that the widget's size and its painting agree.
 */
#include "gui/plot/plotwidget.h"

#include <QPaintEvent>
#include <QPainter>

#include <limits>

namespace loxa::gui {

PlotWidget::PlotWidget(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("plotWidget"));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);
    setMinimumSize(550, 250);
}

double PlotWidget::shownScale() const {
    // The pixel-count limit is the largest qint64, which leaves kMaxWidgetSide as the limit that
    // matters.
    return fittedScale(view_.scale, view_.geometry.svgw, view_.geometry.svgh, kMaxWidgetSide,
                       std::numeric_limits<qint64>::max());
}

QSize PlotWidget::plotSize() const {
    return scaledSize(shownScale(), view_.geometry.svgw, view_.geometry.svgh);
}

void PlotWidget::resizeToPlot() {
    setFixedSize(plotSize());
    // Setting an unchanged size causes no repaint, so new content of the same size needs this
    // call.
    update();
}

void PlotWidget::drawPlot(int numberofsplits, const SpectrumGeometry& geometry,
                          std::shared_ptr<const SplitTable> table,
                          std::shared_ptr<const CompatibilityLists> compatibility) {
    view_.geometry = geometry;
    // Must follow the line above, which overwrites the count with the geometry's own.
    view_.geometry.numberOfSplits = numberofsplits;
    view_.table = std::move(table);
    view_.compatibility = std::move(compatibility);
}

void PlotWidget::setNumberofsplits(int numberofsplits) {
    view_.geometry.numberOfSplits = numberofsplits;
    update();
}

void PlotWidget::setBinaryNoisyMode(bool binarynoisy) {
    view_.bars = binarynoisy ? BarMode::BinaryNoisy : BarMode::TotalSupport;
    update();
}

void PlotWidget::setTotalSupportMode(bool totalsupport) {
    // The two modes exclude each other: false here turns binary-noisy on.
    setBinaryNoisyMode(!totalsupport);
}

void PlotWidget::setCompatibilityMode(bool compatibility) {
    view_.compatibilityMode = compatibility;
    update();
}

void PlotWidget::setCompatibilityBestSplit(bool compatibilitybestsplit) {
    view_.reference =
        compatibilitybestsplit ? CompatibilityReference::BestSplit : CompatibilityReference::Tree;
    update();
}

void PlotWidget::setCompatibilityTree(bool compatibilitytree) {
    setCompatibilityBestSplit(!compatibilitytree);
}

void PlotWidget::setCompatibilityLists(std::shared_ptr<const CompatibilityLists> compatibility) {
    view_.compatibility = std::move(compatibility);
    update();
}

void PlotWidget::setSize(const SpectrumGeometry& geometry) {
    // This replaces numberOfSplits too, so a count set earlier is lost unless geometry carries it.
    view_.geometry = geometry;
    resizeToPlot();
}

void PlotWidget::scalePlot(double scale) {
    view_.scale = scale;
    view_.axisFontPixels = 6;
    view_.numberFontPixels = 6;
    resizeToPlot();
}

void PlotWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    SpectrumView shown = view_;
    shown.scale = shownScale();
    paintSpectrum(painter, shown, event->rect());
}

} // namespace loxa::gui
