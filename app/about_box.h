#pragma once

#include <QImage>
#include <QString>

namespace tavrin {

// The picture that the about box shows for the icon file: the largest picture that Qt's image
// readers find in it (an Apple icon file holds several), squeezed to a square whose side is the
// smaller of 80 and the picture's smaller side, with the Lanczos resampler unless it is already
// that square. A null picture when the file is missing or no reader can read it; Apple icon files
// need the reader of the qt6-image-formats-plugins package.
QImage about_icon(const QString& icon_file);

}  // namespace tavrin
