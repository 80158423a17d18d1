#pragma once
// Reads back the PNG files the program writes (8-bit RGB, stored zlib blocks), so a test can
// look at a picture that went through the file.
#include <cstdint>
#include <fstream>
#include <iterator>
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
  std::size_t Count(std::uint32_t color) const {
    std::size_t n = 0;
    for (std::uint32_t p : rgb) n += p == color;
    return n;
  }
};

inline std::uint32_t BigEndian32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
         (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

inline PngPixels ReadPngPixels(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> b((std::istreambuf_iterator<char>(in)), {});
  PngPixels png;
  std::vector<std::uint8_t> zlib;
  for (std::size_t at = 8; at + 12 <= b.size();) {
    const std::uint32_t length = BigEndian32(b, at);
    if (at + 12 + length > b.size()) return {};
    const std::string type(b.begin() + static_cast<std::ptrdiff_t>(at + 4),
                           b.begin() + static_cast<std::ptrdiff_t>(at + 8));
    const auto body = b.begin() + static_cast<std::ptrdiff_t>(at + 8);
    if (type == "IHDR") {
      png.width = static_cast<int>(BigEndian32(b, at + 8));
      png.height = static_cast<int>(BigEndian32(b, at + 12));
    } else if (type == "IDAT") {
      zlib.insert(zlib.end(), body, body + length);
    }
    at += 12 + length;
  }
  std::vector<std::uint8_t> raw;
  for (std::size_t at = 2; at + 5 <= zlib.size();) {  // stored blocks after the zlib header
    const bool last = (zlib[at] & 1) != 0;
    const std::size_t len = zlib[at + 1] | (std::size_t{zlib[at + 2]} << 8);
    if (at + 5 + len > zlib.size()) return {};
    raw.insert(raw.end(), zlib.begin() + static_cast<std::ptrdiff_t>(at + 5),
               zlib.begin() + static_cast<std::ptrdiff_t>(at + 5 + len));
    at += 5 + len;
    if (last) break;
  }
  const auto w = static_cast<std::size_t>(png.width);
  const auto h = static_cast<std::size_t>(png.height);
  if (raw.size() != h * (1 + 3 * w)) return {};
  for (std::size_t y = 0; y < h; ++y) {
    const std::uint8_t* row = raw.data() + y * (1 + 3 * w) + 1;
    for (std::size_t x = 0; x < w; ++x)
      png.rgb.push_back((std::uint32_t{row[3 * x]} << 16) | (std::uint32_t{row[3 * x + 1]} << 8) |
                        row[3 * x + 2]);
  }
  return png;
}

}  // namespace veltra::testing
