#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "model/listing_lengths.h"
#include "model/listing_numbers.h"
#include "model_test_support.h"

namespace veltra {
namespace {

using test::BuildModel;

std::string Masked(float v) {
  char buf[kListingNumberMax];
  return std::string(buf, WriteMaskedWhole(buf, v));
}

std::string Index(std::int32_t v) {
  char buf[kListingNumberMax];
  return std::string(buf, WriteIndexNumber(buf, v));
}

TEST(ListingNumbers, MaskGivesAtLeastTwoDigitsAfterTheSign) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {5, "05"},      {100, "100"},  {-5, "-05"},   {-50, "-50"},  {0, "00"},
      {9.49f, "09"},  {9.5f, "10"},  {12345678, "12345678"},
      // Halves go to the even neighbour.
      {0.5f, "00"},   {1.5f, "02"},  {2.5f, "02"},  {-2.5f, "-02"}, {-3.5f, "-04"},
      // A value that rounds to zero is no negative number.
      {-0.4f, "00"},  {-0.0f, "00"},  {-0.5f, "00"},
      // Just below a half, and the last floats with a fraction, where rounding by adding
      // one half or by a magic constant in float would go wrong.
      {0.49999997f, "00"}, {-0.49999997f, "00"}, {4194303.5f, "4194304"},
      {8388607.5f, "8388608"}, {-8388606.5f, "-8388606"}, {8388609, "8388609"},
      {16777216, "16777216"},
      // Where the number of digits changes, and the largest values of the integer path.
      {99.5f, "100"}, {-999.5f, "-1000"}, {99999.49f, "99999"}, {1e17f, "99999998430674944"},
      {1e18f, "999999984306749440"}, {-1e19f, "-9999999980506447872"},
      // Beyond any integer type: the exact digits of the float.
      {1e20f, "100000002004087734272"},
      {-3.4028235e38f, "-340282346638528859811704183484516925440"},
      {std::numeric_limits<float>::infinity(), "inf"},
      {-std::numeric_limits<float>::infinity(), "-inf"},
  };
  for (const auto& c : cases) EXPECT_EQ(Masked(c.value), c.text) << c.value;
  EXPECT_NE(Masked(std::numeric_limits<float>::quiet_NaN()).find("nan"), std::string::npos);
}

TEST(ListingNumbers, IndicesCarryASpaceOrTheirSign) {
  const struct {
    std::int32_t value;
    const char* text;
  } cases[] = {
      {1, " 1"},
      {0, " 0"},
      {402, " 402"},
      {-7, "-7"},
      {std::numeric_limits<std::int32_t>::max(), " 2147483647"},
      {std::numeric_limits<std::int32_t>::min(), "-2147483648"},
  };
  for (const auto& c : cases) EXPECT_EQ(Index(c.value), c.text) << c.value;
  // Every change in the number of digits, from both sides.
  for (std::int64_t power = 10; power <= std::numeric_limits<std::int32_t>::max(); power *= 10) {
    for (std::int64_t v : {power - 1, power, -power, 1 - power}) {
      const std::string digits = std::to_string(v < 0 ? -v : v);
      EXPECT_EQ(Index(static_cast<std::int32_t>(v)), (v < 0 ? "-" : " ") + digits) << v;
    }
  }
}

// The fast writers may leave junk after the number but must write the same number.
TEST(ListingNumbers, FastWritersGiveTheSameText) {
  const float values[] = {0,     -0.4f,  0.5f,  -2.5f,   7,     -9,    10,     99.5f,
                          -100,  999,    1000,  -9999,   9999.5f, 10000, -123456, 1e20f,
                          0.49999997f, -9999.49f, 8388607.5f, -8388609,
                          -std::numeric_limits<float>::infinity()};
  for (float v : values) {
    char buf[2 * kListingNumberMax];
    const std::string fast(buf, WriteMaskedWholeOver(buf, v));
    EXPECT_EQ(fast, Masked(v)) << v;
    EXPECT_EQ(MaskedWholeLength(v), Masked(v).size()) << v;
  }
  const std::int32_t indices[] = {0, 1, 9, 10, 402, 99999999, 100000000, -1,
                                  std::numeric_limits<std::int32_t>::max(),
                                  std::numeric_limits<std::int32_t>::min()};
  for (std::int32_t v : indices) {
    char buf[2 * kListingNumberMax];
    const std::string fast(buf, WriteIndexNumberOver(buf, v));
    EXPECT_EQ(fast, Index(v)) << v;
    EXPECT_EQ(IndexNumberLength(v), Index(v).size()) << v;
  }
}

// The measure of many lines at once decides by comparisons where each number's digits and
// sign change; it must agree with the text actually written, on both sides of every step.
TEST(ListingNumbers, LinesOfManyPointsMeasureAsWritten) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const float values[] = {0,       -0.0f,   0.5f,     -0.5f,    -0.50000006f, 0.49999997f,
                          9.5f,    -9.5f,   99.49999f, 99.5f,   -99.5f,       999.49994f,
                          999.5f,  -999.5f, 9999.499f, 9999.5f, -9999.5f,     10000.5f,
                          123456,  -1e9f,   1e20f,    inf,      -inf,         nan};
  for (const PointCoordinates which : {PointCoordinates::Working, PointCoordinates::Source}) {
    const bool working = which == PointCoordinates::Working;
    std::vector<ModelPoint> points;
    for (float x : values)
      for (float y : {0.0f, -3.0f, 250.25f})
        for (float z : {x, -x}) {
          ModelPoint p;
          // The other three coordinates and the field after the measured ones lie beside them
          // in memory, but are not part of the line.
          p.x = p.y = p.z = p.srcX = p.srcY = p.srcZ = p.screenX = nan;
          float* xyz = working ? &p.x : &p.srcX;
          xyz[0] = x;
          xyz[1] = y;
          xyz[2] = z;
          points.push_back(p);
        }
    std::size_t written = 0;
    for (const ModelPoint& p : points) {
      const float* xyz = working ? &p.x : &p.srcX;
      char line[4 * kListingNumberMax];
      char* q = WriteMaskedWhole(line, xyz[0]);
      q = WriteMaskedWhole(q, xyz[1]);
      q = WriteMaskedWhole(q, xyz[2]);
      const std::size_t length = 4 + static_cast<std::size_t>(q - line);
      EXPECT_EQ(PointLinesLength(&p, 1, which), length) << xyz[0] << " " << xyz[1] << " " << xyz[2];
      written += length;
    }
    EXPECT_EQ(PointLinesLength(points.data(), points.size(), which), written);
    EXPECT_EQ(PointLinesLength(points.data(), 0, which), 0u);
  }
}

