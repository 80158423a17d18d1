#include "formats/dedicated/obj_mesh.h"

#include <tiny_obj_loader.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "formats/dedicated/byte_stream.h"
#include "formats/dedicated/face_lists.h"
#include "formats/dedicated/obj_statements.h"
#include "formats/dedicated/obj_words.h"
#include "model/parallel_chunks.h"
#include "text/quantity_text.h"

namespace veltra {
namespace {

struct StopReading {};
struct NoNumber {};

// Bytes of the file a unit of progress stands for.
constexpr std::size_t kBytesPerUnit = 4096;
std::uint64_t Units(std::size_t bytes) { return bytes / kBytesPerUnit + 1; }

// A face's corner as a piece keeps it until the pieces before it are counted: a vertex number
// from 0 (a positive index names the same vertex in any piece), or one relative to the piece's
// first vertex (a negative index counts back from the last vertex defined so far, which may lie
// in an earlier piece), or none.
constexpr std::int64_t kNone = -1;
constexpr std::int64_t kRelative = std::numeric_limits<std::int64_t>::min() / 2;

// One piece of the text, as the library's callbacks hand it over.
struct ObjPiece {
  std::vector<float> xyz;
  std::vector<std::uint32_t> sizes;   // the corners of each face
  std::vector<std::int64_t> corners;  // every face's corners, as above
  std::int64_t linesAndPoints = 0;
  bool stopped = false;
  std::size_t noNumber = std::string_view::npos;  // where the first word that is no number stands
};

// The bytes a number takes written plainly, a sign and at most nine digits; 0 for 0 (a texture
// or normal number not given); -1 for more digits, which may be a number the library wrapped
// round.
int PlainBytes(int v) {
  static constexpr unsigned kPowers[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
  if (v == 0) return 0;
  const unsigned u = v < 0 ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);
  if (u >= 1000000000u) return -1;
  // 1233 / 4096 is just above log10(2): the digits of the highest power of two below u, then
  // one more where u reaches the next power of ten.
  const int digits = (std::bit_width(u) * 1233) >> 12;
  return (v < 0 ? 1 : 0) + digits + (u >= kPowers[digits] ? 1 : 0);
}

// Whether the face line `line` (CallbackLine's view) is as long as its corners written plainly
// from the numbers the library read, one blank between them: then no number was misread, as a
// misread one ("1.5", "3x", "0012", "+5") is always longer than the number read. This costs a
// few sums a corner where MisreadCorners reads every byte. A corner without a vertex number
// leaves the face out anyway, and so passes.
bool WrittenPlainly(std::string_view line, const tinyobj::index_t* indices, int count) {
  std::size_t at = 0, end = line.size();
  while (at < end && (line[at] == ' ' || line[at] == '\t')) ++at;
  while (end > at && (line[end - 1] == '\n' || line[end - 1] == '\r')) --end;
  while (end > at && (line[end - 1] == ' ' || line[end - 1] == '\t')) --end;
  std::size_t plain = 1;  // the letter
  for (int k = 0; k < count; ++k) {
    const tinyobj::index_t& i = indices[k];
    if (i.vertex_index == 0) return true;
    const int v = PlainBytes(i.vertex_index), vt = PlainBytes(i.texcoord_index), vn = PlainBytes(i.normal_index);
    if (v < 0 || vt < 0 || vn < 0) return false;
    plain += 1 + static_cast<std::size_t>(v);
    if (vt > 0 || vn > 0) plain += 1 + static_cast<std::size_t>(vt) + (vn > 0 ? 1 + static_cast<std::size_t>(vn) : 0);
  }
  return end - at == plain;
}

class ObjCollector {
 public:
  ObjCollector(ObjPiece& piece, const ByteStreamBuf& buffer, BuildProgress* progress)
      : piece_(piece), buffer_(buffer), progress_(progress) {}

