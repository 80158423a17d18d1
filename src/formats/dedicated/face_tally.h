#pragma once
// What the faces of a file gave, counted as they are turned into triangles: the panel's note
// on split polygons and the reason for faces left out are made from it.
#include <cstdint>
#include <string>

namespace veltra {

struct FaceTally {
  std::int64_t triangles = 0;         // faces of three corners
  std::int64_t quads = 0;             // faces of four corners, two triangles each
  std::int64_t polygons = 0;          // faces of five corners or more
  std::int64_t polygonTriangles = 0;  // the triangles the polygons gave
  std::int64_t strips = 0;            // triangle strips (PLY "tristrips")
  std::int64_t stripTriangles = 0;
  std::int64_t pointsAndLines = 0;    // faces of one or two corners, not drawn
  std::int64_t badFaces = 0;          // faces that name a vertex the file does not have

  std::int64_t Built() const { return triangles + 2 * quads + polygonTriangles + stripTriangles; }
  // One face of `corners` corners whose every index is in range: counted, and how many
  // triangles the fan gives (corners - 2, none below three corners).
  std::int64_t Add(std::int64_t corners);
  // Another tally's counts added to these (the parts of one file read apart).
  FaceTally& operator+=(const FaceTally& other);
};

// "12,000 quads split into 24,000 triangles; 40 lines and points ignored"; empty when every
// face was a triangle.
std::string SplitNote(const FaceTally& tally);
// "3 of 1,003 faces name a vertex the file does not have and are left out"; empty when none.
std::string LeftOutReason(const FaceTally& tally);
// What a file that gives no triangle held: "no triangles (8 points, 4 lines and points)".
std::string NoTrianglesReason(const FaceTally& tally, std::int64_t vertices);

}  // namespace veltra
