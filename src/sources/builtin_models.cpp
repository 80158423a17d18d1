#include "sources/builtin_models.h"

#include <cmath>

#include "model/model_build.h"

namespace veltra {
namespace {

void SetPoint(ModelStore& store, std::size_t i, float x, float y, float z) {
  ModelPoint& p = store.Points[i];
  p.x = x;
  p.y = y;
  p.z = z;
}

void SetTriangle(ModelStore& store, std::size_t j, std::int32_t v1, std::int32_t v2,
                 std::int32_t v3) {
  ModelTriangle& t = store.Triangles[j];
  t.vertex1 = v1;
  t.vertex2 = v2;
  t.vertex3 = v3;
}

constexpr float kSphereRadius = 100;
constexpr int kRings = 20;
constexpr int kRingPoints = 20;
constexpr std::int32_t kSpherePoints = kRings * kRingPoints + 2;
constexpr std::int32_t kSouthPole = kSpherePoints;

void SphereRings(ModelStore& store) {
  // The step is 6.28 / 20, not 2 pi / 20: the last segment of every ring, back to its first
  // point, is a little wider than the others (about 0.3172 radians against 0.314).
  const float step = 6.28f / static_cast<float>(kRingPoints);
  const float spacing = 2 * kSphereRadius / static_cast<float>(kRings + 1);
  std::size_t next = 2;
  for (int i = 1; i <= kRings; ++i) {
    const float z = static_cast<float>(static_cast<double>(kSphereRadius) -
                                       static_cast<double>(i) * spacing);
    const double zd = z;
    const double rr = static_cast<double>(kSphereRadius) * kSphereRadius - zd * zd;
    const float r = static_cast<float>(std::sqrt(rr));
    for (int j = 0; j < kRingPoints; ++j) {
      const double angle = static_cast<double>(step) * j;
      // Each ring starts on the +y side and runs toward +x.
      SetPoint(store, next++, static_cast<float>(std::sin(angle) * r),
               static_cast<float>(std::cos(angle) * r), z);
    }
  }
}

void SphereTriangles(ModelStore& store) {
  std::size_t next = 1;
  // North cap, around the pole from ring 1.
  for (std::int32_t k = 2; k <= 20; ++k) SetTriangle(store, next++, 1, k + 1, k);
  SetTriangle(store, next++, 1, 2, 21);
  // South cap, around the pole from ring 20.
  for (std::int32_t k = 382; k <= 400; ++k) SetTriangle(store, next++, kSouthPole, k, k + 1);
  SetTriangle(store, next++, kSouthPole, 401, 382);
  // Bands between ring i (b+1..b+20) and ring i+1 (b+21..b+40).
  for (std::int32_t i = 1; i < kRings; ++i) {
    const std::int32_t b = kRingPoints * (i - 1) + 1;
    for (std::int32_t j = 1; j < kRingPoints; ++j) {
      SetTriangle(store, next++, b + j, b + j + 21, b + j + 20);
      SetTriangle(store, next++, b + j, b + j + 1, b + j + 21);
    }
    SetTriangle(store, next++, b + 20, b + 21, b + 40);
    SetTriangle(store, next++, b + 20, b + 1, b + 21);
  }
}

}  // namespace

void CreateCube(ModelStore& store) {
  static constexpr float kCorners[8][3] = {
      {-50, -50, -50}, {-50, 50, -50}, {50, 50, -50}, {50, -50, -50},
      {-50, -50, 50},  {-50, 50, 50},  {50, 50, 50},  {50, -50, 50},
  };
  // Two per face, wound so that every normal points into the cube.
  static constexpr std::int32_t kFaces[12][3] = {
      {1, 4, 3}, {1, 3, 2}, {5, 1, 2}, {5, 2, 6}, {8, 5, 6}, {8, 6, 7},
      {4, 8, 7}, {4, 7, 3}, {3, 7, 6}, {3, 6, 2}, {4, 1, 5}, {4, 5, 8},
  };
  BeginModel(store, 8, 12);
  for (std::size_t i = 0; i < 8; ++i)
    SetPoint(store, i + 1, kCorners[i][0], kCorners[i][1], kCorners[i][2]);
  for (std::size_t j = 0; j < 12; ++j)
    SetTriangle(store, j + 1, kFaces[j][0], kFaces[j][1], kFaces[j][2]);
  FinishModel(store);
}

void CreateSphere(ModelStore& store) {
  BeginModel(store, kSpherePoints, 2 * kRings * kRingPoints);
  SetPoint(store, 1, 0, 0, kSphereRadius);
  SphereRings(store);
  SetPoint(store, static_cast<std::size_t>(kSouthPole), 0, 0, -kSphereRadius);
  SphereTriangles(store);
  FinishModel(store);
}

}  // namespace veltra
