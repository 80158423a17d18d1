#include "picture/png_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "picture/deflate.h"
#include "support/png_pixels.h"
#include "support/temp_folder.h"

namespace veltra {
namespace {

using testing::BigEndian32;
using testing::Inflate;

std::vector<std::uint8_t> Bytes(std::size_t n, std::uint32_t seed, int distinct) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> bytes(n);
  for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(random() % static_cast<unsigned>(distinct));
  return bytes;
}

// Every kind of input comes back byte for byte: none, one byte, runs longer than a match,
// repeats at the window's far end, few distinct bytes, and noise (stored blocks).
TEST(Deflate, EveryInputInflatesBackToItself) {
  std::vector<std::vector<std::uint8_t>> inputs = {{}, {7}, std::vector<std::uint8_t>(1000, 0)};
  std::vector<std::uint8_t> far = Bytes(40000, 1, 256);
  for (std::size_t i = 0; i < 300; ++i) far.push_back(far[i + 40000 - 32768]);  // distance 32768
  inputs.push_back(far);
  inputs.push_back(Bytes(200000, 2, 3));
  inputs.push_back(Bytes(200000, 3, 256));
  std::vector<std::uint8_t> mixed = Bytes(70000, 4, 256);
  mixed.resize(300000, 0x55);  // noise, then a long run, across several blocks
  inputs.push_back(mixed);
  for (const std::vector<std::uint8_t>& input : inputs) {
    const std::vector<std::uint8_t> z = ZlibCompress(input);
    const std::optional<std::vector<std::uint8_t>> back = Inflate(z);
    ASSERT_TRUE(back.has_value()) << input.size();
    EXPECT_EQ(*back, input) << input.size();
    // Noise is stored, at a few bytes a block; nothing grows by more.
    EXPECT_LE(z.size(), input.size() + 6 + 5 * (input.size() / 65535 + 1)) << input.size();
  }
}

TEST(Deflate, RepeatsShrinkManyTimes) {
  const std::vector<std::uint8_t> run(1 << 20, 9);
  EXPECT_LT(ZlibCompress(run).size(), run.size() / 100);
  EXPECT_LT(ZlibCompress(Bytes(1 << 20, 5, 2)).size(), (1u << 20) / 3);  // two symbols at random
}

TEST(Deflate, Adler32OfKnownTexts) {
  const std::string wiki = "Wikipedia";
  EXPECT_EQ(Adler32({reinterpret_cast<const std::uint8_t*>(wiki.data()), wiki.size()}), 0x11E60398u);
  EXPECT_EQ(Adler32({}), 1u);
  // Long enough for the sums to be reduced many times on the way.
  const std::vector<std::uint8_t> ones(100000, 0xff);
  std::uint64_t a = 1, b = 0;
  for (std::uint8_t c : ones) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  EXPECT_EQ(Adler32(ones), static_cast<std::uint32_t>((b << 16) | a));
}

// The pixels of a file the writer wrote, through the tests' own reader.
testing::PngPixels RoundTrip(const RasterSurface& s) {
  testing::TempFolder folder;
  const std::vector<std::uint8_t> png = EncodePng(s.width(), s.height(), s.data());
  const std::string path =
      folder.Write("frame.png", {reinterpret_cast<const char*>(png.data()), png.size()});
  return testing::ReadPngPixels(path);
}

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
    std::mt19937 random(static_cast<std::uint32_t>(c.w));
    if (c.noise)
      for (int i = 0; i < c.w * c.h; ++i) s.data()[i] = 0xff000000u | (random() & 0xffffffu);
    else if (c.w > 100)
      s.Ellipse(10, 10, 60, 50, 0x00ffff, 0xff0000);
    const testing::PngPixels png = RoundTrip(s);
    ASSERT_EQ(png.width, c.w) << c.what;
    ASSERT_EQ(png.height, c.h) << c.what;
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
  const std::size_t raw = 600 * (1 + 3 * 800);
  EXPECT_LT(EncodePng(800, 600, s.data()).size(), raw / 50);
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
  EXPECT_FALSE(WritePng(s, folder.File("missing/frame.png")));
}

}  // namespace
}  // namespace veltra
