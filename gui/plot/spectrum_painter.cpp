/*
 * Paints the bars, the grey overlay and the axes in unscaled plot coordinates and leaves the
 * magnification to the painter's transform. paintSpectrum sets pen and scale, works out the
 * visible columns once and hands them to a Drawing, whose passes walk those columns and look up
 * each row by its split number. The order matters: grey bars must cover the coloured ones, and the
 * axis goes on top of both. Bar heights are support counts divided by the positions per pixel.
 */
#include "gui/plot/spectrum_painter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace loxa::gui {

namespace {

// The layout in unscaled pixels: the y axis at x 50, split i's column at 58 + 10 (i - 1),
// 6 pixels wide.
constexpr int kFirstColumn = 58;
constexpr int kColumnStep = 10;
constexpr int kBarWidth = 6;

/// The columns 1 ... n that meet the unscaled x range [left, right].
struct Columns {
    int first = 1;
    int last = 0;
};

// Maps the exposed strip back to plot units and then to column numbers. The left edge is moved one
// column further left, so that a column reaching past its width is still painted. At scale 1 an
// exposed range of 100 to 200 gives columns 4 to 15. A strip left of the first column leaves last
// below first, and the loops draw nothing.
Columns visibleColumns(const SpectrumView& view, const QRectF& exposed) {
    Columns c{1, view.geometry.numberOfSplits};
    if (exposed.isEmpty()) return c;
    const double left = exposed.left() / view.scale - kFirstColumn - kColumnStep;
    const double right = exposed.right() / view.scale - kFirstColumn;
    c.first = std::max(1, static_cast<int>(std::floor(left / kColumnStep)) + 1);
    c.last = std::min(c.last, static_cast<int>(std::floor(right / kColumnStep)) + 1);
    return c;
}

double columnX(int split) {
    return kFirstColumn + (split - 1) * kColumnStep;
}

/// A bar segment, outlined in black and filled with the painter's brush.
void segment(QPainter& p, double x, double top, double height) {
    p.drawRect(QRectF(x, top, kBarWidth, height));
}

class Drawing {
public:
    Drawing(QPainter& p, const SpectrumView& view, Columns columns)
        : p_(p), view_(view), columns_(columns), y_(view.geometry.ymid),
          perPixel_(view.geometry.positionsPerPixel) {}

    void drawBinaryNoisyPlot() const {
        // One pass per quality, so that a picture file switches colours three times rather
        // than at every segment; within a split the segments are drawn in the same order.
        const Quality qualities[] = {Quality::Binary, Quality::NoisyOutgroup,
                                     Quality::NoisyInAndOutgroup};
        const QColor* fills[] = {&colours::binary, &colours::noisyOutgroup,
                                 &colours::noisyInAndOutgroup};
        for (int q = 0; q < 3; ++q) {
            p_.setBrush(*fills[q]);
            forEachSplit([&](double x, const SplitRow& row) {
                // With 30 binary and 20 noisy outgroup positions at one per pixel, the second pass
                // starts 30 pixels from the axis and its ingroup segment spans 30 to 50 above it.
                double below = 0; // the segments of this side nearer to the axis
                double above = 0;
                for (int k = 0; k < q; ++k) {
                    below += height(row.in[qualities[k]]);
                    above += height(row.out[qualities[k]]);
                }
                const double in = height(row.in[qualities[q]]);
                const double out = height(row.out[qualities[q]]);
                if (in != 0) segment(p_, x, y_ - below - in, in);
                if (out != 0) segment(p_, x, y_ + above, out);
            });
        }
    }

    void drawTotalSupportPlot() const {
        p_.setBrush(colours::noisyInAndOutgroup);
        forEachSplit([&](double x, const SplitRow& row) { totalBars(x, row); });
    }

    void drawCompatiblePlot() const {
        const CompatibilityLists* lists = view_.compatibility.get();
        if (!lists || view_.reference == CompatibilityReference::None) return;
        const auto& flags = view_.reference == CompatibilityReference::BestSplit
                                ? lists->rowIncompatibleWithBest
                                : lists->rowOutsideTree;
        const SplitRow* first = view_.table->rows().data();
        p_.setBrush(colours::incompatible);
        forEachSplit([&](double x, const SplitRow& row) {
            // The flags follow the order of rows(), not the split numbers, so the row's place in
            // the vector is the index. This relies on row() returning pointers into that same
            // vector.
            const std::size_t index = static_cast<std::size_t>(&row - first);
            if (index < flags.size() && flags[index]) totalBars(x, row);
        });
    }

