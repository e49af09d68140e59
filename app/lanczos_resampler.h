#pragma once

#include <QImage>
#include <QSize>

namespace tavrin {

// Resamples a picture to the target size with a separable Lanczos-3 filter, the way ImageMagick's
// "-filter Lanczos -resize" does: when shrinking, the kernel is stretched by the shrink factor so
// that every source pixel contributes, and the weights near the picture's edges are renormalised.
// Each axis is scaled on its own, so a picture whose proportions differ from the target's is
// squeezed, not cropped. Colours are filtered premultiplied by alpha, which keeps transparent
// pixels from bleeding their (invisible) colour into their neighbours.
//
// The result has the format ARGB32_Premultiplied; a picture already at the target size comes back
// unchanged apart from that conversion. A null picture or an empty target gives a null picture.
QImage resample_lanczos(const QImage& source, QSize target);

}  // namespace tavrin
