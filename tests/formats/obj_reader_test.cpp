// The OBJ reader on pieces of the text read by several threads: whatever the number of pieces
// and threads, the mesh is the one a single reading gives, with negative indices reaching back
// into earlier pieces, faces naming later vertices, lines and points, and words that are no
// finite number. A coordinate word that is no number at all refuses the text, naming the
// first such word and its line.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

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
    // Vertex numbers the library reads as other ones, one after a face line without corners.
    if (i % 13 == 0) t += "f  \nf -1 -2 1.5\nvt 0 0\nf 2 -1 3x\n";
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
    std::string error;
    whole = ReadObjMesh(text, error, nullptr, text.size() + 1);
  }
  ASSERT_TRUE(whole);
  // What the single reading holds: 82 vertices, 40 quads and 4 later-vertex triangles, the
  // faces with index 0 or 900 or a vertex number misread left out, 8 polylines of 2 lines and
  // 8 points.
  EXPECT_EQ(whole->xyz.size(), 3u * 82);
  EXPECT_EQ(whole->tally.quads, 40);
  EXPECT_EQ(whole->tally.triangles, 4);
  EXPECT_EQ(whole->tally.badFaces, 6 + 6);
  EXPECT_EQ(whole->tally.pointsAndLines, 8 * 3);
  EXPECT_TRUE(std::isnan(whole->xyz[3 * 14 + 2]));  // vertex 15 (from 1): x = 7
  for (const std::size_t workers : testing::kWorkerCounts) {
    const testing::ForcedWorkers forced(workers);
    for (const std::size_t pieceBytes : {std::size_t{7}, std::size_t{64}, std::size_t{500}}) {
      std::string error;
      const std::optional<PlainMesh> pieces = ReadObjMesh(text, error, nullptr, pieceBytes);
      ASSERT_TRUE(pieces);
      ExpectSameMesh(*pieces, *whole, std::to_string(workers) + " workers, pieces of " + std::to_string(pieceBytes));
    }
  }
}

// One vertex line, read as the third line of a text whose lines end in each of the ways the
// library ends them.
struct VertexRow {
  const char* name;
  std::string_view line;
  std::array<float, 3> xyz;  // what is read (NaN where the word is "nan")
  const char* told;          // the word the refusal quotes, or nullptr when the line is read
};

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

const VertexRow kVertexRows[] = {
    {"exponents_and_signs", "v 1e3 -.5 +2", {1000, -0.5f, 2}, nullptr},
    {"upper_case_exponent", "v 1.5E-3 2. .25", {0.0015f, 2, 0.25f}, nullptr},
    {"signed_exponents", "v -0 1E+2 3e-0", {-0.0f, 100, 3}, nullptr},
    {"blanks_and_tabs", "\tv  1\t2   3  ", {1, 2, 3}, nullptr},
    // A fourth word is the weight, further ones a colour: no coordinate.
    {"weight_and_colour", "v 1 2 3 0.5 blah 1", {1, 2, 3}, nullptr},
    {"nan", "v nan 1 2", {kNaN, 1, 2}, nullptr},
    {"infinities", "v 1 -inf +INF", {1, -kInf, kInf}, nullptr},
    {"beyond_a_float", "v 1e39 -1e39 1e-50", {kInf, -kInf, 0}, nullptr},
    // Exponents the library reads as 0 (past two thousand million) or as NaN (0 times 5^400).
    {"exponent_past_the_library", "v 1e99999999999 -2e99999999999 1e-99999999999", {kInf, -kInf, 0}, nullptr},
    {"zero_times_a_large_power", "v 0e400 0.0e999 1", {0, 0, 1}, nullptr},
    {"word", "v 0 0 blah", {}, "blah"},
    {"letter_in_the_middle", "v 1 x 2", {}, "x"},
    {"decimal_comma", "v 1,5 2 3", {}, "1,5"},
    {"number_then_letter", "v 2x 0 0", {}, "2x"},
    {"two_points", "v 1.5.3 0 0", {}, "1.5.3"},
    {"point_alone", "v . 1 2", {}, "."},
    {"exponent_without_digits", "v 1 1e 2", {}, "1e"},
    {"hexadecimal", "v 0x10 0 0", {}, "0x10"},
    {"sign_alone", "v 1 2 -", {}, "-"},
    {"not_quite_nan", "v nano 0 0", {}, "nano"},
    {"point_last_and_first", "v 1. .5 -.5", {1, 0.5f, -0.5f}, nullptr},
    {"two_points_apart", "v 1.5 2.5 3.5", {1.5f, 2.5f, 3.5f}, nullptr},
    {"two_points_in_a_long_word", "v 1 2 123.456.789", {}, "123.456.789"},
    {"sign_inside", "v 1 2-3 4", {}, "2-3"},
    {"two_signs", "v --1 2 3", {}, "--1"},
    {"sign_before_a_point", "v 1 2 -.", {}, "-."},
    {"two_points_together", "v 1..2 0 0", {}, "1..2"},
    {"line_past_64_bytes", "v 1.000000000000000000000 2.0000000000000000000000 3.00000000000000000000x", {},
     "3.00000000000000000000x"},
    {"byte_zero_inside_a_word", std::string_view("v 1\0x 2 3", 9), {}, "1?x"},
    {"long_word_cut", "v 1 2 zzzzzzzzzzzzzzzzzzzzzzzzzzzzzz", {}, "zzzzzzzzzzzzzzzzzzzzzzzz"},
    {"character_not_cut", "v 1 2 zzzzzzzzzzzzzzzzzzzzzzz\xc3\xa4", {}, "zzzzzzzzzzzzzzzzzzzzzzz"},
};

