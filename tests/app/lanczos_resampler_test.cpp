/*
 * Compares resample_lanczos with reference pictures made by ImageMagick and checks its edge cases.
 * Pictures are loaded by fixture, resampled, and measured against the reference by
 * largest_channel_difference, which reduces a whole picture to its worst channel. Resampling is
 * allowed the small tolerance, while a picture already at the target size must come back exactly.
 */
#include "app/lanczos_resampler.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <cstdlib>

namespace tavrin {
namespace {

// ImageMagick filters in 16 bits with its own approximation of sinc; rounding to 8 bits then
// leaves at most a unit of difference. Qt's smooth scaling misses these references by up to 19.
constexpr int kTolerance = 1;

// A missing file is reported with its name and a null image is still returned, because gtest's
// ASSERT macros can't be used in a function that returns a value.
QImage fixture(const char* name) {
  QImage image(QString(TAVRIN_APP_FIXTURES_DIR) + "/" + name);
  EXPECT_FALSE(image.isNull()) << name;
  return image;
}

// The largest difference in any premultiplied channel of any pixel.
int largest_channel_difference(const QImage& actual, const QImage& expected) {
  // With both in premultiplied form, a colour hidden under zero alpha becomes zero and can't count
  // as a difference. The loops use the size of the first picture, so the caller must make sure
  // that the sizes agree.
  const QImage a = actual.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const QImage b = expected.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  int largest = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y);
      const QRgb q = b.pixel(x, y);
      for (int difference :
           {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q), qAlpha(p) - qAlpha(q)}) {
        // Takes the size of the difference without its sign: red 200 against 201 gives -1 and
        // counts as 1, which is still within the tolerance.
        largest = std::max(largest, std::abs(difference));
      }
    }
  }
  return largest;
}

TEST(LanczosResampler, MatchesImageMagickLanczosResize) {
  struct Case {
    const char* source;
    QSize target;
    const char* reference;
  };
  const Case cases[] = {
      {"lanczos_source.png", {80, 80}, "lanczos_source_80x80.png"},
      {"lanczos_source.png", {60, 60}, "lanczos_source_60x60.png"},
      {"lanczos_wide_source.png", {60, 60}, "lanczos_wide_source_60x60.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reference);
    const QImage result = resample_lanczos(fixture(c.source), c.target);
    const QImage reference = fixture(c.reference);
    // Must come before the comparison, which reads the reference at the result's coordinates.
    ASSERT_EQ(result.size(), reference.size());
    EXPECT_LE(largest_channel_difference(result, reference), kTolerance);
  }
}

TEST(LanczosResampler, LeavesAPictureAtTheTargetSizeUnchanged) {
  const QImage source = fixture("lanczos_source.png");
  const QImage result = resample_lanczos(source, source.size());
  EXPECT_EQ(result.format(), QImage::Format_ARGB32_Premultiplied);
  // No tolerance here: filtering at scale 1 would have to reproduce each value, and only the
  // format may change.
  EXPECT_EQ(result, source.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

TEST(LanczosResampler, GivesANullPictureForNothingToResample) {
  // There are two ways to have nothing to do: no source, or a target with an empty side. Both give
  // a null image.
  EXPECT_TRUE(resample_lanczos(QImage(), {80, 80}).isNull());
  EXPECT_TRUE(resample_lanczos(fixture("lanczos_source.png"), {0, 80}).isNull());
}

}  // namespace
}  // namespace tavrin
