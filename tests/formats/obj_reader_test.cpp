// The OBJ reader on pieces of the text read by several threads: whatever the number of pieces
// and threads, the mesh is the one a single reading gives, with negative indices reaching back
// into earlier pieces, faces naming later vertices, lines and points, and words that are no
// finite number.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "formats/dedicated/obj_mesh.h"
#include "support/forced_workers.h"

namespace veltra {
namespace {

// A strip of quads along x, written the way exporters vary it: every vertex line followed by
// faces that count back to it, a face naming a vertex defined further on, blank and comment
// lines, lines and points, carriage returns.
std::string StripText() {
  std::string t = "# strip\r\nmtllib none.mtl\nv 0 0 0\nv 0 1 0\n";
  for (int i = 1; i <= 40; ++i) {
    t += "v " + std::to_string(i) + " 0 " + (i % 7 == 0 ? "nan" : "0.5") + "\n";
    t += "v " + std::to_string(i) + " 1 0\r\n";
    t += "f -4 -2 -1 -3\n";
    if (i % 5 == 0) t += "\n  l -1 -2 -3\np -1\n";
    if (i % 9 == 0) t += "f " + std::to_string(2 * i + 3) + " 1 2\n";  // vertex 2i+3 is the next one
    if (i % 11 == 0) t += "f 0 1 2\nf 1 2 900\n";                      // no vertex 0, none 900
  }
  return t;
}

void ExpectSameMesh(const PlainMesh& a, const PlainMesh& b, const std::string& where) {
  ASSERT_EQ(a.xyz.size(), b.xyz.size()) << where;
  EXPECT_EQ(std::memcmp(a.xyz.data(), b.xyz.data(), a.xyz.size() * sizeof(float)), 0) << where;
  EXPECT_EQ(a.corners, b.corners) << where;
  EXPECT_EQ(a.tally.quads, b.tally.quads) << where;
  EXPECT_EQ(a.tally.triangles, b.tally.triangles) << where;
  EXPECT_EQ(a.tally.badFaces, b.tally.badFaces) << where;
  EXPECT_EQ(a.tally.pointsAndLines, b.tally.pointsAndLines) << where;
}

TEST(ObjReader, AnyNumberOfPiecesAndThreadsGivesTheSameMesh) {
  const std::string text = StripText();
  std::optional<PlainMesh> whole;
  {
    const testing::ForcedWorkers one(1);
    whole = ReadObjMesh(text, nullptr, text.size() + 1);
  }
  ASSERT_TRUE(whole);
  // What the single reading holds: 82 vertices, 40 quads and 4 later-vertex triangles, the
  // faces with index 0 or 900 left out, 8 polylines of 2 lines and 8 points.
  EXPECT_EQ(whole->xyz.size(), 3u * 82);
  EXPECT_EQ(whole->tally.quads, 40);
  EXPECT_EQ(whole->tally.triangles, 4);
  EXPECT_EQ(whole->tally.badFaces, 6);
  EXPECT_EQ(whole->tally.pointsAndLines, 8 * 3);
  EXPECT_TRUE(std::isnan(whole->xyz[3 * 14 + 2]));  // vertex 15 (from 1): x = 7
  for (const std::size_t workers : testing::kWorkerCounts) {
    const testing::ForcedWorkers forced(workers);
    for (const std::size_t pieceBytes : {std::size_t{7}, std::size_t{64}, std::size_t{500}}) {
      const std::optional<PlainMesh> pieces = ReadObjMesh(text, nullptr, pieceBytes);
      ASSERT_TRUE(pieces);
      ExpectSameMesh(*pieces, *whole, std::to_string(workers) + " workers, pieces of " + std::to_string(pieceBytes));
    }
  }
}

}  // namespace
}  // namespace veltra
