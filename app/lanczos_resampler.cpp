#include "app/lanczos_resampler.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace tavrin {
namespace {

constexpr double kLobes = 3.0;

// Premultiplied red, green, blue and alpha, each from 0 to 1.
using Pixel = std::array<float, 4>;

struct Plane {
  int width = 0;
  int height = 0;
  std::vector<Pixel> pixels;

  Plane(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h) {}
  Pixel& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
  const Pixel& at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

double sinc(double x) {
  if (x == 0.0) {
    return 1.0;
  }
  const double angle = std::numbers::pi * x;
  return std::sin(angle) / angle;
}

double lanczos(double x) {
  return std::abs(x) < kLobes ? sinc(x) * sinc(x / kLobes) : 0.0;
}

// The source samples that make up one output sample along an axis, with their weights.
struct Taps {
  int first = 0;
  std::vector<float> weights;
};

// When shrinking, the kernel is stretched by the shrink factor, so that its support of three
// lobes spans as many output pixels as it would source pixels at scale one. Near the edges part of
// the kernel falls outside the picture; the remaining weights are scaled back to a sum of one.
std::vector<Taps> compute_taps(int source_length, int target_length) {
  const double factor = static_cast<double>(target_length) / source_length;
  const double stretch = std::max(1.0 / factor, 1.0);
  const double support = kLobes * stretch;
  std::vector<Taps> all_taps(target_length);
  for (int i = 0; i < target_length; ++i) {
    const double centre = (i + 0.5) / factor;
    const int first = std::max(static_cast<int>(std::floor(centre - support + 0.5)), 0);
    const int end = std::min(static_cast<int>(std::floor(centre + support + 0.5)), source_length);
    std::vector<double> weights;
    double total = 0.0;
    for (int s = first; s < end; ++s) {
      weights.push_back(lanczos((s + 0.5 - centre) / stretch));
      total += weights.back();
    }
    Taps& taps = all_taps[i];
    taps.first = first;
    for (double weight : weights) {
      taps.weights.push_back(static_cast<float>(total != 0.0 ? weight / total : weight));
    }
  }
  return all_taps;
}

// The negative lobes can overshoot. As in ImageMagick, each colour is taken relative to the
// unclamped alpha and kept within 0 to 1, then premultiplied by the alpha kept within 0 to 1; an
// overshooting alpha thus dims no colour and brightens none.
Pixel clamped(const Pixel& sum) {
  const float alpha = std::clamp(sum[3], 0.0f, 1.0f);
  Pixel pixel{0.0f, 0.0f, 0.0f, alpha};
  if (alpha > 0.0f) {
    for (int c = 0; c < 3; ++c) {
      pixel[c] = std::clamp(sum[c] / sum[3], 0.0f, 1.0f) * alpha;
    }
  }
  return pixel;
}

Plane resample_axis(const Plane& in, int new_length, Qt::Orientation axis) {
  const bool horizontal = axis == Qt::Horizontal;
  Plane out(horizontal ? new_length : in.width, horizontal ? in.height : new_length);
  const std::vector<Taps> all_taps = compute_taps(horizontal ? in.width : in.height, new_length);
  const int lines = horizontal ? in.height : in.width;
  for (int line = 0; line < lines; ++line) {
    for (int i = 0; i < new_length; ++i) {
      const Taps& taps = all_taps[i];
      Pixel sum{};
      for (size_t k = 0; k < taps.weights.size(); ++k) {
        const int s = taps.first + static_cast<int>(k);
        const Pixel& sample = horizontal ? in.at(s, line) : in.at(line, s);
        for (int c = 0; c < 4; ++c) {
          sum[c] += taps.weights[k] * sample[c];
        }
      }
      (horizontal ? out.at(i, line) : out.at(line, i)) = clamped(sum);
    }
  }
  return out;
}

// Premultiplies in floating point from the straight 8-bit values, which keeps the colour of
// faint pixels more precisely than 8-bit premultiplied input would.
Plane to_plane(const QImage& source) {
  const QImage straight = source.convertToFormat(QImage::Format_ARGB32);
  Plane plane(straight.width(), straight.height());
  for (int y = 0; y < plane.height; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(straight.constScanLine(y));
    for (int x = 0; x < plane.width; ++x) {
      const float alpha = qAlpha(row[x]) / 255.0f;
      plane.at(x, y) = {qRed(row[x]) / 255.0f * alpha, qGreen(row[x]) / 255.0f * alpha,
                        qBlue(row[x]) / 255.0f * alpha, alpha};
    }
  }
  return plane;
}

QImage to_image(const Plane& plane) {
  QImage image(plane.width, plane.height, QImage::Format_ARGB32_Premultiplied);
  const auto channel = [](float value) { return static_cast<int>(std::lround(value * 255.0f)); };
  for (int y = 0; y < plane.height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < plane.width; ++x) {
      const Pixel& p = plane.at(x, y);
      row[x] = qRgba(channel(p[0]), channel(p[1]), channel(p[2]), channel(p[3]));
    }
  }
  return image;
}

}  // namespace

QImage resample_lanczos(const QImage& source, QSize target) {
  if (source.isNull() || target.isEmpty()) {
    return {};
  }
  if (source.size() == target) {
    return source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  }
  const Plane columns_done = resample_axis(to_plane(source), target.height(), Qt::Vertical);
  return to_image(resample_axis(columns_done, target.width(), Qt::Horizontal));
}

}  // namespace tavrin
