/*
 * Writes a SpectrumView to an SVG, PNG or BMP file, and maps dialog filters and file names to
 * those formats. savePicture lowers the scale to the picture limits, then passes a copy of the
 * view with that scale, and the pixel size that matches it, to saveSvg or saveImage. Both paint
 * through paintSpectrum and report a failure by filling error and returning false.
 */
#include "gui/plot/plot_export.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QSvgGenerator>

namespace loxa::gui {

namespace {

double pictureScale(const SpectrumView& view) {
    return fittedScale(view.scale, view.geometry.svgw, view.geometry.svgh, kMaxPictureSide,
                       kMaxPicturePixels);
}

bool saveSvg(const SpectrumView& view, const QSize& size, const QString& path, QString* error) {
    // Declared before svg and painter so that it outlives both, since they write through it.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *error = file.errorString();
        return false;
    }
    QSvgGenerator svg;
    svg.setOutputDevice(&file);
    // At 96 dots an inch, the size SVG viewers show is the picture's size in pixels.
    svg.setResolution(96);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(QStringLiteral("Split spectrum"));
    svg.setDescription(QStringLiteral("Split support drawn by LOXA"));
    QPainter painter;
    if (!painter.begin(&svg)) {
        *error = QStringLiteral("the picture cannot be drawn");
        return false;
    }
    paintSpectrum(painter, view);
    // The generator writes the document out when painting ends, so this must come before the flush
    // and the error check; otherwise a full disk could go unnoticed.
    painter.end();
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        *error = file.errorString();
        return false;
    }
    return true;
}

bool saveImage(const SpectrumView& view, const QSize& size, const QString& path,
               PictureFormat format, QString* error) {
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull()) {
        *error = QStringLiteral("there is not enough memory for a picture of %1 x %2 pixels")
                     .arg(size.width())
                     .arg(size.height());
        return false;
    }
    // A new QImage holds uninitialized pixels, so the background has to be filled before anything
    // is drawn on it.
    image.fill(Qt::white);
    QPainter painter(&image);
    paintSpectrum(painter, view);
    painter.end();
    // The format is passed by name, so the content follows format even when path ends in another
    // extension.
    QImageWriter writer(path, format == PictureFormat::Bmp ? "bmp" : "png");
    if (!writer.write(image)) {
        *error = writer.errorString();
        return false;
    }
    return true;
}

} // namespace

QString pictureFilters() {
    return QStringLiteral("Bitmap file (*.bmp);;Portable Network Graphics file (*.png);;") +
           svgFilter();
}

QString svgFilter() {
    return QStringLiteral("Scalable Vector Graphics (*.svg)");
}

PictureFormat formatOfFilter(const QString& filter) {
    if (filter.contains(QLatin1String(".bmp"))) return PictureFormat::Bmp;
    if (filter.contains(QLatin1String(".png"))) return PictureFormat::Png;
    return PictureFormat::Svg;
}

std::optional<PictureFormat> formatOfFileName(const QString& path) {
    // suffix is the part after the last dot: fig.v2.PNG gives png, and a name without a dot ends
    // in nullopt.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("svg")) return PictureFormat::Svg;
    if (suffix == QLatin1String("png")) return PictureFormat::Png;
    if (suffix == QLatin1String("bmp")) return PictureFormat::Bmp;
    return std::nullopt;
}

QString pictureFileName(QString typed, PictureFormat format) {
    for (const char* extension : {".png", ".bmp", ".svg"})
        if (typed.contains(QLatin1String(extension))) {
            typed.remove(QLatin1String(extension));
            break;
        }
    switch (format) {
    case PictureFormat::Bmp:
        return typed + QStringLiteral(".bmp");
    case PictureFormat::Png:
        return typed + QStringLiteral(".png");
    case PictureFormat::Svg:
        break;
    }
    return typed + QStringLiteral(".svg");
}

QSize pictureSize(const SpectrumView& view) {
    // At least 1 x 1, since an empty size would make a null QImage, which saveImage reports as a
    // lack of memory.
    return scaledSize(pictureScale(view), view.geometry.svgw, view.geometry.svgh)
        .expandedTo(QSize(1, 1));
}

// The pointer error must not be null, because the failure paths write through it without a test.
bool savePicture(const SpectrumView& view, const QString& path, PictureFormat format,
                 QString* error) {
    SpectrumView drawn = view;
    drawn.scale = pictureScale(view);
    const QSize size = pictureSize(view);
    return format == PictureFormat::Svg ? saveSvg(drawn, size, path, error)
                                        : saveImage(drawn, size, path, format, error);
}

} // namespace loxa::gui
