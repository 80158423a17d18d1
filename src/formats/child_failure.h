#pragma once
// How a reading child (import_child.h) can fail, and the one line that says so.
#include <string>

namespace veltra {

struct ChildLimits;

enum class ChildFailure {
  None,
  NotStarted,      // no child process could be made
  Crashed,         // it ended by a signal, or without its result
  TookTooLong,     // past its CPU time, or far past it in all
  RanOutOfMemory,  // an allocation failed under its memory limit
  DamagedResult,   // what it sent back does not hold together
};

// "the reader failed on this file (it crashed)", "(it took longer than 30 s)", "(it ran out of
// its memory limit of 1,024 MiB)", "(its result came back damaged)".
std::string ChildFailureReason(ChildFailure failure, const ChildLimits& limits);

}  // namespace veltra
