// The equation file loader on arbitrary bytes, then save and load again: what was read must
// survive being written.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "equations/equation_file.h"
#include "equations/equation_list.h"
#include "fuzz/fuzz_checks.h"

namespace {

bool SameEntries(const veltra::EquationList& a, const veltra::EquationList& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const veltra::EquationEntry& p = a[i];
    const veltra::EquationEntry& q = b[i];
    using veltra::fuzz::SameBits;
    if (p.Expression != q.Expression || p.Description != q.Description ||
        !SameBits(p.XMax, q.XMax) || !SameBits(p.XMin, q.XMin) || !SameBits(p.XStep, q.XStep) ||
        !SameBits(p.YMax, q.YMax) || !SameBits(p.YMin, q.YMin) || !SameBits(p.YStep, q.YStep))
      return false;
  }
  return true;
}

// A number read from the file and written with seven significant digits comes back within
// the rounding of the seventh digit.
bool NearlySame(float a, float b) {
  if (std::isinf(a) || std::isinf(b)) return a == b;
  return std::fabs(static_cast<double>(a) - b) <= 6e-7 * std::fabs(static_cast<double>(a)) +
                                                     2e-45;
}

veltra::EquationList SaveAndLoad(const veltra::EquationList& list) {
  const std::string path = veltra::fuzz::ProcessTempPath("-saved-equations.txt");
  FUZZ_CHECK(veltra::SaveEquations(list, path));
  veltra::EquationList back;
  veltra::LoadEquations(back, path);
  return back;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = veltra::fuzz::WriteProcessTempFile(data, size, "-equations.txt");
  veltra::EquationList read;
  veltra::LoadEquations(read, path);
  FUZZ_CHECK(!read.empty());
  for (const veltra::EquationEntry& e : read)
    FUZZ_CHECK(e.Expression.size() == veltra::kEquationTextLength &&
               e.Description.size() == veltra::kEquationTextLength);

  const veltra::EquationList once = SaveAndLoad(read);
  FUZZ_CHECK(once.size() == read.size());
  for (std::size_t i = 0; i < read.size() && i < once.size(); ++i) {
    const veltra::EquationEntry& p = read[i];
    const veltra::EquationEntry& q = once[i];
    FUZZ_CHECK(p.Expression == q.Expression && p.Description == q.Description);
    FUZZ_CHECK(NearlySame(p.XMax, q.XMax) && NearlySame(p.XMin, q.XMin) &&
               NearlySame(p.XStep, q.XStep) && NearlySame(p.YMax, q.YMax) &&
               NearlySame(p.YMin, q.YMin) && NearlySame(p.YStep, q.YStep));
  }
  // A number that has been through seven digits once is one the file keeps exactly.
  FUZZ_CHECK(SameEntries(SaveAndLoad(once), once));
  return 0;
}
