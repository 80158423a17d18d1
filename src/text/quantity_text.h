#pragma once
// Counts and sizes as the program's messages write them.
#include <cstdint>
#include <string>

namespace veltra {

// 1702240288 as "1,702,240,288".
std::string GroupedNumber(std::int64_t value);

// Bytes in whole MiB, "1,301 MiB": what is needed rounded up, what is available rounded down,
// so that a refusal never reads as "needs 100 MiB, 100 MiB are available".
std::string MebibytesUp(std::uint64_t bytes);
std::string MebibytesDown(std::uint64_t bytes);

// The size of a file as a reader would say it, rounded to the nearest unit: "201 MiB",
// "12 KiB" below a MiB, "300 bytes" below a KiB.
std::string SizeText(std::uint64_t bytes);

}  // namespace veltra