    void drawAxis() const {
        const SpectrumGeometry& g = view_.geometry;
        const int ymid = g.ymid;
        p_.drawLine(QPointF(50, ymid), QPointF(g.svgw - 50, ymid));
        p_.drawLine(QPointF(50, g.svgh - 25), QPointF(50, 25));
        p_.setFont(plotFont(view_.axisFontPixels));
        const QFontMetricsF metrics(p_.font());
        p_.drawText(QPointF(27, ymid + 2), QStringLiteral("0"));
        for (int d = 25; d < ymid - 25; d += 25) {
            // At 5000000 positions per pixel the label at 450 is 2250000000, too large for an int.
            const QString up = QString::number(qint64{d} * perPixel_);
            const QString down = QLatin1Char('-') + up;
            // Long labels end before the axis instead of crossing it.
            p_.drawText(QPointF(std::min(25.0, 48 - metrics.horizontalAdvance(up)), ymid - d + 2),
                        up);
            p_.drawText(QPointF(std::min(23.0, 48 - metrics.horizontalAdvance(down)), ymid + d + 2),
                        down);
            p_.drawLine(QPointF(50, ymid - d), QPointF(52, ymid - d));
            p_.drawLine(QPointF(50, ymid + d), QPointF(52, ymid + d));
        }
        // Columns narrower than a pixel leave no room for a tick or a number of their own.
        if (kColumnStep * view_.scale < 1) return;
        p_.setFont(plotFont(view_.numberFontPixels));
        for (int i = columns_.first; i <= columns_.last; ++i) {
            // The tick stands in the middle of the bar, 3 pixels in: for column 1 at x 61.
            const double x = kBarWidth / 2 + columnX(i);
            p_.drawLine(QPointF(x, 2 * ymid - 34), QPointF(x, 2 * ymid - 38));
        }
        for (int i = columns_.first; i <= columns_.last; ++i) {
            // Rotated by 270 degrees the text runs upward, so right alignment puts its end near
            // the tick and longer numbers grow toward the bottom edge. Restoring after each number
            // keeps the translations from adding up.
            p_.save();
            p_.translate(columnX(i), 2 * ymid - 20);
            p_.rotate(270);
            p_.drawText(QRectF(0, 0, 10, 8), Qt::AlignRight | Qt::TextDontClip, QString::number(i));
            p_.restore();
        }
    }

private:
    double height(int count) const { return static_cast<double>(count) / perPixel_; }

    void totalBars(double x, const SplitRow& row) const {
        const double a = height(row.in[Quality::Total]);
        const double b = height(row.out[Quality::Total]);
        segment(p_, x, y_ - a, a);
        segment(p_, x, y_, b);
    }

    // Columns belong to split numbers, so a number without a row leaves its column empty and does
    // not shift the later ones.
    template <typename Each> void forEachSplit(Each each) const {
        if (!view_.table) return;
        for (int i = columns_.first; i <= columns_.last; ++i)
            if (const SplitRow* row = view_.table->row(i)) each(columnX(i), *row);
    }

    QPainter& p_;
    const SpectrumView& view_;
    Columns columns_;
    double y_;
    int perPixel_;
};

} // namespace

QFont plotFont(int pixels) {
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    // A size in pixels, unlike one in points, does not depend on the device's resolution, so the
    // labels scale together with the bars.
    font.setPixelSize(pixels);
    return font;
}

void paintSpectrum(QPainter& painter, const SpectrumView& view, const QRectF& exposed) {
    painter.setPen(QPen(Qt::black, 1));
    // This multiplies the transform the painter already has and is not undone here; pen, font and
    // brush stay changed as well.
    painter.scale(view.scale, view.scale);
    painter.setFont(plotFont(view.axisFontPixels));
    const Drawing drawing(painter, view, visibleColumns(view, exposed));
    if (view.bars == BarMode::BinaryNoisy)
        drawing.drawBinaryNoisyPlot();
    else
        drawing.drawTotalSupportPlot();
    if (view.compatibilityMode) drawing.drawCompatiblePlot();
    drawing.drawAxis();
}

} // namespace loxa::gui
