#ifndef LOXA_GUI_PLOT_SPECTRUM_GEOMETRY_H
#define LOXA_GUI_PLOT_SPECTRUM_GEOMETRY_H

/**
 * @file
 * @brief The size of the split spectrum: 10 pixels of width per split and 110 for the axes;
 * one pixel of height per supporting position (more positions per pixel for very high
 * supports) above and below the axis, and 50 pixels beyond the tallest bars.
 */

#include <QSize>
#include <QtGlobal>

namespace loxa::gui {

/// Unscaled plot geometry.
struct SpectrumGeometry {
    /// The splits drawn, 1 to numberOfSplits.
    int numberOfSplits = 0;
    int svgw = 400;
    int svgh = 300;
    int xmid = 200;
    int ymid = 150;
    /// Supporting positions per pixel of bar height: 1, or 2, 5, 10, 20, ... for high supports.
    int positionsPerPixel = 1;
};

/// The largest bar, in pixels, above or below the axis before positions share pixels.
constexpr int kMaxBarPixels = 1000;

/**
 * @brief The geometry for @p requestedSplits splits (the splits box; cut to 0 ...
 * @p lastSplit) of a table whose largest class sums are @p maxIn and @p maxOut.
 */
SpectrumGeometry spectrumGeometry(int requestedSplits, int lastSplit, int maxIn, int maxOut);

/**
 * @brief @p scale, lowered as far as needed for a picture of (scale * svgw, scale * svgh)
 * pixels to have no side above @p maxSide and at most @p maxPixels pixels.
 */
double fittedScale(double scale, int svgw, int svgh, int maxSide, qint64 maxPixels);

/// The picture size at @p scale: each side cut toward zero.
QSize scaledSize(double scale, int svgw, int svgh);

/// Limits of a saved picture: about 130 MB of pixels at the most.
constexpr int kMaxPictureSide = 16384;
constexpr qint64 kMaxPicturePixels = qint64{1} << 25;
/// The widget on screen only paints what is visible; its size stays within Qt's limits.
constexpr int kMaxWidgetSide = 1 << 22;

} // namespace loxa::gui

#endif
