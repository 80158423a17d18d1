/*
 * Picks one fixed sentence by the kind of failure; of the limits only the seconds or the memory
 * allowance are read, so the text names what was allowed, not what was used.
 */
#include "formats/child_failure.h"

#include "formats/import_child.h"
#include "text/quantity_text.h"

namespace veltra {

std::string ChildFailureReason(ChildFailure failure, const ChildLimits& limits) {
  const std::string failed = "the reader failed on this file ";
  switch (failure) {
    case ChildFailure::None: return {};
    case ChildFailure::NotStarted: return "the reader could not be started (the system made no process for it)";
    case ChildFailure::Crashed: return failed + "(it crashed)";
    case ChildFailure::TookTooLong: return failed + "(it took longer than " + GroupedNumber(limits.seconds) + " s)";
    case ChildFailure::RanOutOfMemory:
      return failed + "(it ran out of its memory limit of " + MebibytesDown(limits.memoryBytes) + ")";
    case ChildFailure::DamagedResult: return failed + "(its result came back damaged)";
  }
  // Reached only by a value outside the enumerators, which gets empty text like None.
  return {};
}

}  // namespace veltra
