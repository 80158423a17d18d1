// The equation file loader on arbitrary bytes, then save and load again: what was read must
// survive being written, and the first save must be final (saving what it gave back writes
// the same file again).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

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

// A number read from the file and written rounded to the nearest seven significant digits
// comes back within half a unit of the seventh digit (at most 5e-7 of the value) and half a
// step of a 4-byte real (at most 2^-24 of it, or half the smallest step).
bool NearlySame(float a, float b) {
  if (std::isinf(a) || std::isinf(b)) return a == b;
  const double size = std::fabs(static_cast<double>(a));
  return std::fabs(static_cast<double>(a) - b) <= 5e-7 * size + 0x1p-24 * size + 0x1p-150;
}

// At most 200 characters, held without the blanks that pad the field.
bool IsFieldText(const veltra::EquationText& text) {
  const std::string_view held = text.Trimmed();
  return held.size() <= veltra::kEquationTextLength && (held.empty() || held.back() != ' ') &&
         text.Padded().size() == veltra::kEquationTextLength;
}

struct Saved {
  veltra::EquationList list;  // as read back
  std::string bytes;          // the file
};

Saved SaveAndLoad(const veltra::EquationList& list) {
  const std::string path = veltra::fuzz::ProcessTempPath("-saved-equations.txt");
  FUZZ_CHECK(veltra::SaveEquations(list, path));
  Saved saved;
  veltra::LoadEquations(saved.list, path);
  std::FILE* file = std::fopen(path.c_str(), "rb");
  FUZZ_CHECK(file != nullptr);
  char block[65536];
  for (std::size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;) saved.bytes.append(block, got);
  std::fclose(file);
  return saved;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = veltra::fuzz::WriteProcessTempFile(data, size, "-equations.txt");
  veltra::EquationList read;
  veltra::LoadEquations(read, path);
  FUZZ_CHECK(!read.empty());
  for (const veltra::EquationEntry& e : read)
    FUZZ_CHECK(IsFieldText(e.Expression) && IsFieldText(e.Description));

  const Saved first = SaveAndLoad(read);
  const veltra::EquationList& once = first.list;
  FUZZ_CHECK(once.size() == read.size());
  for (std::size_t i = 0; i < read.size() && i < once.size(); ++i) {
    const veltra::EquationEntry& p = read[i];
    const veltra::EquationEntry& q = once[i];
    FUZZ_CHECK(p.Expression == q.Expression && p.Description == q.Description);
    FUZZ_CHECK(NearlySame(p.XMax, q.XMax) && NearlySame(p.XMin, q.XMin) &&
               NearlySame(p.XStep, q.XStep) && NearlySame(p.YMax, q.YMax) &&
               NearlySame(p.YMin, q.YMin) && NearlySame(p.YStep, q.YStep));
  }
  // The first save is final: what it gave back is written as the same bytes and read back as
  // the same list.
  const Saved second = SaveAndLoad(once);
  FUZZ_CHECK(second.bytes == first.bytes);
  FUZZ_CHECK(SameEntries(second.list, once));
  return 0;
}
