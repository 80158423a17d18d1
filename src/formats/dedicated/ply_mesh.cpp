#include "formats/dedicated/ply_mesh.h"

#include <CGAL/IO/PLY/PLY_reader.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "formats/dedicated/byte_stream.h"
#include "formats/dedicated/face_lists.h"
#include "formats/dedicated/ply_places.h"
#include "model/parallel_chunks.h"
#include "text/quantity_text.h"

namespace veltra {
namespace {

namespace ply = CGAL::IO::internal;

// Calls `use` with a value of the C++ type of `type`.
template <class Use>
decltype(auto) WithType(PlyType type, Use&& use) {
  switch (type) {
    case PlyType::Int8: return use(std::int8_t{});
    case PlyType::Uint8: return use(std::uint8_t{});
    case PlyType::Int16: return use(std::int16_t{});
    case PlyType::Uint16: return use(std::uint16_t{});
    case PlyType::Int32: return use(std::int32_t{});
    case PlyType::Uint32: return use(std::uint32_t{});
    case PlyType::Float32: return use(float{});
    case PlyType::Float64: break;
  }
  return use(double{});
}

// An index as a vertex number: a real or one beyond 32 bits names no vertex (-2, which the
// face lists count as bad; -1 is a strip's restart).
template <class T>
std::int64_t IndexOf(T v) {
  if constexpr (std::is_floating_point_v<T>) {
    return std::isfinite(v) && v >= -1 && v < 2147483647.0 ? static_cast<std::int64_t>(v) : -2;
  } else {
    return static_cast<std::int64_t>(v) < std::numeric_limits<std::int32_t>::max() ? static_cast<std::int64_t>(v) : -2;
  }
}

// A double beyond the range of float becomes an infinity of its sign (a plain conversion
// would be undefined there); NaN stays NaN.
float NearestFloat(double v) {
  constexpr double kMost = std::numeric_limits<float>::max();
  if (v > kMost) return std::numeric_limits<float>::infinity();
  if (v < -kMost) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(v);
}

enum class Role { Skip, X, Y, Z, Indices };
enum class Kind { Vertex, Face, Other };  // elements: "tristrips" and the rest are Other

// One property of an element as the library reads it, and what this reader takes from it.
struct Slot {
  ply::PLY_read_number* read = nullptr;
  const PlyProperty* property = nullptr;
  Role role = Role::Skip;
  double (*scalar)(const ply::PLY_read_number*) = nullptr;
  void (*indices)(const ply::PLY_read_number*, std::vector<std::int64_t>&) = nullptr;
};

template <class T>
double ScalarOf(const ply::PLY_read_number* read) {
  return static_cast<double>(static_cast<const ply::PLY_read_typed_number<T>*>(read)->buffer());
}

template <class T>
void IndicesOf(const ply::PLY_read_number* read, std::vector<std::int64_t>& out) {
  const std::vector<T>& values = static_cast<const ply::PLY_read_typed_list<T>*>(read)->buffer();
  out.resize(values.size());
  for (std::size_t k = 0; k < values.size(); ++k) out[k] = IndexOf(values[k]);
}

// The library's reading of `p` is of the type the header states (it makes its readers from the
// same header); the slot then knows how to take its values.
bool MakeSlot(ply::PLY_read_number* read, const PlyProperty& p, Role role, Slot& slot) {
  slot = {read, &p, role, nullptr, nullptr};
  return WithType(p.type, [&](auto t) {
    using T = decltype(t);
    if (p.list) {
      slot.indices = &IndicesOf<T>;
      return dynamic_cast<ply::PLY_read_typed_list<T>*>(read) != nullptr;
    }
    slot.scalar = &ScalarOf<T>;
    return dynamic_cast<ply::PLY_read_typed_number<T>*>(read) != nullptr;
  });
}

Role RoleOf(const PlyElement& e, const PlyProperty& p) {
  if (!p.list && e.name == "vertex") {
    if (p.name == "x") return Role::X;
    if (p.name == "y") return Role::Y;
    if (p.name == "z") return Role::Z;
  }
  const bool faces = e.name == "face" || e.name == "tristrips";
  if (p.list && faces && (p.name == "vertex_indices" || p.name == "vertex_index")) return Role::Indices;
  return Role::Skip;
}

std::string ItemName(const PlyElement& e) {
  if (e.name == "vertex") return "vertex";
  if (e.name == "face") return "face";
  if (e.name == "tristrips") return "triangle strip";
  return "item of \"" + e.name + "\"";
}

// The least bytes one item of the element takes.
std::size_t LeastItemBytes(const PlyElement& e, PlyForm form) {
  std::size_t bytes = 0;
  for (const PlyProperty& p : e.properties)
    bytes += form == PlyForm::Ascii ? 2 : PlyTypeBytes(p.list ? p.countType : p.type);
  return bytes;
}

class PlyMeshReader {
 public:
  PlyMeshReader(std::string_view bytes, const PlyHeader& header, BuildProgress* progress)
      : stream_(bytes), header_(header), progress_(progress) {}

