/*
 * Finds the item starts at which a binary PLY file can be cut into parts of roughly equal bytes.
 * PartStarts walks the elements in file order, with `at` on the first byte not yet crossed.
 * Elements without lists are crossed by arithmetic, those with lists item by item through
 * ItemBytes and CountAt. Where the data breaks off, the places found so far are returned, and the
 * reader of the last part meets the error.
 */
#include "formats/dedicated/ply_places.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>

namespace veltra {
namespace {

// A list's count at `at`, or nullopt where the data ends or the count is below zero.
std::optional<std::uint64_t> CountAt(std::string_view bytes, std::size_t at, PlyType type, bool bigEndian) {
  const std::size_t size = PlyTypeBytes(type);
  // The first test must come first: the sizes are unsigned, and the subtraction would wrap for an
  // `at` past the end.
  if (at > bytes.size() || bytes.size() - at < size) return std::nullopt;
  unsigned char b[4] = {0, 0, 0, 0};
  std::memcpy(b, bytes.data() + at, size);
  // Brings the bytes into the machine's order: a big-endian 00 00 00 03 becomes 03 00 00 00 on a
  // little-endian machine and reads as 3.
  if (bigEndian != (std::endian::native == std::endian::big))
    for (std::size_t i = 0; i < size / 2; ++i) std::swap(b[i], b[size - 1 - i]);
  std::int64_t v = 0;
  switch (type) {
    case PlyType::Int8: v = static_cast<std::int8_t>(b[0]); break;
    case PlyType::Uint8: v = b[0]; break;
    case PlyType::Int16: { std::int16_t x; std::memcpy(&x, b, 2); v = x; break; }
    case PlyType::Uint16: { std::uint16_t x; std::memcpy(&x, b, 2); v = x; break; }
    case PlyType::Int32: { std::int32_t x; std::memcpy(&x, b, 4); v = x; break; }
    case PlyType::Uint32: { std::uint32_t x; std::memcpy(&x, b, 4); v = x; break; }
    case PlyType::Float32: case PlyType::Float64: return std::nullopt;  // the header refuses these
  }
  if (v < 0) return std::nullopt;
  return static_cast<std::uint64_t>(v);
}

// The bytes of the item at `at`, or nullopt where it does not end inside the data.
std::optional<std::size_t> ItemBytes(std::string_view bytes, std::size_t at, const PlyElement& e, bool bigEndian) {
  std::size_t end = at;
  for (const PlyProperty& p : e.properties) {
    if (!p.list) {
      end += PlyTypeBytes(p.type);
      continue;
    }
    const std::optional<std::uint64_t> count = CountAt(bytes, end, p.countType, bigEndian);
    if (!count) return std::nullopt;
    end += PlyTypeBytes(p.countType);
    // Dividing the bytes left, rather than multiplying the count, keeps a huge count from
    // overflowing: with 10 bytes left and 4-byte items, 2 fit and a count of 3 is refused. The min
    // covers an `end` that already lies past the data.
    if (*count > (bytes.size() - std::min(end, bytes.size())) / PlyTypeBytes(p.type)) return std::nullopt;
    end += static_cast<std::size_t>(*count) * PlyTypeBytes(p.type);
  }
  // Scalars were added without a look at the data's end, so it is checked here.
  if (end > bytes.size()) return std::nullopt;
  return end - at;
}

bool HasLists(const PlyElement& e) {
  return std::any_of(e.properties.begin(), e.properties.end(), [](const PlyProperty& p) { return p.list; });
}

}  // namespace

std::vector<PlyPlace> PartStarts(std::string_view bytes, const PlyHeader& header, std::size_t parts) {
  std::vector<PlyPlace> places = {{0, 0, header.dataStart}};
  if (header.form == PlyForm::Ascii || parts < 2 || header.dataStart >= bytes.size()) return places;
  const bool big = header.form == PlyForm::BigEndian;
  const std::size_t share = (bytes.size() - header.dataStart) / parts;
  // Grows with each place added: with 1000 bytes and 4 parts, the targets lie 250, 500 and 750
  // bytes into the data.
  auto target = [&] { return header.dataStart + places.size() * share; };
  std::size_t at = header.dataStart;
  for (std::size_t k = 0; k < header.elements.size() && places.size() < parts; ++k) {
    const PlyElement& e = header.elements[k];
    if (!HasLists(e)) {
      std::size_t item = 0;
      for (const PlyProperty& p : e.properties) item += PlyTypeBytes(p.type);
      // No properties means no bytes, and the divisions below need an `item` above zero.
      if (item == 0) continue;
      if (e.count > (bytes.size() - at) / item) return places;  // the data ends inside it
      const std::size_t end = at + static_cast<std::size_t>(e.count) * item;
      while (places.size() < parts && target() < end) {
        // Rounds up to the first item start at or after the target: 250 bytes on with 12-byte
        // items gives item 21, at byte 252.
        const std::uint64_t i = (std::max(target(), at) - at + item - 1) / item;
        // Rounded past the last item, the cut is left to the next element.
        if (i >= e.count) break;
        places.push_back({k, i, at + static_cast<std::size_t>(i) * item});
      }
      at = end;
      continue;
    }
    for (std::uint64_t i = 0; i < e.count; ++i) {
      // The last test keeps the data's start from being added twice when `share` is 0, that is,
      // with fewer bytes than parts.
      if (places.size() < parts && at >= target() && (places.back().element != k || places.back().item != i))
        places.push_back({k, i, at});
      const std::optional<std::size_t> size = ItemBytes(bytes, at, e, big);
      if (!size) return places;
      at += *size;
      if (places.size() == parts) return places;
    }
  }
  return places;
}

}  // namespace veltra
