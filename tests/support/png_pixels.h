#pragma once
// Reads back PNG files through libpng, so a test can look at a picture that went through the
// file: its size and its pixels as 0xRRGGBB, and nothing at all for a file that is not an
// 8-bit RGB picture or does not read whole.
#include <png.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace veltra::testing {

struct PngPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgb;  // 0xRRGGBB, row by row; empty when the file did not read

  // How many pixels have each colour.
  std::map<std::uint32_t, std::size_t> Histogram() const {
    std::map<std::uint32_t, std::size_t> counts;
    for (std::uint32_t p : rgb) ++counts[p];
    return counts;
  }
  // A picture that did not read gives 0 for any colour, so a test that expects 0 should first
  // check that rgb is not empty.
  std::size_t Count(std::uint32_t color) const {
    std::size_t n = 0;
    for (std::uint32_t p : rgb) n += p == color;
    return n;
  }
};

// The caller makes sure that four bytes are there. Widening before the shift keeps a top byte of
// 0x80 or more out of the sign bit of an int.
inline std::uint32_t BigEndian32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
         (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

inline PngPixels ReadPngPixels(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  // The program writes 8-bit RGB: no alpha, no grey, no 16-bit channels, no palette.
  if (image.format != PNG_FORMAT_RGB) {
    png_image_free(&image);
    return {};
  }
  std::vector<std::uint8_t> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return {};
  PngPixels png;
  png.width = static_cast<int>(image.width);
  png.height = static_cast<int>(image.height);
  png.rgb.reserve(bytes.size() / 3);
  for (std::size_t i = 0; i + 2 < bytes.size(); i += 3)
    png.rgb.push_back((std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) |
                      bytes[i + 2]);
  return png;
}

}  // namespace veltra::testing
