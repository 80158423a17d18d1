#include "formats/ply_strips.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "text/quantity_text.h"

namespace veltra {
namespace {

// The values of the data one after another, in the header's form.
class PlyValues {
 public:
  PlyValues(std::string_view data, PlyForm form) : data_(data), form_(form) {}

  // The next value as a real; false when the data ends or holds no number there.
  bool Next(PlyType type, double& value) {
    return form_ == PlyForm::Ascii ? NextWord(value) : NextBinary(type, value);
  }
  std::size_t Left() const { return data_.size() - at_; }

 private:
  bool NextWord(double& value) {
    while (at_ < data_.size() && std::strchr(" \t\r\n", data_[at_]) != nullptr && data_[at_] != '\0') ++at_;
    const char* begin = data_.data() + at_;
    const char* end = data_.data() + data_.size();
    const char* p = begin;
    if (p < end && *p == '+') ++p;
    const auto r = std::from_chars(p, end, value);
    if (r.ec != std::errc() || r.ptr == p) return false;
    at_ = static_cast<std::size_t>(r.ptr - data_.data());
    return true;
  }

  bool NextBinary(PlyType type, double& value) {
    const std::size_t size = PlyTypeBytes(type);
    if (Left() < size) return false;
    unsigned char b[8];
    std::memcpy(b, data_.data() + at_, size);
    at_ += size;
    if (form_ == PlyForm::BigEndian)
      for (std::size_t i = 0; i < size / 2; ++i) std::swap(b[i], b[size - 1 - i]);
    value = Decode(type, b);
    return true;
  }

  static double Decode(PlyType type, const unsigned char* b) {
    switch (type) {
      case PlyType::Int8: return static_cast<std::int8_t>(b[0]);
      case PlyType::Uint8: return b[0];
      case PlyType::Int16: { std::int16_t v; std::memcpy(&v, b, 2); return v; }
      case PlyType::Uint16: { std::uint16_t v; std::memcpy(&v, b, 2); return v; }
      case PlyType::Int32: { std::int32_t v; std::memcpy(&v, b, 4); return v; }
      case PlyType::Uint32: { std::uint32_t v; std::memcpy(&v, b, 4); return v; }
      case PlyType::Float32: { float v; std::memcpy(&v, b, 4); return v; }
      case PlyType::Float64: { double v; std::memcpy(&v, b, 8); return v; }
    }
    return 0;
  }

  std::string_view data_;
  PlyForm form_;
  std::size_t at_ = 0;
};

// The least bytes one item of the element takes.
std::size_t LeastItemBytes(const PlyElement& e, PlyForm form) {
  std::size_t bytes = 0;
  for (const PlyProperty& p : e.properties)
    bytes += form == PlyForm::Ascii ? 2 : PlyTypeBytes(p.list ? p.countType : p.type);
  return bytes;
}

std::string ItemName(const PlyElement& e) {
  if (e.name == "vertex") return "vertex";
  if (e.name == "face") return "face";
  if (e.name == "tristrips") return "triangle strip";
  return "item of \"" + e.name + "\"";
}

class MeshReader {
 public:
  MeshReader(PlyValues& values, PlainMesh& mesh, std::int64_t vertices)
      : values_(values), mesh_(mesh), vertices_(vertices) {}

  // One item of `e`; false when the data ends inside it.
  bool Item(const PlyElement& e) {
    const bool vertex = e.name == "vertex";
    float xyz[3] = {0, 0, 0};
    for (const PlyProperty& p : e.properties) {
      if (p.list) {
        if (!List(e, p)) return false;
        continue;
      }
      double v = 0;
      if (!values_.Next(p.type, v)) return false;
      if (vertex && p.name.size() == 1 && p.name[0] >= 'x' && p.name[0] <= 'z')
        xyz[p.name[0] - 'x'] = static_cast<float>(v);
    }
    if (vertex) mesh_.xyz.insert(mesh_.xyz.end(), xyz, xyz + 3);
    return true;
  }