  static void Vertex(void* self, tinyobj::real_t x, tinyobj::real_t y, tinyobj::real_t z, tinyobj::real_t) {
    auto& c = *static_cast<ObjCollector*>(self);
    c.piece_.xyz.push_back(x);
    c.piece_.xyz.push_back(y);
    c.piece_.xyz.push_back(z);
    const std::string_view line = CallbackLine(c.buffer_, c.next_, 'v');
    const char* textEnd = c.buffer_.Begin() + c.buffer_.Size();
    const std::size_t bad = CheckVertexWords(line, textEnd, &c.piece_.xyz[c.piece_.xyz.size() - 3]);
    if (bad != std::string_view::npos) {
      // The library would go on with the word read as 0, or as the number it begins with.
      c.piece_.noNumber = static_cast<std::size_t>(line.data() - c.buffer_.Begin()) + bad;
      throw NoNumber();
    }
    c.Look();
  }

  // The library hands the indices as it read them: from 1, negative ones counting back from
  // the last vertex defined so far, 0 for none.
  static void Face(void* self, tinyobj::index_t* indices, int count) {
    auto& c = *static_cast<ObjCollector*>(self);
    const auto defined = static_cast<std::int64_t>(c.piece_.xyz.size() / 3);
    c.piece_.sizes.push_back(static_cast<std::uint32_t>(count));
    const std::size_t first = c.piece_.corners.size();
    for (int k = 0; k < count; ++k) {
      const std::int64_t raw = indices[k].vertex_index;
      c.piece_.corners.push_back(raw > 0 ? raw - 1 : raw < 0 ? kRelative + defined + raw : kNone);
    }
    // A vertex number the library misread names no vertex: the face is left out, and told.
    const std::string_view line = CallbackLine(c.buffer_, c.next_, 'f');
    if (!WrittenPlainly(line, indices, count)) {
      std::size_t corners = MisreadCorners(line, c.misread_);
      // A face line without corners, which gives no callback, lay between.
      if (corners == 0) corners = MisreadCorners(LineBefore(c.buffer_), c.misread_);
      if (corners == static_cast<std::size_t>(count))
        for (const std::uint32_t k : c.misread_) c.piece_.corners[first + k] = kNone;
    }
    c.Look();
  }

  std::uint64_t Told() const { return told_; }

 private:
  void Look() {
    if ((++items_ & (kItemsPerLook - 1)) != 0) return;
    const std::uint64_t now = Units(buffer_.Offset());
    AddWorkDone(progress_, now - told_);
    told_ = now;
    // The library has no way to be stopped; its frames hold only what cleans up after itself.
    if (StopAsked(progress_)) throw StopReading();
  }