  // The items from `from` up to `to` (the end of the data when null).
  std::optional<PlainMesh> Read(const PlyPlace& from, const PlyPlace* to, std::string& error) {
    if (!reader_.init(stream_) || !SameHeader()) {
      error = "the library reads its header otherwise (the format must be its second line, without blank lines)";
      return std::nullopt;
    }
    stream_.Buffer().SetOffset(from.offset);
    // A vertex element without properties holds no bytes and gives no vertex.
    std::uint64_t vertices = 0;
    for (const PlyElement& e : header_.elements)
      if (e.name == "vertex" && LeastItemBytes(e, header_.form) > 0) vertices += e.count;
    FaceLists faces(mesh_, static_cast<std::int64_t>(std::min<std::uint64_t>(vertices, INT32_MAX)));
    const std::size_t last = to != nullptr ? to->element : header_.elements.size() - 1;
    for (std::size_t k = from.element; k <= last && k < header_.elements.size(); ++k) {
      const std::uint64_t first = k == from.element ? from.item : 0;
      const std::uint64_t end = to != nullptr && k == to->element ? to->item : header_.elements[k].count;
      if (!Element(k, first, end, faces, error)) return std::nullopt;
    }
    return std::move(mesh_);
  }

 private:
  // The library made its readers from the same header text: the same elements, counts and
  // properties, and the data begins where this program's parser found it.
  bool SameHeader() {
    if (reader_.number_of_elements() != header_.elements.size()) return false;
    for (std::size_t k = 0; k < header_.elements.size(); ++k) {
      ply::PLY_element& e = reader_.element(k);
      const PlyElement& h = header_.elements[k];
      if (e.name() != h.name || e.number_of_items() != h.count || e.number_of_properties() != h.properties.size())
        return false;
    }
    return stream_.Buffer().Offset() == header_.dataStart;
  }

  // Items first..end-1 of element k.
  bool Element(std::size_t k, std::uint64_t first, std::uint64_t end, FaceLists& faces, std::string& error) {
    const PlyElement& h = header_.elements[k];
    const std::size_t least = LeastItemBytes(h, header_.form);
    if (least == 0) return true;  // items without properties hold no bytes
    std::vector<Slot> slots(h.properties.size());
    for (std::size_t p = 0; p < slots.size(); ++p)
      if (!MakeSlot(reader_.element(k).property(p), h.properties[p], RoleOf(h, h.properties[p]), slots[p])) {
        error = "the library reads property \"" + h.properties[p].name + "\" of \"" + h.name + "\" otherwise";
        return false;
      }
    // Every item takes `least` bytes at the least, so nothing is sized beyond what the data can
    // hold, whatever the count says.
    if (end <= first) return true;
    const std::uint64_t possible = std::min<std::uint64_t>(end - first, stream_.Buffer().Left() / least + 1);
    if (h.name == "vertex") mesh_.xyz.reserve(mesh_.xyz.size() + 3 * possible);
    if (h.name == "face") mesh_.corners.reserve(mesh_.corners.size() + 3 * possible);
    AddWorkAhead(progress_, possible);
    const Kind kind = h.name == "vertex" ? Kind::Vertex : h.name == "face" ? Kind::Face : Kind::Other;
    for (std::uint64_t i = first; i < end; ++i) {
      if (!Item(kind, slots, faces)) {
        error = std::string(header_.form == PlyForm::Ascii ? "the text ends, or holds no number, inside "
                                                           : "the file ends inside ") +
                ItemName(h) + " " + GroupedNumber(static_cast<std::int64_t>(i + 1)) + " of " +
                GroupedNumber(static_cast<std::int64_t>(h.count));
        return false;
      }
      if (((i + 1 - first) & (kItemsPerLook - 1)) == 0) {
        AddWorkDone(progress_, kItemsPerLook);
        if (StopAsked(progress_)) return false;
      }
    }
    return true;
  }

  // One item; false when the data ends inside it or holds no number where one belongs.
  bool Item(Kind kind, const std::vector<Slot>& slots, FaceLists& faces) {
    float xyz[3] = {0, 0, 0};
    for (const Slot& s : slots) {
      // A count of one unsigned byte cannot ask for much; any other is looked at first.
      if (s.property->list && s.property->countType != PlyType::Uint8 && !ListFits(*s.property, *s.read))
        return false;
      const std::size_t at = stream_.Buffer().Offset();
      s.read->get(stream_);
      std::optional<double> own;
      if (stream_.fail() && !(own = RealWord(*s.property, at))) return false;
      switch (s.role) {
        case Role::X: case Role::Y: case Role::Z:
          xyz[static_cast<int>(s.role) - static_cast<int>(Role::X)] = NearestFloat(own ? *own : s.scalar(s.read));
          break;
        case Role::Indices:
          s.indices(s.read, list_);
          if (kind == Kind::Face) faces.Fan(list_); else faces.Strips(list_);
          break;
        case Role::Skip: break;
      }
    }
    if (kind == Kind::Vertex) mesh_.xyz.insert(mesh_.xyz.end(), xyz, xyz + 3);
    return true;
  }

