/*
 * Sorts faces by their number of corners into counts, and words those counts as English notes. Add
 * takes one face at a time and operator+= merges whole tallies; strips and bad faces bypass Add,
 * as FaceLists raises those fields itself. The text functions only read the tally, so they need it
 * complete.
 */
#include "formats/dedicated/face_tally.h"

#include <string_view>

#include "text/quantity_text.h"

namespace veltra {
namespace {

std::string Counted(std::int64_t n, std::string_view one, std::string_view many) {
  std::string text = GroupedNumber(n) + " ";
  text += n == 1 ? one : many;
  return text;
}

void Join(std::string& out, const std::string& part) {
  if (!out.empty()) out += "; ";
  out += part;
}

}  // namespace

std::int64_t FaceTally::Add(std::int64_t corners) {
  // A face of no corners lands here too, and returning 0 keeps corners - 2 from going negative.
  if (corners < 3) {
    ++pointsAndLines;
    return 0;
  }
  if (corners == 3) {
    ++triangles;
  } else if (corners == 4) {
    ++quads;
  } else {
    ++polygons;
    // Polygons differ in size, so their triangles are summed: five and six corners give 3 + 4 = 7.
    polygonTriangles += corners - 2;
  }
  return corners - 2;
}

// A field added to the struct must be added here as well, or merging loses its count.
FaceTally& FaceTally::operator+=(const FaceTally& o) {
  triangles += o.triangles;
  quads += o.quads;
  polygons += o.polygons;
  polygonTriangles += o.polygonTriangles;
  strips += o.strips;
  stripTriangles += o.stripTriangles;
  pointsAndLines += o.pointsAndLines;
  badFaces += o.badFaces;
  return *this;
}

std::string SplitNote(const FaceTally& t) {
  std::string note;
  if (t.quads > 0)
    Join(note, Counted(t.quads, "quad", "quads") + " split into " + Counted(2 * t.quads, "triangle", "triangles"));
  if (t.polygons > 0)
    Join(note, Counted(t.polygons, "polygon", "polygons") + " split into " +
                   Counted(t.polygonTriangles, "triangle", "triangles"));
  if (t.strips > 0)
    Join(note, Counted(t.strips, "triangle strip", "triangle strips") + " split into " +
                   Counted(t.stripTriangles, "triangle", "triangles"));
  if (t.pointsAndLines > 0) Join(note, Counted(t.pointsAndLines, "line or point", "lines and points") + " ignored");
  return note;
}

std::string LeftOutReason(const FaceTally& t) {
  if (t.badFaces == 0) return {};
  // Triangles made from polygons and strips stay out of this sum, which counts faces: 2 bad, 5
  // quads and 1 strip give "2 of 8 faces".
  const std::int64_t all = t.badFaces + t.triangles + t.quads + t.polygons + t.strips + t.pointsAndLines;
  return GroupedNumber(t.badFaces) + " of " + Counted(all, "face", "faces") +
         (t.badFaces == 1 ? " names a vertex the file does not have and is left out"
                          : " name a vertex the file does not have and are left out");
}

std::string NoTrianglesReason(const FaceTally& t, std::int64_t vertices) {
  std::string held = Counted(vertices, "vertex", "vertices");
  if (t.pointsAndLines > 0) held += ", " + Counted(t.pointsAndLines, "line or point", "lines and points");
  if (t.badFaces > 0) held += ", " + Counted(t.badFaces, "face", "faces") + " naming vertices it does not have";
  return "no triangles (" + held + ")";
}

}  // namespace veltra
