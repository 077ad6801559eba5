/*
 * Turns the number of splits and the largest supports into the unscaled plot size, and keeps the
 * scale of a picture within its limits. The supports pick the positions per pixel first, because
 * the height follows from them. The scaling functions then need only the finished width and
 * height.
 */
#include "gui/plot/spectrum_geometry.h"

#include <algorithm>
#include <cmath>

namespace loxa::gui {

namespace {

/// The smallest of 1, 2, 5, 10, 20, 50, ... at which @p support fits into kMaxBarPixels.
int positionsPerPixel(int support) {
    for (qint64 decade = 1;; decade *= 10)
        for (const qint64 step : {1 * decade, 2 * decade, 5 * decade})
            if ((support + step - 1) / step <= kMaxBarPixels) return static_cast<int>(step);
}

} // namespace

SpectrumGeometry spectrumGeometry(int requestedSplits, int lastSplit, int maxIn, int maxOut) {
    SpectrumGeometry g;
    g.numberOfSplits = std::clamp(requestedSplits, 0, std::max(0, lastSplit));
    g.svgw = 10 * g.numberOfSplits + 110;
    const int support = std::max({maxIn, maxOut, 0});
    g.positionsPerPixel = positionsPerPixel(support);
    // A support of 1001 takes 2 positions per pixel, so 501 pixels per side and a height of 1102.
    const int barPixels =
        static_cast<int>((qint64{support} + g.positionsPerPixel - 1) / g.positionsPerPixel);
    g.svgh = 2 * barPixels + 100;
    g.xmid = g.svgw / 2;
    g.ymid = g.svgh / 2;
    return g;
}

double fittedScale(double scale, int svgw, int svgh, int maxSide, qint64 maxPixels) {
    const double w = scale * svgw;
    const double h = scale * svgh;
    double factor = 1.0;
    if (w > maxSide) factor = std::min(factor, maxSide / w);
    if (h > maxSide) factor = std::min(factor, maxSide / h);
    // The square root shares the cut between both sides; it is used only when smaller than the
    // factor found above, so the side limits still hold.
    if (w * h * factor * factor > static_cast<double>(maxPixels))
        factor = std::sqrt(static_cast<double>(maxPixels) / (w * h));
    return scale * factor;
}

QSize scaledSize(double scale, int svgw, int svgh) {
    return {static_cast<int>(scale * svgw), static_cast<int>(scale * svgh)};
}

} // namespace loxa::gui