// Each line is read at the end of the text and with a long line after it: a line is read
// otherwise where the text holds the 64 bytes after its letter.
TEST(ObjReader, CoordinateWordsAreNumbersOrTheTextIsRefused) {
  for (const VertexRow& row : kVertexRows)
  for (const bool longLineAfter : {false, true}) {
    SCOPED_TRACE(std::string(row.name) + (longLineAfter ? ", a long line after it" : ""));
    const std::string text = "v 0 0 0\r\nv 1 0 0\r" + std::string(row.line) + "\nf 1 2 3\n" +
                             (longLineAfter ? "# " + std::string(80, '-') + "\n" : "");
    std::string error;
    const std::optional<PlainMesh> mesh = ReadObjMesh(text, error);
    if (row.told != nullptr) {
      EXPECT_FALSE(mesh);
      EXPECT_EQ(error, "line 3: \"" + std::string(row.told) + "\" is no number");
      continue;
    }
    ASSERT_TRUE(mesh) << error;
    EXPECT_EQ(error, "");
    ASSERT_EQ(mesh->xyz.size(), 9u);
    for (int k = 0; k < 3; ++k) {
      const float read = mesh->xyz[6 + static_cast<std::size_t>(k)];
      if (std::isnan(row.xyz[k])) {
        EXPECT_TRUE(std::isnan(read)) << k;
      } else {
        EXPECT_EQ(read, row.xyz[k]) << k;
        EXPECT_EQ(std::signbit(read), std::signbit(row.xyz[k])) << k;
      }
    }
  }
}

// Of several such words in several pieces, the one told is the first in the text, found
// after lines that give no callback as well.
TEST(ObjReader, TheFirstWordThatIsNoNumberIsToldWhateverThePieces) {
  std::string text;
  for (int i = 1; i <= 60; ++i)
    text += i == 31 ? "v 1 2 three\n" : i == 47 ? "v four 5 6\n" : i == 30 ? "vn 0 0 1\n" : "v 1 2 3\n";
  for (const std::size_t workers : testing::kWorkerCounts) {
    const testing::ForcedWorkers forced(workers);
    for (const std::size_t pieceBytes : {std::size_t{7}, std::size_t{64}, text.size() + 1}) {
      std::string error;
      EXPECT_FALSE(ReadObjMesh(text, error, nullptr, pieceBytes));
      EXPECT_EQ(error, "line 31: \"three\" is no number") << workers << " workers, pieces of " << pieceBytes;
    }
  }
}

// One face line after four vertices: the triangles it gives, none when it is left out.
struct FaceRow {
  const char* name;
  const char* line;
  std::vector<std::int32_t> corners;
};

const FaceRow kFaceRows[] = {
    {"plain", "f 1 2 3", {0, 1, 2}},
    {"forms", "f 1/1/1 2//2 3/3", {0, 1, 2}},
    {"signs", "f -4 +2 -2", {0, 1, 2}},
    {"texture_number_not_read", "f 1/2.5/x 2 3", {0, 1, 2}},
    {"quad", "f 1 2 3 4", {0, 1, 2, 0, 2, 3}},
    // Read by the library as 1, 3 and 3 (an int's range wraps round): no vertex the line names.
    {"fraction", "f 1 2 1.5", {}},
    {"number_then_letter", "f 1 2 3x", {}},
    {"beyond_an_int", "f 1 2 4294967299", {}},
    {"below_an_int", "f 1 2 -4294967293", {}},
    {"vertical_tab", "f 1 2 \v3", {}},
    // Words that begin with no number name no vertex in the library's reading already.
    {"word", "f 1 2 blah", {}},
    {"comment_after", "f 1 2 3 # three", {}},
};

TEST(ObjReader, AFaceWhoseVertexNumberIsMisreadIsLeftOut) {
  for (const FaceRow& row : kFaceRows) {
    SCOPED_TRACE(row.name);
    const std::string text = "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\n" + std::string(row.line) + "\n";
    std::string error;
    const std::optional<PlainMesh> mesh = ReadObjMesh(text, error);
    ASSERT_TRUE(mesh) << error;
    EXPECT_EQ(mesh->corners, row.corners);
    EXPECT_EQ(mesh->tally.badFaces, row.corners.empty() ? 1 : 0);
  }
}

// Vertex numbers of every length up to the last digit before another power of ten, counted
// forward and back, read; the same with a byte after the number left out.
TEST(ObjReader, VertexNumbersOfEveryLengthAreReadAndTheirMisreadingsLeftOut) {
  std::string vertices;
  for (int i = 0; i < 1000; ++i) vertices += "v " + std::to_string(i) + " 0 0\n";
  for (const int n : {9, 10, 11, 99, 100, 101, 999, 1000}) {
    for (const bool back : {false, true}) {
      const std::string number = back ? std::to_string(n - 1001) : std::to_string(n);
      for (const char* after : {"", "/1", "/1/1", "//1", "x", ".5/1"}) {
        const std::string face = "f 1 2 " + number + after;
        SCOPED_TRACE(face);
        std::string error;
        const std::optional<PlainMesh> mesh = ReadObjMesh(vertices + face + "\n", error);
        ASSERT_TRUE(mesh) << error;
        const bool misread = after[0] == 'x' || after[0] == '.';
        const std::vector<std::int32_t> read = {0, 1, n - 1};
        EXPECT_EQ(mesh->corners, misread ? std::vector<std::int32_t>{} : read);
      }
    }
  }
}

}  // namespace
}  // namespace veltra