  ObjPiece& piece_;
  const ByteStreamBuf& buffer_;
  BuildProgress* progress_;
  std::int64_t items_ = 0;
  std::uint64_t told_ = 0;
  std::size_t next_ = 0;                 // where the line of the last callback ended
  std::vector<std::uint32_t> misread_;  // the corners of the face at hand
};

void ReadPiece(std::string_view text, ObjPiece& piece, BuildProgress* progress) {
  ByteStream stream(text);
  ObjCollector collector(piece, stream.Buffer(), progress);
  tinyobj::callback_t callbacks;
  callbacks.vertex_cb = &ObjCollector::Vertex;
  callbacks.index_cb = &ObjCollector::Face;
  std::string warning, error;
  try {
    // No material reader: a material library the file names is not opened.
    tinyobj::LoadObjWithCallback(stream, callbacks, &collector, nullptr, &warning, &error);
  } catch (const StopReading&) {
    piece.stopped = true;
    return;
  } catch (const NoNumber&) {
    return;
  }
  piece.linesAndPoints = LinesAndPoints(text);
  AddWorkDone(progress, Units(text.size()) + 1 - collector.Told());
}

// Where the pieces begin: about equal parts, each cut moved on to the start of a line, so that
// every piece holds whole lines.
std::vector<std::size_t> PieceStarts(std::string_view text, std::size_t pieceBytes) {
  const std::size_t pieces = ChunkCount(text.size(), pieceBytes);
  std::vector<std::size_t> starts = {0};
  for (std::size_t k = 1; k < pieces; ++k) {
    const std::size_t cut = text.find_first_of("\n\r", std::max(ChunkStart(0, text.size(), pieces, k), starts.back()));
    if (cut == std::string_view::npos) break;
    if (cut + 1 > starts.back() && cut + 1 < text.size()) starts.push_back(cut + 1);
  }
  starts.push_back(text.size());
  return starts;
}

// The pieces in order as one mesh: the vertices one after another, each face's relative
// corners counted from its piece's first vertex, then every face checked against all vertices.
PlainMesh Joined(std::vector<ObjPiece>& pieces) {
  PlainMesh mesh;
  std::vector<std::int64_t> firstVertex;
  std::int64_t vertices = 0;
  for (const ObjPiece& p : pieces) {
    firstVertex.push_back(vertices);
    vertices += static_cast<std::int64_t>(p.xyz.size() / 3);
  }
  if (pieces.size() == 1) {
    mesh.xyz = std::move(pieces[0].xyz);
  } else {
    std::size_t all = 0;
    for (const ObjPiece& p : pieces) all += p.xyz.size();
    mesh.xyz.reserve(all);
    for (ObjPiece& p : pieces) {
      mesh.xyz.insert(mesh.xyz.end(), p.xyz.begin(), p.xyz.end());
      std::vector<float>().swap(p.xyz);
    }
  }
  FaceLists faces(mesh, static_cast<std::int64_t>(mesh.xyz.size() / 3));
  std::vector<std::int64_t> face;
  for (std::size_t n = 0; n < pieces.size(); ++n) {
    const ObjPiece& p = pieces[n];
    const std::int64_t base = firstVertex[n];
    std::size_t at = 0;
    for (std::uint32_t size : p.sizes) {
      face.resize(size);
      for (std::uint32_t k = 0; k < size; ++k) {
        const std::int64_t c = p.corners[at + k];
        face[k] = c == kNone ? kNone : c < kRelative / 2 ? base + (c - kRelative) : c;
      }
      faces.Fan(face);
      at += size;
    }
    mesh.tally.pointsAndLines += p.linesAndPoints;
  }
  return mesh;
}

// `line 12: "blah" is no number`, of the first such word in the text.
std::optional<std::string> NoNumberText(std::string_view bytes, const std::vector<std::size_t>& starts,
                                        const std::vector<ObjPiece>& pieces) {
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    if (pieces[k].noNumber == std::string_view::npos) continue;
    const std::size_t at = starts[k] + pieces[k].noNumber;
    return "line " + GroupedNumber(static_cast<std::int64_t>(LineNumberAt(bytes, at))) + ": \"" +
           QuotedWord(bytes, at) + "\" is no number";
  }
  return std::nullopt;
}

}  // namespace

std::optional<PlainMesh> ReadObjMesh(std::string_view bytes, std::string& error, BuildProgress* progress,
                                     std::size_t pieceBytes) {
  const std::vector<std::size_t> starts = PieceStarts(bytes, pieceBytes);
  std::vector<ObjPiece> pieces(starts.size() - 1);
  std::uint64_t units = 0;
  for (std::size_t k = 0; k + 1 < starts.size(); ++k) units += Units(starts[k + 1] - starts[k]) + 1;
  AddWorkAhead(progress, units);
  RunChunks(pieces.size(), [&](std::size_t k) {
    ReadPiece(bytes.substr(starts[k], starts[k + 1] - starts[k]), pieces[k], progress);
  });
  for (const ObjPiece& p : pieces)
    if (p.stopped) return std::nullopt;
  if (std::optional<std::string> noNumber = NoNumberText(bytes, starts, pieces)) {
    error = std::move(*noNumber);
    return std::nullopt;
  }
  return Joined(pieces);
}

}  // namespace veltra
