/*
 * Turns the outcome of a surface build into one line of text, choosing the sentence by the result
 * and filling in the reason or the sizes that belong to it.
 */
#include "equations/surface_outcome.h"

#include "text/quantity_text.h"

namespace veltra {

std::string DescribeSurfaceOutcome(const SurfaceOutcome& outcome) {
  switch (outcome.result) {
    case SurfaceResult::Built:
      return {};
    case SurfaceResult::NoEntry:
      return "No surface: there is no equation";
    case SurfaceResult::GridRefused:
      return "No surface: " + outcome.reason;
    case SurfaceResult::TooLarge:
      return "The surface of " + GroupedNumber(outcome.points) + " points needs " +
             MebibytesUp(outcome.bytesNeeded) + " of memory, " + MebibytesDown(outcome.bytesAvailable) +
             " are available";
    case SurfaceResult::Cancelled:
      return "Surface cancelled";
    case SurfaceResult::OutOfMemory:
      return "The memory ran out while the surface was built";
  }
  // Reached only by a value that is none of the enumerators, which gives an empty line as Built
  // does.
  return {};
}

}  // namespace veltra