  // The library's text reading of a real fails on "nan", "inf" and a value beyond the range of
  // its type ("1e39" for a float): such a word, back at `at`, is read here, and stays what the
  // file says (the model then tells of the points without a place).
  std::optional<double> RealWord(const PlyProperty& p, std::size_t at) {
    if (header_.form != PlyForm::Ascii || p.list || (p.type != PlyType::Float32 && p.type != PlyType::Float64))
      return std::nullopt;
    ByteStreamBuf& buffer = stream_.Buffer();
    const char* begin = buffer.Begin();
    const std::size_t size = buffer.Size();
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::size_t i = at;
    while (i < size && blank(begin[i])) ++i;
    std::size_t end = i;
    while (end < size && !blank(begin[end])) ++end;
    const char* first = begin + i + (i < end && begin[i] == '+' ? 1 : 0);
    double value = 0;
    const auto r = std::from_chars(first, begin + end, value);
    if (i == end || r.ec != std::errc() || r.ptr != begin + end) return std::nullopt;
    stream_.clear();
    buffer.SetOffset(end);
    return value;
  }

  // The library sizes a list from the count before it, so the count is looked at first (read
  // by the library, then the stream put back): none below zero, and none whose values the data
  // left cannot hold (a text count of a hundred digits reads as the largest one).
  bool ListFits(const PlyProperty& p, const ply::PLY_read_number& read) {
    ByteStreamBuf& buffer = stream_.Buffer();
    const std::size_t at = buffer.Offset();
    const std::int64_t count = WithType(p.countType, [&](auto t) {
      return static_cast<std::int64_t>(read.template read<decltype(t)>(stream_));
    });
    const bool readable = !stream_.fail();
    stream_.clear();
    buffer.SetOffset(at);
    const std::size_t each = header_.form == PlyForm::Ascii ? 1 : PlyTypeBytes(p.type);
    return readable && count >= 0 && static_cast<std::uint64_t>(count) <= buffer.Left() / each;
  }

  ByteStream stream_;
  const PlyHeader& header_;
  BuildProgress* progress_;
  ply::PLY_reader reader_{false};
  PlainMesh mesh_;
  std::vector<std::int64_t> list_;
};

// The later parts' vertices, triangles and tallies after the first's, in element order.
PlainMesh Joined(std::vector<std::optional<PlainMesh>>& parts) {
  PlainMesh mesh = std::move(*parts[0]);
  for (std::size_t r = 1; r < parts.size(); ++r) {
    PlainMesh& part = *parts[r];
    if (mesh.xyz.empty()) mesh.xyz.swap(part.xyz); else mesh.xyz.insert(mesh.xyz.end(), part.xyz.begin(), part.xyz.end());
    if (mesh.corners.empty()) mesh.corners.swap(part.corners);
    else mesh.corners.insert(mesh.corners.end(), part.corners.begin(), part.corners.end());
    mesh.tally += part.tally;
  }
  return mesh;
}

}  // namespace

std::optional<PlainMesh> ReadPlyMesh(std::string_view bytes, const PlyHeader& header, std::string& error,
                                     BuildProgress* progress, std::size_t partBytes) {
  error.clear();
  // A binary file is cut into parts of about equal bytes (at least `partBytes`) at the starts
  // of items, one part a processor, each read by a library reader of its own.
  const std::size_t data = bytes.size() - std::min(bytes.size(), header.dataStart);
  const std::vector<PlyPlace> starts = PartStarts(bytes, header, std::max<std::size_t>(1, ChunkCount(data, partBytes)));
  const std::size_t runs = starts.size();
  std::vector<std::optional<PlainMesh>> parts(runs);
  std::vector<std::string> errors(runs);
  RunChunks(runs, [&](std::size_t r) {
    PlyMeshReader reader(bytes, header, progress);
    parts[r] = reader.Read(starts[r], r + 1 < runs ? &starts[r + 1] : nullptr, errors[r]);
  });
  if (StopAsked(progress)) return std::nullopt;
  // The first part that fails says where the file fails.
  for (std::size_t r = 0; r < runs; ++r)
    if (!parts[r]) {
      error = errors[r];
      return std::nullopt;
    }
  return Joined(parts);
}

}  // namespace veltra
