// The memory check against what a reading in this process really allocates, for each model
// kind read here and two sizes: a torus-like grid written as such programs write it (six
// significant digits a coordinate), read, fitted and drawn twice with sorting and culling.
// The check's figure is the largest any of the reader's checks weighed (any of them refuses
// the model); the peak is every byte held through operator new meanwhile. A reader that holds
// more than it tells the check, or a check that counts far more than a reading holds, fails.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "allocation_meter.h"
#include "hostile_files.h"
#include "model/model_build.h"
#include "model/model_memory.h"
#include "pipeline/frame/pipeline.h"
#include "pipeline/raster/raster_surface.h"
#include "sources/model_files.h"

namespace veltra {
namespace {

using test::HostileFiles;

struct Grid {
  int side;  // side x side points, 2 (side - 1)^2 triangles
  float X(int i) const { return static_cast<float>(300 * std::cos(i * 0.37) + i % side); }
  float Y(int i) const { return static_cast<float>(200 * std::sin(i * 0.11) + i / side); }
  float Z(int i) const { return static_cast<float>(50 * std::sin(i * 0.05)); }
  int Triangles() const { return 2 * (side - 1) * (side - 1); }
  // Corner k (0..2) of triangle j, from 0.
  int Corner(int j, int k) const {
    const int square = j / 2, a = square / (side - 1) * side + square % (side - 1);
    const int corners[2][3] = {{a, a + 1, a + side + 1}, {a, a + side + 1, a + side}};
    return corners[j % 2][k];
  }
};

// With a point as the decimal mark whatever the locale (the suite also runs in one whose mark
// is a comma, and the files must be the same there).
std::string Number(float v) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, v, std::chars_format::general, 6).ptr;
  return std::string(text, end);
}

std::string Xyz(const Grid& g, int i) { return Number(g.X(i)) + " " + Number(g.Y(i)) + " " + Number(g.Z(i)); }

std::string Corners(const Grid& g, int j, int base) {
  return std::to_string(g.Corner(j, 0) + base) + " " + std::to_string(g.Corner(j, 1) + base) + " " +
         std::to_string(g.Corner(j, 2) + base);
}

std::string TextStl(const Grid& g) {
  std::string s = "solid grid\n";
  for (int j = 0; j < g.Triangles(); ++j) {
    s += "  facet normal 0 0 1\n    outer loop\n";
    for (int k = 0; k < 3; ++k) s += "      vertex " + Xyz(g, g.Corner(j, k)) + "\n";
    s += "    endloop\n  endfacet\n";
  }
  return s + "endsolid grid\n";
}

std::string Tov(const Grid& g) {
  std::string s = "zq3DModel\n" + std::to_string(g.side * g.side) + " " + std::to_string(g.Triangles()) + "\n";
  for (int i = 0; i < g.side * g.side; ++i) s += "p " + Xyz(g, i) + "\n";
  for (int j = 0; j < g.Triangles(); ++j) s += "t " + Corners(g, j, 1) + "\n";
  return s;
}

std::string Obj(const Grid& g) {
  std::string s;
  for (int i = 0; i < g.side * g.side; ++i) s += "v " + Xyz(g, i) + "\n";
  for (int j = 0; j < g.Triangles(); ++j) s += "f " + Corners(g, j, 1) + "\n";
  return s;
}

std::string PlyHead(const Grid& g, const char* format) {
  return std::string("ply\nformat ") + format + " 1.0\nelement vertex " + std::to_string(g.side * g.side) +
         "\nproperty float x\nproperty float y\nproperty float z\nelement face " + std::to_string(g.Triangles()) +
         "\nproperty list uchar int vertex_indices\nend_header\n";
}

std::string TextPly(const Grid& g) {
  std::string s = PlyHead(g, "ascii");
  for (int i = 0; i < g.side * g.side; ++i) s += Xyz(g, i) + "\n";
  for (int j = 0; j < g.Triangles(); ++j) s += "3 " + Corners(g, j, 0) + "\n";
  return s;
}

template <class T>
void Put(std::string& s, T v) {
  char bytes[sizeof v];
  std::memcpy(bytes, &v, sizeof v);
  s.append(bytes, sizeof v);
}

std::string BinaryPly(const Grid& g) {
  std::string s = PlyHead(g, "binary_little_endian");
  for (int i = 0; i < g.side * g.side; ++i) {
    Put(s, g.X(i));
    Put(s, g.Y(i));
    Put(s, g.Z(i));
  }
  for (int j = 0; j < g.Triangles(); ++j) {
    Put(s, static_cast<std::uint8_t>(3));
    for (int k = 0; k < 3; ++k) Put(s, static_cast<std::int32_t>(g.Corner(j, k)));
  }
  return s;
}

std::string BinaryStl(const Grid& g) {
  std::string s(80, ' ');
  Put(s, static_cast<std::uint32_t>(g.Triangles()));
  for (int j = 0; j < g.Triangles(); ++j) {
    for (int k = 0; k < 3; ++k) Put(s, 0.0f);
    for (int k = 0; k < 3; ++k) {
      const int i = g.Corner(j, k);
      Put(s, g.X(i));
      Put(s, g.Y(i));
      Put(s, g.Z(i));
    }
    Put(s, static_cast<std::uint16_t>(0));
  }
  return s;
}

struct Reading {
  const char* file;  // its extension picks the reader
  std::string (*write)(const Grid&);
};

// Drawn, a model's frame buffers come after the reading's bytes are gone and most often
// outweigh them; read alone (veltra --info), the reading's own peak is what the check must see.
TEST(ReadingPeaks, EachKindReadHereTakesWithinAQuarterOfWhatItsChecksCountOn) {
  const Reading readings[] = {{"grid.stlb", BinaryStl}, {"grid.stla", TextStl}, {"grid.tov", Tov},
                              {"grid.obj", Obj},        {"grid.ply", BinaryPly},  {"grid-text.ply", TextPly}};
  for (const int side : {101, 301}) {
    const Grid grid{side};
    for (const Reading& r : readings) {
      const std::string path = HostileFiles::Get().Write(std::to_string(side) + r.file, r.write(grid));
      for (const bool drawn : {true, false}) {
        SCOPED_TRACE(std::string(r.file) + ", " + std::to_string(grid.Triangles()) + " triangles" +
                     (drawn ? ", drawn" : ", read alone"));
        ModelStore store;
        store.Frames.drawn = drawn;
        RasterSurface surface(800, 600);
        ViewState view = StartViewState();
        view.DepthSort = 1;
        view.BackFace = 1;
        FrameMemory memory;
        ForgetNeedsChecked();
        const std::size_t peak = test::PeakDuring([&] {
          ASSERT_EQ(LoadModelFile(store, path).result, LoadResult::ReadWhole);
          if (!drawn) return;
          ScaleToFit(store, 800, 600);
          RunShortPipeline(store, view, surface, memory);
          RunPipeline(store, view, surface, 0.1f, memory);
        });
        ASSERT_EQ(store.TriangleCount(), grid.Triangles());
        const std::uint64_t counted = NeedsChecked().largest;
        EXPECT_LE(4 * std::uint64_t{peak}, 5 * counted) << "took " << peak << " bytes, " << counted << " counted";
        EXPECT_LE(4 * counted, 5 * std::uint64_t{peak}) << "took " << peak << " bytes, " << counted << " counted";
      }
    }
  }
}

}  // namespace
}  // namespace veltra
