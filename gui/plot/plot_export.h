#ifndef LOXA_GUI_PLOT_PLOT_EXPORT_H
#define LOXA_GUI_PLOT_PLOT_EXPORT_H

/**
 * @file
 * @brief Writing the spectrum to a BMP, PNG or SVG file.
 */

#include <QString>

#include <optional>

#include "gui/plot/spectrum_painter.h"

namespace loxa::gui {

enum class PictureFormat { Bmp, Png, Svg };

/// The filters of the save dialog, and the one selected at first.
QString pictureFilters();
QString svgFilter();

/// The format a dialog filter stands for: SVG, BMP or PNG after the extension it names.
PictureFormat formatOfFilter(const QString& filter);

/// The format of a file name's extension, in any case; none for another extension.
std::optional<PictureFormat> formatOfFileName(const QString& path);

/**
 * @brief The file to write for the name @p typed in the save dialog: an extension the user
 * typed is removed (every ".png"; else every ".bmp"; else every ".svg") and the one of
 * @p format appended, so that plot.png saved as SVG becomes plot.svg.
 */
QString pictureFileName(QString typed, PictureFormat format);

/**
 * @brief Draws @p view into the file @p path at view.scale, lowered where the picture would
 * exceed kMaxPictureSide or kMaxPicturePixels. False, with the reason in @p error, when the
 * file cannot be written.
 */
bool savePicture(const SpectrumView& view, const QString& path, PictureFormat format,
                 QString* error);

/// The picture size savePicture writes for @p view.
QSize pictureSize(const SpectrumView& view);

} // namespace loxa::gui

#endif
