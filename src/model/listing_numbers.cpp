#include "model/listing_numbers.h"

#include <charconv>

namespace veltra::listing_detail {

// The exact digits of the whole value ("inf", "-inf", "nan" for the others), which to_chars
// writes without a locale.
char* WriteHugeWhole(char* out, double whole) {
  return std::to_chars(out, out + kListingNumberMax, whole, std::chars_format::fixed, 0).ptr;
}

}  // namespace veltra::listing_detail
