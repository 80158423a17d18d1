/*
 * Formats counts and byte sizes as English text; the size functions pick a unit and a rounding,
 * then pass the whole number to GroupedNumber for its commas.
 */
#include "text/quantity_text.h"

namespace veltra {
namespace {

constexpr std::uint64_t kKiB = std::uint64_t{1} << 10;
constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

}  // namespace

std::string GroupedNumber(std::int64_t value) {
  const bool negative = value < 0;
  // The magnitude as unsigned, so that the most negative value has one too.
  std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  std::string digits;
  int inGroup = 0;
  do {
    // Digits come lowest first, and the comma waits for a fourth digit, so none ever leads: 1702
    // builds "207,1", reversed at the end.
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
  // Rounding up by the remainder cannot overflow, as adding kMiB - 1 to a huge count first could.
  return GroupedNumber(static_cast<std::int64_t>(bytes / kMiB + (bytes % kMiB != 0 ? 1 : 0))) + " MiB";
}

std::string MebibytesDown(std::uint64_t bytes) {
  return GroupedNumber(static_cast<std::int64_t>(bytes / kMiB)) + " MiB";
}

std::string SizeText(std::uint64_t bytes) {
  if (bytes < kKiB) return GroupedNumber(static_cast<std::int64_t>(bytes)) + (bytes == 1 ? " byte" : " bytes");
  // Halves round up; a size that rounds to 1,024 KiB reads as 1 MiB.
  const std::uint64_t kibibytes = bytes / kKiB + (bytes % kKiB >= kKiB / 2 ? 1 : 0);
  // 1,048,064 bytes round to 1,024 KiB, fail this test and come out below as 1 MiB.
  if (kibibytes < kKiB) return GroupedNumber(static_cast<std::int64_t>(kibibytes)) + " KiB";
  return GroupedNumber(static_cast<std::int64_t>(bytes / kMiB + (bytes % kMiB >= kMiB / 2 ? 1 : 0))) + " MiB";
}

}  // namespace veltra
