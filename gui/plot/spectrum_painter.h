#ifndef LOXA_GUI_PLOT_SPECTRUM_PAINTER_H
#define LOXA_GUI_PLOT_SPECTRUM_PAINTER_H

/**
 * @file
 * @brief Drawing the split spectrum on any painter: one column per split in the table's
 * order, the ingroup's support growing upward from the axis and the outgroup's downward,
 * stacked by quality or as the two totals; in compatibility mode the splits that do not fit
 * the best split or the greedy tree are painted grey over their bars.
 */

#include <QColor>
#include <QFont>
#include <QRectF>

#include <memory>

#include "gui/plot/spectrum_geometry.h"
#include "gui/results/compatibility.h"
#include "gui/results/split_table.h"

class QPainter;

namespace loxa::gui {

enum class BarMode { BinaryNoisy, TotalSupport };
/// Which splits compatibility mode greys out: none before a choice is made.
enum class CompatibilityReference { None, BestSplit, Tree };

namespace colours {
inline const QColor binary(220, 60, 31);
inline const QColor noisyOutgroup(255, 128, 0);
/// Noisy in- and outgroup support, and the total support bars.
inline const QColor noisyInAndOutgroup(255, 255, 166);
inline const QColor incompatible(128, 128, 128);
} // namespace colours

/// Everything a drawing of the spectrum depends on.
struct SpectrumView {
    std::shared_ptr<const SplitTable> table;
    std::shared_ptr<const CompatibilityLists> compatibility;
    SpectrumGeometry geometry;
    BarMode bars = BarMode::BinaryNoisy;
    bool compatibilityMode = false;
    CompatibilityReference reference = CompatibilityReference::None;
    double scale = 1.0;
    int axisFontPixels = 10;
    int numberFontPixels = 8;
};

/**
 * @brief Draws @p view with @p painter, whose scale becomes view.scale. Only the columns
 * that meet @p exposed (device coordinates) are drawn, all of them when it is empty.
 */
void paintSpectrum(QPainter& painter, const SpectrumView& view, const QRectF& exposed = {});

/// The font of the plot's labels: Arial's metrics, from a free font where Arial is missing.
QFont plotFont(int pixels);

} // namespace loxa::gui

#endif
