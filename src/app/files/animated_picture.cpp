/*
 * Assembles an animated PNG in memory from still pictures, each encoded on its own, taken apart
 * into chunks and appended to bytes_ with frame control added. The frame count is written ahead of
 * the first frame, so it is fixed at construction, and Save refuses until exactly that many
 * pictures were added. Control and frame-data chunks share the counter sequence_, so they must be
 * appended in the order in which they are numbered.
 */
#include "app/files/animated_picture.h"

#include <algorithm>
#include <array>

#include "picture/png_writer.h"
#include "text/ascii_case.h"
#include "text/save_outcome.h"
#include "text/text_writer.h"

namespace veltra {
namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Holds for each byte value its remainder after eight shifts, so that Crc needs one lookup per
// byte. For n = 128 seven shifts lead to 1, and the eighth gives 0xedb88320.
struct CrcTable {
  std::array<std::uint32_t, 256> of{};
  CrcTable() {
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xedb88320u ^ (c >> 1) : c >> 1;
      of[n] = c;
    }
  }
};
const CrcTable kCrc;

// The sum covers the four type bytes and the data, but not the length field, as PNG defines it.
std::uint32_t Crc(const std::uint8_t* type, const std::vector<std::uint8_t>& data) {
  std::uint32_t c = 0xffffffffu;
  for (int i = 0; i < 4; ++i) c = kCrc.of[(c ^ type[i]) & 0xff] ^ (c >> 8);
  for (const std::uint8_t b : data) c = kCrc.of[(c ^ b) & 0xff] ^ (c >> 8);
  return c ^ 0xffffffffu;
}

// PNG numbers have the highest byte first: 1000 becomes 0, 0, 3, 232.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}
// Reads four bytes without a bounds check; the loop condition in ChunksOf guarantees them.
std::uint32_t Get32(const std::vector<std::uint8_t>& in, std::size_t at) {
  return (std::uint32_t{in[at]} << 24) | (std::uint32_t{in[at + 1]} << 16) |
         (std::uint32_t{in[at + 2]} << 8) | in[at + 3];
}

struct PngChunk {
  std::string type;
  std::vector<std::uint8_t> data;
};

// The chunks of a PNG file the picture writer made; empty when it is not one.
std::vector<PngChunk> ChunksOf(const std::vector<std::uint8_t>& png) {
  std::vector<PngChunk> chunks;
  if (png.size() < 8 || !std::equal(kSignature, kSignature + 8, png.begin())) return chunks;
  // Besides its data a chunk takes 12 bytes: length, type and check sum, four each.
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::uint32_t length = Get32(png, at);
    // The loop condition keeps this subtraction from wrapping. A length reaching past the end
    // discards all chunks, not just this one.
    if (length > png.size() - at - 12) return {};
    PngChunk chunk;
    chunk.type.assign(png.begin() + static_cast<std::ptrdiff_t>(at + 4),
                      png.begin() + static_cast<std::ptrdiff_t>(at + 8));
    chunk.data.assign(png.begin() + static_cast<std::ptrdiff_t>(at + 8),
                      png.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
    chunks.push_back(std::move(chunk));
    // Steps over the old check sum too, which is not compared; AppendChunk computes a new one. A
    // first chunk with 13 bytes of data moves at from 8 to 33.
    at += 12 + length;
  }
  return chunks;
}

void AppendChunk(std::vector<std::uint8_t>& out, const char* type,
                 const std::vector<std::uint8_t>& data) {
  const auto* t = reinterpret_cast<const std::uint8_t*>(type);
  Put32(out, static_cast<std::uint32_t>(data.size()));
  out.insert(out.end(), t, t + 4);
  out.insert(out.end(), data.begin(), data.end());
  Put32(out, Crc(t, data));
}

}  // namespace

bool IsAnimatedPictureName(std::string_view path) {
  constexpr std::string_view kEnd = ".apng";
  // The name must be longer than the ending, so a bare ".apng" does not count.
  return path.size() > kEnd.size() && ToLowerAscii(path.substr(path.size() - kEnd.size())) == kEnd;
}

// At least one frame is promised, and the delay is held within what its 16-bit field can carry:
// 70000 becomes 65535.
AnimatedPicture::AnimatedPicture(int frames, int delayMs)
    : frames_(std::max(frames, 1)),
      delay_(static_cast<std::uint16_t>(std::clamp(delayMs, 1, 65535))) {
  bytes_.assign(kSignature, kSignature + 8);
}

// Uses width_ and height_, so Add sets them first. Each call consumes a sequence number and must
// therefore be followed by appending the chunk.
std::vector<std::uint8_t> AnimatedPicture::FrameControl() {
  std::vector<std::uint8_t> data;
  Put32(data, sequence_++);
  Put32(data, static_cast<std::uint32_t>(width_));
  Put32(data, static_cast<std::uint32_t>(height_));
  Put32(data, 0);  // at the top-left corner
  Put32(data, 0);
  Put16(data, delay_);  // delay_ / 1000 seconds
  Put16(data, 1000);
  data.push_back(0);  // leave the frame as it is after it
  data.push_back(0);  // replace what was there
  return data;
}

bool AnimatedPicture::Add(const RasterSurface& picture) {
  if (added_ >= frames_) return false;
  // The checks come before anything is appended, so a refused picture leaves the bytes and the
  // counters as they were.
  if (added_ > 0 && (picture.width() != width_ || picture.height() != height_)) return false;
  const std::vector<PngChunk> chunks =
      ChunksOf(EncodePng(picture.width(), picture.height(), picture.data()));
  if (chunks.empty() || chunks.front().type != "IHDR") return false;
  width_ = picture.width();
  height_ = picture.height();
  // The header is written once and holds for the whole file, which is why later pictures must
  // match the first in size.
  if (added_ == 0) {
    AppendChunk(bytes_, "IHDR", chunks.front().data);
    std::vector<std::uint8_t> control;
    Put32(control, static_cast<std::uint32_t>(frames_));
    Put32(control, 0);  // played for ever
    AppendChunk(bytes_, "acTL", control);
  }
  AppendChunk(bytes_, "fcTL", FrameControl());
  for (const PngChunk& chunk : chunks) {
    if (chunk.type != "IDAT") continue;
    if (added_ == 0) {
      AppendChunk(bytes_, "IDAT", chunk.data);
      continue;
    }
    std::vector<std::uint8_t> data;
    data.reserve(chunk.data.size() + 4);
    // The first frame's image data carries no number. With three frames of one IDAT each, the
    // control chunks get 0, 1 and 3, and the fdAT chunks 2 and 4.
    Put32(data, sequence_++);
    data.insert(data.end(), chunk.data.begin(), chunk.data.end());
    AppendChunk(bytes_, "fdAT", data);
  }
  ++added_;
  return true;
}

std::string AnimatedPicture::Save(const std::string& path) const {
  if (added_ != frames_) return "the animation lacks frames";
  // The end chunk goes onto a copy, so bytes_ stays without it and saving again gives the same
  // file.
  std::vector<std::uint8_t> file = bytes_;
  AppendChunk(file, "IEND", {});
  const std::string_view text(reinterpret_cast<const char*>(file.data()), file.size());
  return WriteWholeFile(path, text).reason;
}

}  // namespace veltra
