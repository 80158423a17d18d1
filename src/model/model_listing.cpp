#include <string>
#include <vector>

#include "model/listing_numbers.h"
#include "model/model_store.h"
#include "model/parallel_chunks.h"

namespace veltra {
namespace {

constexpr std::size_t kGrain = 1 << 16;

// The lines of points [begin, end): CRLF, x with "00", y and z with " 00".
void ListPoints(const ModelStore& store, std::size_t begin, std::size_t end, std::string& out) {
  out.reserve(out.size() + (end - begin) * 20);
  char line[4 + 3 * (kListingNumberMax + 1)];
  for (std::size_t i = begin; i < end; ++i) {
    const ModelPoint& p = store.Points[i];
    char* q = line;
    *q++ = '\r';
    *q++ = '\n';
    q = WriteMaskedWhole(q, p.x);
    *q++ = ' ';
    q = WriteMaskedWhole(q, p.y);
    *q++ = ' ';
    q = WriteMaskedWhole(q, p.z);
    out.append(line, static_cast<std::size_t>(q - line));
  }
}

// The lines of triangles [begin, end): CRLF and the three vertex indices.
void ListTriangles(const ModelStore& store, std::size_t begin, std::size_t end, std::string& out) {
  out.reserve(out.size() + (end - begin) * 24);
  char line[4 + 3 * kListingNumberMax];
  for (std::size_t j = begin; j < end; ++j) {
    const ModelTriangle& t = store.Triangles[j];
    char* q = line;
    *q++ = '\r';
    *q++ = '\n';
    q = WriteIndexNumber(q, t.vertex1);
    q = WriteIndexNumber(q, t.vertex2);
    q = WriteIndexNumber(q, t.vertex3);
    out.append(line, static_cast<std::size_t>(q - line));
  }
}

// Lists items 1..count in chunks on several threads; the chunks joined in order are the text
// one pass would give.
template <class List>
std::vector<std::string> ListInChunks(std::int32_t count, List list) {
  if (count < 1) return {};
  const std::size_t last = static_cast<std::size_t>(count) + 1;
  const std::size_t chunks = ChunkCount(last - 1, kGrain);
  std::vector<std::string> parts(chunks);
  RunChunks(chunks, [&](std::size_t k) {
    list(ChunkStart(1, last, chunks, k), ChunkStart(1, last, chunks, k + 1), parts[k]);
  });
  return parts;
}

}  // namespace

void BuildModelListing(ModelStore& store) {
  const std::vector<std::string> points = ListInChunks(
      store.PointCount(),
      [&](std::size_t b, std::size_t e, std::string& out) { ListPoints(store, b, e, out); });
  const std::vector<std::string> triangles = ListInChunks(
      store.TriangleCount(),
      [&](std::size_t b, std::size_t e, std::string& out) { ListTriangles(store, b, e, out); });

  static constexpr char kPointsHead[] = "Points:";
  static constexpr char kTrianglesHead[] = "\r\n\r\nTriangles:";
  std::size_t total = sizeof kPointsHead + sizeof kTrianglesHead;
  for (const std::string& s : points) total += s.size();
  for (const std::string& s : triangles) total += s.size();

  std::string listing;
  listing.reserve(total);
  listing += kPointsHead;
  for (const std::string& s : points) listing += s;
  listing += kTrianglesHead;
  for (const std::string& s : triangles) listing += s;
  store.ModelListing = std::move(listing);
  ++store.ListingVersion;
}

}  // namespace veltra