 private:
  bool List(const PlyElement& e, const PlyProperty& p) {
    double count = 0;
    if (!values_.Next(p.countType, count) || count < 0) return false;
    const bool indices = p.name == "vertex_indices" || p.name == "vertex_index";
    // Each value takes a byte at the least, so no count reaches past the data.
    if (count > static_cast<double>(values_.Left())) return false;
    list_.clear();
    for (std::uint64_t k = 0; k < static_cast<std::uint64_t>(count); ++k) {
      double v = 0;
      if (!values_.Next(p.type, v)) return false;
      if (indices) list_.push_back(std::isfinite(v) && v >= -1 && v < 2147483647.0 ? static_cast<std::int64_t>(v) : -2);
    }
    if (indices && e.name == "tristrips") Strips();
    if (indices && e.name == "face") Fan();
    return true;
  }

  void Fan() {
    for (std::int64_t v : list_)
      if (v < 0 || v >= vertices_) {
        ++mesh_.tally.badFaces;
        return;
      }
    mesh_.tally.Add(static_cast<std::int64_t>(list_.size()));
    for (std::size_t k = 1; k + 1 < list_.size(); ++k) Add(list_[0], list_[k], list_[k + 1]);
  }

  // Every third index of a run gives a triangle; every other one is turned round, so that all
  // keep the strip's facing. A triangle with two equal corners (a strip's join) has no area.
  void Strips() {
    ++mesh_.tally.strips;
    std::size_t run = 0;
    for (std::size_t k = 0; k < list_.size(); ++k) {
      if (list_[k] < 0) {
        if (list_[k] < -1) ++mesh_.tally.badFaces;
        run = 0;
        continue;
      }
      if (++run < 3) continue;
      const std::int64_t a = list_[k - 2], b = list_[k - 1], c = list_[k];
      if (a == b || b == c || a == c) continue;
      if (std::max({a, b, c}) >= vertices_) {
        ++mesh_.tally.badFaces;
        continue;
      }
      if (run % 2 == 1) Add(a, b, c); else Add(b, a, c);
      ++mesh_.tally.stripTriangles;
    }
  }

  void Add(std::int64_t a, std::int64_t b, std::int64_t c) {
    mesh_.corners.insert(mesh_.corners.end(), {static_cast<std::int32_t>(a), static_cast<std::int32_t>(b),
                                               static_cast<std::int32_t>(c)});
  }

  PlyValues& values_;
  PlainMesh& mesh_;
  const std::int64_t vertices_;  // as the header states them
  std::vector<std::int64_t> list_;
};

}  // namespace

std::optional<PlainMesh> ReadPlyStrips(std::string_view bytes, const PlyHeader& header, std::string& error) {
  PlyValues values(bytes.substr(std::min(header.dataStart, bytes.size())), header.form);
  PlainMesh mesh;
  std::uint64_t vertices = 0;
  for (const PlyElement& e : header.elements)
    if (e.name == "vertex") vertices += e.count;
  MeshReader reader(values, mesh, static_cast<std::int64_t>(std::min<std::uint64_t>(vertices, INT32_MAX)));
  for (const PlyElement& e : header.elements) {
    const std::size_t least = LeastItemBytes(e, header.form);
    if (least == 0) continue;  // items without properties hold no bytes
    // Every item takes `least` bytes at the least, so the loop ends with the data whatever the
    // count says, and nothing is sized beyond what the data can hold.
    if (e.name == "vertex") mesh.xyz.reserve(3 * std::min<std::uint64_t>(e.count, values.Left() / least + 1));
    for (std::uint64_t i = 0; i < e.count; ++i)
      if (!reader.Item(e)) {
        error = std::string(header.form == PlyForm::Ascii ? "the text ends, or holds no number, inside "
                                                          : "the file ends inside ") +
                ItemName(e) + " " + GroupedNumber(static_cast<std::int64_t>(i + 1)) +
                " of " + GroupedNumber(static_cast<std::int64_t>(e.count));
        return std::nullopt;
      }
  }
  return mesh;
}

}  // namespace veltra
