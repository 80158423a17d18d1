#include <string>
#include <vector>

#include "model/fresh_memory.h"
#include "model/listing_lengths.h"
#include "model/listing_numbers.h"
#include "model/model_store.h"
#include "model/parallel_chunks.h"

namespace veltra {
namespace {

constexpr std::size_t kGrain = 1 << 16;
// A line and the junk its fast writers may leave after it fit in this many characters.
constexpr std::ptrdiff_t kNearEnd = 2 + 3 * (kListingNumberMax + 1) + kListingNumberMax;
constexpr char kPointsHead[] = "Points:";
constexpr char kTrianglesHead[] = "\r\n\r\nTriangles:";

// A point's line: CRLF, x with the mask "00", y and z with " 00". Away from the end of its
// chunk a line may write past its own end, since the text after overwrites it; near the end
// (`nearEnd`) it must not.
struct PointLines {
  static std::size_t Length(const ModelPoint* points, std::size_t count) {
    return PointLinesLength(points, count);
  }
  static char* Write(char* q, const ModelPoint& p, bool nearEnd) {
    *q++ = '\r';
    *q++ = '\n';
    if (nearEnd) {
      q = WriteMaskedWhole(q, p.x);
      *q++ = ' ';
      q = WriteMaskedWhole(q, p.y);
      *q++ = ' ';
      return WriteMaskedWhole(q, p.z);
    }
    q = WriteMaskedWholeOver(q, p.x);
    *q++ = ' ';
    q = WriteMaskedWholeOver(q, p.y);
    *q++ = ' ';
    return WriteMaskedWholeOver(q, p.z);
  }
};

// A triangle's line: CRLF and the three vertex indices.
struct TriangleLines {
  static std::size_t Length(const ModelTriangle* triangles, std::size_t count) {
    std::size_t total = 0;
    for (std::size_t j = 0; j < count; ++j) {
      const ModelTriangle& t = triangles[j];
      total += 2 + IndexNumberLength(t.vertex1) + IndexNumberLength(t.vertex2) +
               IndexNumberLength(t.vertex3);
    }
    return total;
  }
  static char* Write(char* q, const ModelTriangle& t, bool nearEnd) {
    *q++ = '\r';
    *q++ = '\n';
    if (nearEnd) {
      q = WriteIndexNumber(q, t.vertex1);
      q = WriteIndexNumber(q, t.vertex2);
      return WriteIndexNumber(q, t.vertex3);
    }
    q = WriteIndexNumberOver(q, t.vertex1);
    q = WriteIndexNumberOver(q, t.vertex2);
    return WriteIndexNumberOver(q, t.vertex3);
  }
};

// The lines of items 1..count, cut into chunks that threads measure first and then write
// straight to their place in the listing, so the text is that of one pass in order.
template <class Lines, class Record>
class ChunkedLines {
 public:
  ChunkedLines(const std::vector<Record>& items, std::int32_t count)
      : items_(items),
        last_(count < 1 ? 1 : static_cast<std::size_t>(count) + 1),
        chunks_(ChunkCount(last_ - 1, kGrain)),
        sizes_(chunks_) {}

  // Measures every chunk; returns the length of all lines.
  std::size_t Measure() {
    RunChunks(chunks_, [&](std::size_t k) {
      sizes_[k] = Lines::Length(items_.data() + Begin(k), Begin(k + 1) - Begin(k));
    });
    std::size_t total = 0;
    for (std::size_t s : sizes_) total += s;
    return total;
  }

  // Writes the lines at out, which holds Measure() characters.
  void Write(char* out) const {
    std::vector<char*> starts(chunks_);
    for (std::size_t k = 0; k < chunks_; ++k) {
      starts[k] = out;
      out += sizes_[k];
    }
    RunChunks(chunks_, [&](std::size_t k) {
      char* q = starts[k];
      const char* const chunkEnd = q + sizes_[k];
      for (std::size_t i = Begin(k), end = Begin(k + 1); i < end; ++i)
        q = Lines::Write(q, items_[i], chunkEnd - q < kNearEnd);
    });
  }

 private:
  std::size_t Begin(std::size_t k) const { return ChunkStart(1, last_, chunks_, k); }

  const std::vector<Record>& items_;
  std::size_t last_;
  std::size_t chunks_;
  std::vector<std::size_t> sizes_;
};

}  // namespace

const std::string& ModelStore::ModelListing() const {
  static const std::string none;
  return Listing ? *Listing : none;
}

void BuildModelListing(ModelStore& store) {
  ChunkedLines<PointLines, ModelPoint> points(store.Points, store.PointCount());
  ChunkedLines<TriangleLines, ModelTriangle> triangles(store.Triangles, store.TriangleCount());
  const std::size_t pointsHead = sizeof kPointsHead - 1;
  const std::size_t trianglesHead = sizeof kTrianglesHead - 1;
  const std::size_t pointsSize = points.Measure();
  const std::size_t total = pointsHead + pointsSize + trianglesHead + triangles.Measure();

  // A new text each time: the listing before may still be shown. Fresh memory for a large
  // listing is mapped on several threads first, which costs less than faulting it page by page.
  auto listing = std::make_shared<std::string>();
  listing->reserve(total);
  PrepareLargeMemory(listing->data(), total);
  listing->resize(total);
  char* out = listing->data();
  out = std::copy_n(kPointsHead, pointsHead, out);
  points.Write(out);
  out = std::copy_n(kTrianglesHead, trianglesHead, out + pointsSize);
  triangles.Write(out);
  store.Listing = std::move(listing);
  ++store.ListingVersion;
}

}  // namespace veltra
