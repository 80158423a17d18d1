/*
 * Checks PNG output at three levels: decoded pixels, size of the encoded data, and the bytes of
 * single chunks. The pixel test paints a surface, encodes it, stores the bytes in a temporary
 * folder and decodes them with the tests' reader, which is itself tested on a picture with a known
 * formula. The remaining tests cover sizes without pixels and the result of saving to a path.
 */
#include "picture/png_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <utility>

#include "support/png_pixels.h"
#include "support/temp_folder.h"

namespace veltra {
namespace {

using testing::BigEndian32;

// The pixels of a file the writer wrote, through the tests' own reader.
testing::PngPixels RoundTrip(const RasterSurface& s) {
  testing::TempFolder folder;
  const std::vector<std::uint8_t> png = EncodePng(s.width(), s.height(), s.data());
  // The length goes along with the pointer because PNG data contains zero bytes, which would end a
  // plain C string early.
  const std::string path =
      folder.Write("frame.png", {reinterpret_cast<const char*>(png.data()), png.size()});
  return testing::ReadPngPixels(path);
}

// Swaps the lowest and third bytes, since surface colours keep red lowest and the reader's pixels
// keep it highest: 0x0000ff becomes 0xff0000.
std::uint32_t FileColour(std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  return ((v & 0xff) << 16) | (v & 0xff00) | ((v >> 16) & 0xff);
}

TEST(PngWriter, RandomAndFlatPicturesReadBackPixelForPixel) {
  struct Case {
    const char* what;
    int w, h;
    bool noise;
  };
  const Case cases[] = {{"one pixel", 1, 1, false},  {"flat", 200, 150, false},
                        {"flat, wide", 3000, 4, false}, {"noise", 97, 61, true},
                        {"flat with a disc", 120, 90, false}};
  for (const Case& c : cases) {
    RasterSurface s(c.w, c.h);
    s.SetBackColor(0x0000ff);  // red
    s.Clear();
    // Seeded from the width, so the noise is the same on each run and a failure can be repeated.
    std::mt19937 random(static_cast<std::uint32_t>(c.w));
    if (c.noise)
      for (int i = 0; i < c.w * c.h; ++i) s.data()[i] = 0xff000000u | (random() & 0xffffffu);
    else if (c.w > 100)
      s.Ellipse(10, 10, 60, 50, 0x00ffff, 0xff0000);
    const testing::PngPixels png = RoundTrip(s);
    // The sizes must agree before the loop below, which indexes the decoded pixels by the case's
    // own width and height.
    ASSERT_EQ(png.width, c.w) << c.what;
    ASSERT_EQ(png.height, c.h) << c.what;
    // Mismatches are counted, so a broken picture gives one failure and not one for each pixel.
    std::size_t wrong = 0;
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x)
        wrong += png.rgb[static_cast<std::size_t>(y * c.w + x)] != FileColour(s.pixel(x, y));
    EXPECT_EQ(wrong, 0u) << c.what;
  }
}

TEST(PngWriter, AFlatPictureIsAFractionOfItsPixels) {
  RasterSurface s(800, 600);
  s.SetBackColor(0x000080);
  s.Clear();
  s.Ellipse(100, 100, 500, 400, 0x00ffff, 0x800000);
  // One filter byte and 800 three-byte pixels a row: 1,440,600 bytes, so the limit is 28,812.
  const std::size_t raw = 600 * (1 + 3 * 800);
  EXPECT_LT(EncodePng(800, 600, s.data()).size(), raw / 50);
}

// A picture with no pixels has no PNG file: the writer gives nothing rather than a header
// that no reader takes.
TEST(PngWriter, NoPixelsGiveNoFile) {
  // A real pixel to point at, so the empty result comes from the size and not from a null pointer.
  const std::uint32_t pixel = 0xff000000u;
  for (const auto& [w, h] : {std::pair{0, 1}, std::pair{1, 0}, std::pair{-3, 2}, std::pair{0, 0}})
    EXPECT_TRUE(EncodePng(w, h, &pixel).empty()) << w << " x " << h;
  testing::TempFolder folder;
  EXPECT_FALSE(WritePng(RasterSurface(0, 0), folder.File("empty.png")));
  EXPECT_FALSE(std::filesystem::exists(folder.File("empty.png")));
}

TEST(PngWriter, ChunksAreThoseOfAnRgbPicture) {
  RasterSurface s(3, 2);
  const std::vector<std::uint8_t> png = EncodePng(s.width(), s.height(), s.data());
  const std::vector<std::uint8_t> sig = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  ASSERT_TRUE(std::equal(sig.begin(), sig.end(), png.begin()));
  EXPECT_EQ(BigEndian32(png, 8), 13u);
  EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
  EXPECT_EQ(BigEndian32(png, 16), 3u);
  EXPECT_EQ(BigEndian32(png, 20), 2u);
  EXPECT_EQ(std::vector<std::uint8_t>(png.begin() + 24, png.begin() + 29),
            (std::vector<std::uint8_t>{8, 2, 0, 0, 0}));
  // IHDR ends at byte 33 with its checksum; four length bytes follow, so IDAT must come directly
  // next.
  EXPECT_EQ(std::string(png.begin() + 37, png.begin() + 41), "IDAT");
  EXPECT_EQ(std::string(png.end() - 8, png.end() - 4), "IEND");
}

// The tests' reader on a file another program wrote: dynamic codes and the Sub and Paeth
// filters (ImageMagick, from a picture of r = 4x, g = 5y, b = xy).
TEST(PngReader, ReadsAPictureFromAnotherWriter) {
  const testing::PngPixels png = testing::ReadPngPixels(VELTRA_TEST_DATA "/pipeline_gradient_64x48.png");
  ASSERT_EQ(png.width, 64);
  ASSERT_EQ(png.height, 48);
  ASSERT_EQ(png.rgb.size(), 64u * 48u);
  // Only blue wraps: 4x reaches 252 and 5y 235, but 63 * 47 = 2961 leaves 145.
  for (std::uint32_t y = 0; y < 48; ++y)
    for (std::uint32_t x = 0; x < 64; ++x)
      ASSERT_EQ(png.rgb[y * 64 + x], (((4 * x) % 256) << 16) | (((5 * y) % 256) << 8) | ((x * y) % 256))
          << x << "," << y;
}

TEST(PngWriter, SavesToAFileAndReportsAPathItCannotWrite) {
  testing::TempFolder folder;
  RasterSurface s(4, 4);
  const std::string path = folder.File("pipeline_frame.png");
  ASSERT_TRUE(WritePng(s, path));
  EXPECT_EQ(testing::ReadBytes(path),
            [&] {
              const std::vector<std::uint8_t> png = EncodePng(4, 4, s.data());
              return std::string(png.begin(), png.end());
            }());
  // The test never creates the subfolder, so opening the file has to fail.
  EXPECT_FALSE(WritePng(s, folder.File("missing/frame.png")));
}

}  // namespace
}  // namespace veltra
