#include "formats/obj_mesh.h"

#include <tiny_obj_loader.h>

#include <cstdint>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <span>
#include <limits>
#include <vector>

#include "formats/byte_stream.h"
#include "formats/face_lists.h"
#include "formats/mesh_build.h"

namespace veltra {
namespace {

struct StopReading {};

// Bytes of the file a unit of progress stands for.
constexpr std::size_t kBytesPerUnit = 4096;

// What the library's callbacks hand over. A face whose vertices are all defined before it, as
// in the files exporters write, becomes triangles at once. A positive index may also name a
// vertex defined after the face; a reading that meets one is done again keeping every face
// until the end, when the vertices are known (`deferred`), so the triangles stay in the
// file's order.
class ObjCollector {
 public:
  ObjCollector(const ByteStreamBuf& buffer, BuildProgress* progress, bool deferred)
      : buffer_(buffer), progress_(progress), deferred_(deferred) {}

  static void Vertex(void* self, tinyobj::real_t x, tinyobj::real_t y, tinyobj::real_t z, tinyobj::real_t) {
    auto& c = *static_cast<ObjCollector*>(self);
    c.mesh_.xyz.push_back(x);
    c.mesh_.xyz.push_back(y);
    c.mesh_.xyz.push_back(z);
    if (x == 0 || y == 0 || z == 0) c.NonFinite();
    c.Look();
  }

  // The library hands the indices as written: from 1, negative ones counting back from the
  // last vertex defined so far, 0 for none.
  static void Face(void* self, tinyobj::index_t* indices, int count) {
    auto& c = *static_cast<ObjCollector*>(self);
    const auto defined = static_cast<std::int64_t>(c.mesh_.xyz.size() / 3);
    c.face_.resize(static_cast<std::size_t>(count));
    bool later = false;
    for (int k = 0; k < count; ++k) {
      const std::int64_t raw = indices[k].vertex_index;
      const std::int64_t v = raw > 0 ? raw - 1 : raw < 0 ? defined + raw : -1;
      c.face_[static_cast<std::size_t>(k)] = v < std::numeric_limits<std::int32_t>::max() ? v : -1;
      later = later || v >= defined;
    }
    if (c.deferred_) {
      c.sizes_.push_back(static_cast<std::uint32_t>(count));
      c.kept_.insert(c.kept_.end(), c.face_.begin(), c.face_.end());
    } else if (later) {
      c.namesLater_ = true;
    } else {
      FaceLists(c.mesh_, defined).Fan(c.face_);
    }
    c.Look();
  }

  // True when a face named a vertex after its own (only without `deferred`): the mesh is not whole.
  bool NamesLater() const { return namesLater_; }

  PlainMesh Finish(std::int64_t linesAndPoints) {
    FaceLists faces(mesh_, static_cast<std::int64_t>(mesh_.xyz.size() / 3));
    std::size_t at = 0;
    for (std::uint32_t size : sizes_) {
      faces.Fan(std::span<const std::int64_t>(kept_).subspan(at, size));
      at += size;
    }
    mesh_.tally.pointsAndLines += linesAndPoints;
    AddWorkDone(progress_, Units(buffer_.Offset() + buffer_.Left()) - told_);
    return std::move(mesh_);
  }

  static std::uint64_t Units(std::size_t bytes) { return bytes / kBytesPerUnit + 1; }

 private:
  void Look() {
    if ((++items_ & (kFacesPerLook - 1)) != 0) return;
    const std::uint64_t now = Units(buffer_.Offset());
    AddWorkDone(progress_, now - told_);
    told_ = now;
    // The library has no way to be stopped; its frames hold only what cleans up after itself.
    if (StopAsked(progress_)) throw StopReading();
  }

