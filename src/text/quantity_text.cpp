/*
 * Writes whole numbers with commas between groups of three digits, and byte counts as a grouped
 * number of MiB.
 */
#include "text/quantity_text.h"

namespace veltra {
namespace {

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

}  // namespace

std::string GroupedNumber(std::int64_t value) {
  const bool negative = value < 0;
  // The magnitude as unsigned, so that the most negative value has one too.
  std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  std::string digits;
  int inGroup = 0;
  do {
    // Digits come out lowest first, so a comma is added only once a fourth digit follows: 1234
    // builds "432,1".
    if (inGroup == 3) {
      digits += ',';
      inGroup = 0;
    }
    digits += static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
    ++inGroup;
  } while (magnitude != 0);
  if (negative) digits += '-';
  return std::string(digits.rbegin(), digits.rend());
}

std::string MebibytesUp(std::uint64_t bytes) {
  // Adding 1 after the division cannot overflow, as rounding bytes up first could; 1048577 gives
  // 2.
  return GroupedNumber(static_cast<std::int64_t>(bytes / kMiB + (bytes % kMiB != 0 ? 1 : 0))) + " MiB";
}

std::string MebibytesDown(std::uint64_t bytes) {
  return GroupedNumber(static_cast<std::int64_t>(bytes / kMiB)) + " MiB";
}

}  // namespace veltra
