#pragma once
// Shared pieces of the model-source tests: a fresh folder per test, file writing, a sample
// model to tell "kept" from "replaced", and comparisons of whole models.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "model/model_build.h"
#include "model/model_store.h"
#include "sources/load_outcome.h"
#include "support/temp_folder.h"

namespace veltra {

// Outcomes print by name in failure messages.
inline void PrintTo(LoadResult result, std::ostream* os) {
  static const char* const kNames[] = {"ReadWhole", "ReadPartly", "NotOpened",   "NotRead",    "NotThisKind",
                                      "NoReader",  "TooLarge",   "Cancelled",   "OutOfMemory", "NoTriangles"};
  *os << kNames[static_cast<int>(result)];
}

}  // namespace veltra

namespace veltra::test {

using veltra::testing::ReadBytes;
using veltra::testing::TempFolder;

inline std::string DataFile(const std::string& name) {
  return std::string(VELTRA_TEST_DATA) + "/" + name;
}

// Two points and one degenerate triangle: what a store holds before a reader runs, so a
// test can tell whether the reader replaced the model or left it alone.
inline ModelStore SampleStore() {
  ModelStore store;
  BeginModel(store, 2, 1);
  store.Points[1].x = 7;
  store.Points[2].y = -7;
  store.Triangles[1] = {1, 2, 2};
  FinishModel(store);
  return store;
}

template <class Record>
bool SameRecords(const std::vector<Record>& a, const std::vector<Record>& b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Record)) == 0);
}

// Bit for bit, so that -0 against 0 or two different NaNs count as different.
inline ::testing::AssertionResult SameModel(const ModelStore& a, const ModelStore& b) {
  if (!SameRecords(a.Points.Settled(), b.Points.Settled())) return ::testing::AssertionFailure() << "Points differ";
  if (!SameRecords(a.DrawPoints, b.DrawPoints))
    return ::testing::AssertionFailure() << "DrawPoints differ";
  if (!SameRecords(a.Triangles, b.Triangles))
    return ::testing::AssertionFailure() << "Triangles differ";
  if (a.ModelListing() != b.ModelListing()) return ::testing::AssertionFailure() << "listings differ";
  return ::testing::AssertionSuccess();
}

struct Xyz {
  float x, y, z;
};
inline Xyz PointAt(const ModelStore& store, std::size_t i) {
  const ModelPoint& p = store.Points.at(i);
  return {p.x, p.y, p.z};
}
inline bool operator==(const Xyz& a, const Xyz& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline std::ostream& operator<<(std::ostream& os, const Xyz& p) {
  return os << "(" << p.x << ", " << p.y << ", " << p.z << ")";
}

struct Corners {
  std::int32_t v1, v2, v3;
};
inline Corners CornersOf(const ModelStore& store, std::size_t j) {
  const ModelTriangle& t = store.Triangles.at(j);
  return {t.vertex1, t.vertex2, t.vertex3};
}
inline bool operator==(const Corners& a, const Corners& b) {
  return a.v1 == b.v1 && a.v2 == b.v2 && a.v3 == b.v3;
}
inline std::ostream& operator<<(std::ostream& os, const Corners& t) {
  return os << "[" << t.v1 << " " << t.v2 << " " << t.v3 << "]";
}

}  // namespace veltra::test