  // The library reads "nan" and "inf" as no number, which it gives as 0: the words of the line
  // just read are looked at again where it gave 0, so that such a coordinate stays what the
  // file says (the model then tells of the points without a place).
  void NonFinite() {
    const char* begin = buffer_.Begin();
    std::size_t end = buffer_.Offset();
    while (end > 0 && (begin[end - 1] == '\n' || begin[end - 1] == '\r')) --end;
    std::size_t start = end;
    while (start > 0 && begin[start - 1] != '\n' && begin[start - 1] != '\r') --start;
    const std::string_view line(begin + start, end - start);
    float* xyz = &mesh_.xyz[mesh_.xyz.size() - 3];
    std::size_t at = line.find('v') + 1;  // the library called this for a line "v ..."
    for (int k = 0; k < 3 && at < line.size(); ++k) {
      while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
      if (at == line.size()) break;
      const std::size_t word = at;
      while (at < line.size() && line[at] != ' ' && line[at] != '\t') ++at;
      const char* first = line.data() + word + (line[word] == '+' ? 1 : 0);
      double value = 0;
      const auto r = std::from_chars(first, line.data() + at, value);
      if (xyz[k] == 0 && r.ec == std::errc() && r.ptr == line.data() + at && !std::isfinite(value))
        xyz[k] = static_cast<float>(value);
    }
  }

  const ByteStreamBuf& buffer_;
  BuildProgress* progress_;
  const bool deferred_;
  PlainMesh mesh_;
  std::vector<std::int64_t> face_;
  bool namesLater_ = false;
  std::vector<std::uint32_t> sizes_;  // deferred: the corners of each face
  std::vector<std::int64_t> kept_;    // deferred: every face's vertex numbers from 0, -1 for none
  std::int64_t items_ = 0;
  std::uint64_t told_ = 0;
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The library's callbacks pass over lines `l` and points `p`; they are counted here, as the
// panel tells them: a line through k vertices is k - 1 segments, a point statement of k
// vertices k points. Only where such a letter begins a statement is its line looked at.
std::int64_t LinesAndPoints(std::string_view text) {
  std::int64_t count = 0;
  for (char letter : {'l', 'p'}) {
    for (std::size_t at = text.find(letter); at != std::string_view::npos; at = text.find(letter, at + 1)) {
      std::size_t start = at;
      while (start > 0 && IsBlank(text[start - 1])) --start;
      if (start > 0 && text[start - 1] != '\n' && text[start - 1] != '\r') continue;
      if (at + 1 >= text.size() || !IsBlank(text[at + 1])) continue;
      std::int64_t words = 0;
      std::size_t k = at + 1;
      for (; k < text.size() && text[k] != '\n' && text[k] != '\r'; ++k)
        if (!IsBlank(text[k]) && IsBlank(text[k - 1])) ++words;
      count += letter == 'p' ? words : std::max<std::int64_t>(words - 1, 0);
      at = k - 1;
    }
  }
  return count;
}

// One reading of the whole text; nullopt when a stop was asked.
std::optional<PlainMesh> ReadOnce(std::string_view bytes, BuildProgress* progress, bool deferred, bool& namesLater) {
  ByteStream stream(bytes);
  ObjCollector collector(stream.Buffer(), progress, deferred);
  AddWorkAhead(progress, ObjCollector::Units(bytes.size()));
  tinyobj::callback_t callbacks;
  callbacks.vertex_cb = &ObjCollector::Vertex;
  callbacks.index_cb = &ObjCollector::Face;
  std::string warning, error;
  try {
    // No material reader: a material library the file names is not opened.
    tinyobj::LoadObjWithCallback(stream, callbacks, &collector, nullptr, &warning, &error);
  } catch (const StopReading&) {
    return std::nullopt;
  }
  namesLater = collector.NamesLater();
  if (namesLater) return std::nullopt;
  return collector.Finish(LinesAndPoints(bytes));
}

}  // namespace

std::optional<PlainMesh> ReadObjMesh(std::string_view bytes, BuildProgress* progress) {
  bool namesLater = false;
  std::optional<PlainMesh> mesh = ReadOnce(bytes, progress, false, namesLater);
  if (namesLater) mesh = ReadOnce(bytes, progress, true, namesLater);
  return mesh;
}

}  // namespace veltra
