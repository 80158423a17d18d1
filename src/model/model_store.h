#pragma once
// The one model the program shows. Index 0 of every array is reserved: model points are
// 1..N and triangles 1..M. Before the first build the arrays are empty and both counts read
// -1, as the information panel shows them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/model_records.h"
#include "model/point_records.h"

namespace veltra {

struct ModelExtents {
  float maxX = 0, minX = 0, maxY = 0, minY = 0, maxZ = 0, minZ = 0;
};

// Parts of the build protocol that a build may leave for later, so that its model shows
// sooner: the gradient colours of every point and triangle (their keys, the extents and every
// centerZ are made all the same) and the listing. CompleteModel makes what was left.
struct LaterParts {
  bool colours = false;
  bool listing = false;
};

// The vertices of a triangle as the build made it, kept for a listing left for later: the
// triangles themselves change their order with every depth sort.
struct TriangleVertices {
  std::int32_t vertex1 = 0, vertex2 = 0, vertex3 = 0;
};

// How the model of the next build into a store is to be drawn, for the memory check before
// that build (whoever builds sets it): its frames' display mode, and the counts of the model
// the program shows meanwhile, whose frame buffers those frames take over.
struct DrawingPlan {
  std::int32_t displayType = 3;
  std::int64_t shownPoints = 0;
  std::int64_t shownTriangles = 0;
  // What the shown model's arrays and listing hold: gone once the new model has taken its
  // place, before a listing left for later is made.
  std::uint64_t shownBytes = 0;
  bool drawn = true;  // false: no frame will draw it (the information text alone is made)
};

struct ModelStore {
  PointRecords Points;  // 0..N; element 0 is the culling pass's scratch normal
  // Empty until a frame in points mode makes it, then 0..N: the points in drawing order.
  std::vector<ModelPoint> DrawPoints;
  std::vector<ModelTriangle> Triangles;  // 0..M
  ModelExtents Extents;
  float TriangleZMax = 0;
  float TriangleZMin = 0;
  float ModelRadius = 0;
  // Points with a coordinate that is no finite number (a NaN or an infinity, which a damaged
  // or hand-made file may hold): they have no place in the picture. They count for no extent
  // and no fit, their working coordinates are NaN after every fit and reset, so no frame
  // draws them or a triangle they are a corner of. Their source coordinates stay as they
  // were read. Set with the extents.
  std::int64_t PointsWithoutPlace = 0;
  // The listing (BuildModelListing), shared with whoever shows it: the information panel keeps
  // this pointer, not a copy. Null before the first listing; a listing is replaced whole,
  // never changed in place.
  std::shared_ptr<const std::string> Listing;
  // Grows by one whenever BuildModelListing replaces the listing, so a view of it can tell
  // cheaply whether it changed.
  std::uint64_t ListingVersion = 0;
  // What the next build into this store may leave for later (whoever builds asks for it),
  // and what the last build left: until CompleteModel, every gradientColor is 0 while
  // colours are left, and Listing is null while the listing is (ListedTriangles keeps the
  // build's order of the triangles for it).
  LaterParts LeaveForLater;
  DrawingPlan Frames;
  LaterParts Pending;
  std::vector<TriangleVertices> ListedTriangles;
  // Instead of that copy, when triangle j of the build named points 3j - 2, 3j - 1 and 3j for
  // every j (every STL file): the number of triangles; -1 otherwise.
  std::int32_t ListedInThrees = -1;
  // The model's y runs up the screen: STL files give right-handed coordinates with y up, so
  // their parts would otherwise show mirrored. The projection turns screen y round while it is
  // set, and the vertical drag and "Up"/"Down" follow the picture. Every build clears it; the
  // model file dispatch sets it for an STL file that built a model.
  bool YUp = false;
  // What the information panel adds to the file's name about how its model was made ("12,000
  // quads split into 24,000 triangles"); empty for most models. Every build clears it.
  std::string SourceNote;

  // N and M: the upper index of the array, -1 while it does not exist.
  std::int32_t PointCount() const { return static_cast<std::int32_t>(Points.size()) - 1; }
  std::int32_t TriangleCount() const { return static_cast<std::int32_t>(Triangles.size()) - 1; }
  // The text of the listing; empty while there is none.
  const std::string& ModelListing() const;
};

// DrawPoints is empty (no frame in points mode since the build made the model) or the size of
// Points: a frame in points mode makes it (PrepareDrawPoints) and copies every record whole.
inline bool DrawPointsInStep(const ModelStore& store) {
  return store.DrawPoints.empty() || store.DrawPoints.size() == store.Points.size();
}

// The working coordinates of the point a triangle names. A vertex index outside 1..N reads
// as the origin, so no triangle of a hand-written or damaged file reads outside Points.
inline Vertex3 VertexAt(const ModelStore& store, std::int32_t index) {
  if (index < 1 || index >= static_cast<std::int32_t>(store.Points.size())) return {0, 0, 0};
  const ModelPoint& p = store.Points[static_cast<std::size_t>(index)];
  return {p.x, p.y, p.z};
}
// True when the index names a model point.
inline bool IsModelPoint(const ModelStore& store, std::int32_t index) {
  return index >= 1 && index < static_cast<std::int32_t>(store.Points.size());
}

void ComputePointExtents(ModelStore& store);
void ComputeTriangleExtents(ModelStore& store);
void SetPointColors(ModelStore& store);
void SetTriangleColors(ModelStore& store);
void BuildModelListing(ModelStore& store);
// The end of a build that leaves its listing for later: the triangles' vertices kept in the
// build's order, Listing null, Pending.listing set.
void LeaveListingForLater(ModelStore& store);
// The parts a build left for later, each exactly as the build would have made it whatever the
// frames did meanwhile: the colours of Points, of DrawPoints and of Triangles from each
// record's own key, and the listing from the source coordinates and the kept vertices. Each
// does nothing when its part was not left.
void CompleteColours(ModelStore& store);
void CompleteListing(ModelStore& store);
void CompleteModel(ModelStore& store);
// Working coordinates := source coordinates, in Points and DrawPoints (NaN for a point
// without a place).
void ResetModel(ModelStore& store);
// Working coordinates := source coordinates centred on the model's centre and scaled so the
// bounding sphere of the points that have a place spans 90 % of the shorter side of a
// width x height graphic area (NaN for a point without a place).
void ScaleToFit(ModelStore& store, int width, int height);

}  // namespace veltra
