#include "picture/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <fstream>

namespace veltra {
namespace {

struct PngOutput {
  std::vector<std::uint8_t>* bytes;
};

void AppendBytes(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<PngOutput*>(png_get_io_ptr(png));
  try {
    out->bytes->insert(out->bytes->end(), data, data + size);
  } catch (...) {
    // No exception may cross libpng's C frames: its error path takes over instead.
    png_error(png, "out of memory");
  }
}

void NoFlush(png_structp) {}

// 0xffRRGGBB pixels as the R, G, B bytes of one PNG row.
void FillRow(const std::uint32_t* pixels, std::size_t width, png_bytep row) {
  for (std::size_t x = 0; x < width; ++x) {
    const std::uint32_t p = pixels[x];
    row[3 * x] = static_cast<png_byte>(p >> 16);
    row[3 * x + 1] = static_cast<png_byte>(p >> 8);
    row[3 * x + 2] = static_cast<png_byte>(p);
  }
}

// libpng reports errors by longjmp back to here, so nothing between setjmp and the end of this
// function owns memory of its own: the output and the row buffer belong to the caller.
bool Encode(png_structp png, png_infop info, PngOutput& out, png_uint_32 width,
            png_uint_32 height, const std::uint32_t* pixels, png_bytep row) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, &out, AppendBytes, NoFlush);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (png_uint_32 y = 0; y < height; ++y) {
    FillRow(pixels + static_cast<std::size_t>(y) * width, width, row);
    png_write_row(png, row);
  }
  png_write_end(png, info);
  return true;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(int width, int height, const std::uint32_t* pixels) {
  std::vector<std::uint8_t> bytes;
  if (width < 1 || height < 1) return bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return bytes;
  png_infop info = png_create_info_struct(png);
  std::vector<png_byte> row(3 * static_cast<std::size_t>(width));
  PngOutput out{&bytes};
  const bool ok = info && Encode(png, info, out, static_cast<png_uint_32>(width),
                                 static_cast<png_uint_32>(height), pixels, row.data());
  png_destroy_write_struct(&png, &info);
  if (!ok) bytes.clear();
  return bytes;
}

bool WritePng(const RasterSurface& surface, const std::string& path) {
  const std::vector<std::uint8_t> png = EncodePng(surface.width(), surface.height(), surface.data());
  if (png.empty()) return false;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return false;
  file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  return static_cast<bool>(file);
}

}  // namespace veltra
