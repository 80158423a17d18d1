#include "pipeline/png_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace veltra {
namespace {

std::uint32_t Be32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
         (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

// Undoes the writer's stored blocks, checking each block's length pair; the pixels must come
// back as written, with red first.
std::vector<std::uint8_t> Inflate(const std::vector<std::uint8_t>& z) {
  std::vector<std::uint8_t> out;
  std::size_t at = 2;
  for (;;) {
    const std::uint8_t head = z.at(at);
    const std::size_t len = z.at(at + 1) | (z.at(at + 2) << 8);
    const std::size_t nlen = z.at(at + 3) | (z.at(at + 4) << 8);
    EXPECT_EQ(len ^ 0xffffu, nlen);
    out.insert(out.end(), z.begin() + static_cast<std::ptrdiff_t>(at + 5),
               z.begin() + static_cast<std::ptrdiff_t>(at + 5 + len));
    at += 5 + len;
    if (head & 1) break;
  }
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t c : out) {
    a = (a + c) % 65521u;
    b = (b + a) % 65521u;
  }
  EXPECT_EQ(Be32(z, at), (b << 16) | a);
  return out;
}

TEST(PngWriter, WritesTheSurfacesPixelsRowByRow) {
  for (const auto& [w, h] : {std::pair{3, 2}, std::pair{200, 150}, std::pair{0, 0}}) {
    RasterSurface s(w, h);
    s.SetBackColor(0x0000ff);  // red
    s.Clear();
    if (w > 0) s.Ellipse(1, 1, 1, 1, 0xff0000, 0xff0000);  // one blue pixel
    const std::vector<std::uint8_t> png = EncodePng(s.width(), s.height(), s.data());
    const std::vector<std::uint8_t> sig = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    ASSERT_TRUE(std::equal(sig.begin(), sig.end(), png.begin()));
    EXPECT_EQ(Be32(png, 8), 13u);
    EXPECT_EQ(Be32(png, 16), static_cast<std::uint32_t>(w));
    EXPECT_EQ(Be32(png, 20), static_cast<std::uint32_t>(h));
    const std::size_t idat = 8 + 25;
    const std::uint32_t len = Be32(png, idat);
    ASSERT_EQ(std::string(png.begin() + idat + 4, png.begin() + idat + 8), "IDAT");
    const std::vector<std::uint8_t> z(png.begin() + idat + 8, png.begin() + idat + 8 + len);
    const std::vector<std::uint8_t> raw = Inflate(z);
    ASSERT_EQ(raw.size(), static_cast<std::size_t>(h) * (1 + 3 * static_cast<std::size_t>(w)));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const std::size_t at = static_cast<std::size_t>(y) * (1 + 3 * static_cast<std::size_t>(w)) + 1 + 3 * static_cast<std::size_t>(x);
        const bool blue = x == 1 && y == 1;
        EXPECT_EQ(raw[at], blue ? 0 : 255);
        EXPECT_EQ(raw[at + 2], blue ? 255 : 0);
      }
    EXPECT_EQ(std::string(png.end() - 8, png.end() - 4), "IEND");
  }
}

TEST(PngWriter, SavesToAFileAndReportsAPathItCannotWrite) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      ("veltra_pipeline_png_" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(dir);
  RasterSurface s(4, 4);
  const std::string path = (dir / "pipeline_frame.png").string();
  ASSERT_TRUE(WritePng(s, path));
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(bytes, EncodePng(4, 4, s.data()));
  EXPECT_FALSE(WritePng(s, (dir / "missing" / "frame.png").string()));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace veltra
