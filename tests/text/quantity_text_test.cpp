/*
 * Checks the wording of byte counts: singular and plural, grouped thousands, and the choice
 * between bytes, KiB and MiB.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "text/quantity_text.h"

namespace veltra {
namespace {

// Halves round up: 1535 is 1024 + 511 and stays 1 KiB, 1536 becomes 2 KiB. For UINT64_MAX, adding
// half a unit before dividing would wrap round.
TEST(SizeText, RoundsToTheNearestUnit) {
  const struct {
    std::uint64_t bytes;
    const char* text;
  } cases[] = {
      {0, "0 bytes"},
      {1, "1 byte"},
      {1023, "1,023 bytes"},
      {1024, "1 KiB"},
      {1535, "1 KiB"},
      {1536, "2 KiB"},
      {1023 * 1024 + 511, "1,023 KiB"},
      {1023 * 1024 + 512, "1 MiB"},  // rounds to 1,024 KiB: said in the larger unit
      {(std::uint64_t{201} << 20) + (std::uint64_t{1} << 19) - 1, "201 MiB"},
      {(std::uint64_t{201} << 20) + (std::uint64_t{1} << 19), "202 MiB"},
      {std::uint64_t{5} << 40, "5,242,880 MiB"},
      {UINT64_MAX, "17,592,186,044,416 MiB"},
  };
  for (const auto& c : cases) EXPECT_EQ(SizeText(c.bytes), c.text) << c.bytes;
}

}  // namespace
}  // namespace veltra
