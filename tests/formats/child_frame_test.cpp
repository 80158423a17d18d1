// The frame a reading child sends back: a model comes through bit for bit with its note and
// reason, and a frame damaged in any part is refused before the store is touched.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "formats/child_frame.h"
#include "model/model_build.h"
#include "sources_test_support.h"

namespace veltra {
namespace {

// Three points and two triangles, as a child leaves them (arrays only, no listing).
ModelStore ChildModel() {
  ModelStore built;
  built.Points.assign(4, ModelPoint{});
  built.Triangles.assign(3, ModelTriangle{});
  const float xyz[3][3] = {{0.5f, -0.0f, 3}, {1e-30f, 2, -7}, {4, 5, 6}};
  for (std::size_t i = 0; i < 3; ++i) {
    built.Points[i + 1].x = xyz[i][0];
    built.Points[i + 1].y = xyz[i][1];
    built.Points[i + 1].z = xyz[i][2];
  }
  built.Triangles[1] = {1, 2, 3};
  built.Triangles[2] = {3, 2, 1};
  built.SourceNote = "1 quad split into 2 triangles";
  return built;
}

MeshOutcome PartlyRead() {
  MeshOutcome outcome;
  outcome.result = MeshResult::ReadPartly;
  outcome.reason = "1 of 3 faces names a vertex the file does not have and is left out";
  outcome.points = 3;
  outcome.triangles = 2;
  return outcome;
}

std::vector<std::byte> FrameOf(const MeshOutcome& outcome, const ModelStore& built) {
  const int fd = ::memfd_create("frame-test", MFD_CLOEXEC);
  EXPECT_GE(fd, 0);
  EXPECT_TRUE(WriteChildFrame(fd, outcome, built));
  const off_t size = ::lseek(fd, 0, SEEK_END);
  std::vector<std::byte> bytes(static_cast<std::size_t>(size));
  EXPECT_EQ(::pread(fd, bytes.data(), bytes.size(), 0), size);
  ::close(fd);
  return bytes;
}

TEST(ChildFrame, AModelComesThroughWithItsNoteAndReason) {
  const ModelStore built = ChildModel();
  ModelStore store = test::SampleStore();
  const std::optional<MeshOutcome> outcome = BuildFromChildFrame(store, FrameOf(PartlyRead(), built), {});
  ASSERT_TRUE(outcome.has_value());
  EXPECT_EQ(outcome->result, MeshResult::ReadPartly);
  EXPECT_EQ(outcome->reason, PartlyRead().reason);
  EXPECT_EQ(store.SourceNote, built.SourceNote);
  // The same arrays a build in this process makes from those points and triangles.
  ModelStore expected;
  BeginModel(expected, 3, 2);
  for (std::size_t i = 1; i <= 3; ++i) {
    expected.Points[i].x = built.Points[i].x;
    expected.Points[i].y = built.Points[i].y;
    expected.Points[i].z = built.Points[i].z;
  }
  expected.Triangles[1] = built.Triangles[1];
  expected.Triangles[2] = built.Triangles[2];
  FinishModel(expected);
  EXPECT_TRUE(test::SameModel(store, expected));
}

// An outcome without a model carries its words and numbers only.
TEST(ChildFrame, AnOutcomeWithoutAModelLeavesTheStore) {
  MeshOutcome tooLarge;
  tooLarge.result = MeshResult::TooLarge;
  tooLarge.points = 5;
  tooLarge.triangles = 9;
  tooLarge.bytesNeeded = 1234567;
  tooLarge.bytesAvailable = 89;
  ModelStore store = test::SampleStore();
  const std::optional<MeshOutcome> outcome = BuildFromChildFrame(store, FrameOf(tooLarge, ChildModel()), {});
  ASSERT_TRUE(outcome.has_value());
  EXPECT_EQ(outcome->result, MeshResult::TooLarge);
  EXPECT_EQ(outcome->points, 5);
  EXPECT_EQ(outcome->triangles, 9);
  EXPECT_EQ(outcome->bytesNeeded, 1234567u);
  EXPECT_EQ(outcome->bytesAvailable, 89u);
  EXPECT_TRUE(test::SameModel(store, test::SampleStore()));
}

// Where the parts of the head lie: result at byte 8, the reason's length at 12, the outcome's
// point count at 24, the frame's own point count at 56; the last four bytes are the last
// triangle's third corner.
void PutWord(std::vector<std::byte>& f, std::size_t at, std::uint32_t v) { std::memcpy(&f[at], &v, 4); }
void PutCount(std::vector<std::byte>& f, std::size_t at, std::int64_t v) { std::memcpy(&f[at], &v, 8); }

struct DamageCase {
  const char* name;
  std::function<void(std::vector<std::byte>&)> damage;
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

const DamageCase kDamages[] = {
    {"empty", [](auto& f) { f.clear(); }},
    {"only_half_a_head", [](auto& f) { f.resize(30); }},
    {"one_byte_short", [](auto& f) { f.pop_back(); }},
    {"one_byte_more", [](auto& f) { f.push_back(std::byte{0}); }},
    {"another_magic", [](auto& f) { f[0] = std::byte{'X'}; }},
    {"a_result_that_does_not_exist", [](auto& f) { PutWord(f, 8, 99); }},
    {"a_reason_longer_than_any", [](auto& f) { PutWord(f, 12, 1u << 30); }},
    {"counts_that_differ", [](auto& f) { PutCount(f, 24, 4); }},
    {"more_points_than_sent", [](auto& f) { PutCount(f, 56, 4); }},
    {"a_negative_point_count", [](auto& f) { PutCount(f, 56, -1); }},
    {"a_count_beyond_32_bits", [](auto& f) { PutCount(f, 56, std::int64_t{1} << 40); }},
    {"a_corner_zero", [](auto& f) { PutWord(f, f.size() - 4, 0); }},
    {"a_corner_past_the_points", [](auto& f) { PutWord(f, f.size() - 4, 4); }},
    {"a_negative_corner", [](auto& f) { PutWord(f, f.size() - 4, 0xffffffffu); }},
    // An outcome without a model that still carries one.
    {"a_model_beside_no_triangles", [](auto& f) { PutWord(f, 8, static_cast<std::uint32_t>(MeshResult::NoTriangles)); }},
};

class DamagedFrames : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedFrames, AreRefusedAndLeaveTheStore) {
  std::vector<std::byte> frame = FrameOf(PartlyRead(), ChildModel());
  GetParam().damage(frame);
  ModelStore store = test::SampleStore();
  EXPECT_FALSE(BuildFromChildFrame(store, frame, {}).has_value());
  EXPECT_TRUE(test::SameModel(store, test::SampleStore()));
  EXPECT_TRUE(store.SourceNote.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, DamagedFrames, ::testing::ValuesIn(kDamages),
                         [](const auto& row) { return std::string(row.param.name); });

// The memory a model takes is weighed before its arrays are made.
TEST(ChildFrame, AModelThatDoesNotFitIsRefused) {
  ModelStore store = test::SampleStore();
  BuildLimits tight;
  tight.availableMemory = 64;
  const std::optional<MeshOutcome> outcome = BuildFromChildFrame(store, FrameOf(PartlyRead(), ChildModel()), tight);
  ASSERT_TRUE(outcome.has_value());
  EXPECT_EQ(outcome->result, MeshResult::TooLarge);
  EXPECT_EQ(outcome->triangles, 2);
  EXPECT_TRUE(test::SameModel(store, test::SampleStore()));
}

}  // namespace
}  // namespace veltra