TEST(ModelListing, ListsPointsThenTrianglesWithCrLfBetweenLines) {
  ModelStore store = BuildModel({{-50, 7.6f, 100}, {0.4f, -0.6f, 12}, {3, 3, -3}},
                                {{1, 2, 3}, {3, 2, 1}});
  EXPECT_EQ(store.ModelListing(),
            "Points:\r\n"
            "-50 08 100\r\n"
            "00 -01 12\r\n"
            "03 03 -03\r\n"
            "\r\n"
            "Triangles:\r\n"
            " 1 2 3\r\n"
            " 3 2 1");
}

TEST(ModelListing, EmptyPartsKeepTheirHeadings) {
  const struct {
    const char* what;
    ModelStore store;
    const char* text;
  } cases[] = {
      {"no model yet", ModelStore{}, "Points:\r\n\r\nTriangles:"},
      {"no points", BuildModel({}), "Points:\r\n\r\nTriangles:"},
      {"points only", BuildModel({{1, 2, 3}}), "Points:\r\n01 02 03\r\n\r\nTriangles:"},
  };
  for (auto c : cases) {
    BuildModelListing(c.store);
    EXPECT_EQ(c.store.ModelListing(), c.text) << c.what;
  }
}

TEST(ModelListing, ShowsTheVertexIndicesAsStored) {
  // A damaged file may name points that do not exist; the listing shows what it holds.
  ModelStore store = BuildModel({{0, 0, 0}}, {{0, -3, 99}});
  EXPECT_EQ(store.ModelListing(), "Points:\r\n00 00 00\r\n\r\nTriangles:\r\n 0-3 99");
}

TEST(ModelListing, EachRebuildCountsAsANewVersion) {
  ModelStore store = BuildModel({{1, 1, 1}});
  const std::uint64_t built = store.ListingVersion;
  EXPECT_GE(built, 1u);
  store.Points[1].x = 42;  // the listing stays as built while the model turns
  EXPECT_EQ(store.ModelListing(), "Points:\r\n01 01 01\r\n\r\nTriangles:");
  BuildModelListing(store);
  EXPECT_EQ(store.ListingVersion, built + 1);
  EXPECT_EQ(store.ModelListing(), "Points:\r\n42 01 01\r\n\r\nTriangles:");
}

// Lines of a large model are written by several threads; joined, they must read in order.
TEST(ModelListing, ALargeModelListsEveryLineInOrder) {
  constexpr std::size_t kPoints = 500000;
  constexpr std::size_t kTriangles = 300000;
  ModelStore store;
  BeginModel(store, kPoints, kTriangles);
  for (std::size_t i = 1; i <= kPoints; ++i) {
    store.Points[i].x = static_cast<float>(i);
    store.Points[i].y = -static_cast<float>(i % 7);
    store.Points[i].z = 0.5f;
  }
  for (std::size_t j = 1; j <= kTriangles; ++j) {
    store.Triangles[j].vertex1 = static_cast<std::int32_t>(j);
    store.Triangles[j].vertex2 = static_cast<std::int32_t>(j + 1);
    store.Triangles[j].vertex3 = -static_cast<std::int32_t>(j);
  }
  FinishModel(store);

  const std::string& text = store.ModelListing();
  std::size_t at = 0;
  auto nextLine = [&] {
    const std::size_t end = text.find("\r\n", at);
    std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? text.size() : end + 2;
    return line;
  };
  // Built by appending: GCC 12 warns falsely on chains of string operator+.
  auto appendTwoDigits = [](std::string& out, std::size_t v) {
    if (v < 10) out += '0';
    out += std::to_string(v);
  };
  ASSERT_EQ(nextLine(), "Points:");
  for (std::size_t i = 1; i <= kPoints; ++i) {
    std::string want;
    appendTwoDigits(want, i);
    want += i % 7 == 0 ? " " : " -";
    appendTwoDigits(want, i % 7);
    want += " 00";
    ASSERT_EQ(nextLine(), want) << "point " << i;
  }
  ASSERT_EQ(nextLine(), "");
  ASSERT_EQ(nextLine(), "Triangles:");
  for (std::size_t j = 1; j <= kTriangles; ++j) {
    std::string want = " ";
    want += std::to_string(j);
    want += ' ';
    want += std::to_string(j + 1);
    want += '-';
    want += std::to_string(j);
    ASSERT_EQ(nextLine(), want) << "triangle " << j;
  }
  EXPECT_EQ(at, text.size());
  EXPECT_NE(text.substr(text.size() - 2), "\r\n");
}

}  // namespace
}  // namespace veltra
