#include <atomic>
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

// A point's line: CRLF, x with the mask "00", y and z with " 00", of the working or the
// source coordinates. Away from the end of its chunk a line may write past its own end, since
// the text after overwrites it; near the end (`nearEnd`) it must not.
template <PointCoordinates kWhich>
struct PointLines {
  static std::size_t Length(const std::vector<ModelPoint>& points, std::size_t begin, std::size_t end) {
    return PointLinesLength(points.data() + begin, end - begin, kWhich);
  }
  static char* Write(char* q, const ModelPoint& p, bool nearEnd) {
    const float* xyz = ListedXyz(p, kWhich);
    *q++ = '\r';
    *q++ = '\n';
    if (nearEnd) {
      q = WriteMaskedWhole(q, xyz[0]);
      *q++ = ' ';
      q = WriteMaskedWhole(q, xyz[1]);
      *q++ = ' ';
      return WriteMaskedWhole(q, xyz[2]);
    }
    q = WriteMaskedWholeOver(q, xyz[0]);
    *q++ = ' ';
    q = WriteMaskedWholeOver(q, xyz[1]);
    *q++ = ' ';
    return WriteMaskedWholeOver(q, xyz[2]);
  }
};

// A triangle's line: CRLF and the three vertex indices, of a ModelTriangle or of the vertices
// kept for a listing left for later.
struct TriangleLines {
  template <class Triangles>
  static std::size_t Length(const Triangles& triangles, std::size_t begin, std::size_t end) {
    std::size_t total = 0;
    for (std::size_t j = begin; j < end; ++j) {
      const auto t = triangles[j];
      total += 2 + IndexNumberLength(t.vertex1) + IndexNumberLength(t.vertex2) +
               IndexNumberLength(t.vertex3);
    }
    return total;
  }
  template <class Triangle>
  static char* Write(char* q, const Triangle& t, bool nearEnd) {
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

// Triangle j names points 3j - 2, 3j - 1 and 3j, as every facet of an STL file does.
struct TrianglesInThrees {
  TriangleVertices operator[](std::size_t j) const {
    const auto last = static_cast<std::int32_t>(3 * j);
    return {last - 2, last - 1, last};
  }
};

// The lines of items 1..count, cut into chunks that threads measure first and then write
// straight to their place in the listing, so the text is that of one pass in order.
template <class Lines, class Items>
class ChunkedLines {
 public:
  ChunkedLines(const Items& items, std::int32_t count)
      : items_(items),
        last_(count < 1 ? 1 : static_cast<std::size_t>(count) + 1),
        chunks_(ChunkCount(last_ - 1, kGrain)),
        sizes_(chunks_) {}

  // Measures every chunk; returns the length of all lines.
  std::size_t Measure() {
    RunChunks(chunks_, [&](std::size_t k) {
      sizes_[k] = Lines::Length(items_, Begin(k), Begin(k + 1));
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

  const Items& items_;
  std::size_t last_;
  std::size_t chunks_;
  std::vector<std::size_t> sizes_;
};

// The listing of points 1..n (their working or source coordinates) and of triangles 1..m
// (records with vertex1..vertex3, index 0 unused), in a new text.
template <PointCoordinates kWhich, class Triangles>
std::shared_ptr<const std::string> ListingOf(const std::vector<ModelPoint>& pointRecords, std::int32_t n,
                                             const Triangles& triangleRecords, std::int32_t m) {
  ChunkedLines<PointLines<kWhich>, std::vector<ModelPoint>> points(pointRecords, n);
  ChunkedLines<TriangleLines, Triangles> triangles(triangleRecords, m);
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
  return listing;
}

}  // namespace

const std::string& ModelStore::ModelListing() const {
  static const std::string none;
  return Listing ? *Listing : none;
}

void BuildModelListing(ModelStore& store) {
  store.Listing = ListingOf<PointCoordinates::Working>(store.Points, store.PointCount(),
                                                        store.Triangles, store.TriangleCount());
  ++store.ListingVersion;
}

namespace {

bool NumberedInThrees(const ModelStore& store) {
  std::atomic<bool> inThrees{true};
  const TrianglesInThrees threes;
  ForEachChunk(1, store.Triangles.size(), kGrain, [&](std::size_t begin, std::size_t end) {
    for (std::size_t j = begin; j < end && inThrees.load(std::memory_order_relaxed); ++j) {
      const ModelTriangle& t = store.Triangles[j];
      const TriangleVertices v = threes[j];
      if (t.vertex1 != v.vertex1 || t.vertex2 != v.vertex2 || t.vertex3 != v.vertex3) inThrees = false;
    }
  });
  return inThrees.load();
}

}  // namespace

void LeaveListingForLater(ModelStore& store) {
  const std::int32_t m = store.TriangleCount();
  std::vector<TriangleVertices>& kept = store.ListedTriangles;
  kept.clear();
  // Triangles numbered in threes (every STL file) need no copy of their order.
  store.ListedInThrees = m >= 1 && 3 * static_cast<std::int64_t>(m) <= store.PointCount() && NumberedInThrees(store)
                             ? m
                             : -1;
  if (store.ListedInThrees < 0) {
    ResizeLarge(kept, m < 1 ? 0 : static_cast<std::size_t>(m) + 1);
    ForEachChunk(1, kept.size(), kGrain, [&](std::size_t begin, std::size_t end) {
      for (std::size_t j = begin; j < end; ++j) {
        const ModelTriangle& t = store.Triangles[j];
        kept[j] = {t.vertex1, t.vertex2, t.vertex3};
      }
    });
  }
  store.Listing.reset();
  store.Pending.listing = true;
  ++store.ListingVersion;
}

void CompleteListing(ModelStore& store) {
  if (!store.Pending.listing) return;
  // The sources are the working coordinates as the build left them, and the kept vertices the
  // triangles in the build's order: the listing the build would have made.
  const std::int32_t n = store.PointCount();
  if (store.ListedInThrees >= 0)
    store.Listing = ListingOf<PointCoordinates::Source>(store.Points, n, TrianglesInThrees{},
                                                        store.ListedInThrees);
  else
    store.Listing = ListingOf<PointCoordinates::Source>(
        store.Points, n, store.ListedTriangles, static_cast<std::int32_t>(store.ListedTriangles.size()) - 1);
  std::vector<TriangleVertices>().swap(store.ListedTriangles);
  store.ListedInThrees = -1;
  store.Pending.listing = false;
  ++store.ListingVersion;
}

}  // namespace veltra
