// Saves "equations.txt" over and over with the program's own SaveEquations, for
// scripts/save_kill_test.sh to kill at random moments, and checks what a kill left.
//
//   save_equations_driver prepare FOLDER RECORDS  two lists of RECORDS entries: FOLDER/ref/a.txt
//                                                 and b.txt, and FOLDER/work/equations.txt = a
//   save_equations_driver save FOLDER [named]     starts as the program does (LoadEquations),
//                                                 then saves a and b in turn until killed;
//                                                 "named": as on a file system without unnamed
//                                                 temporary files
//   save_equations_driver check FOLDER            is the file a or b whole, what lies beside it,
//                                                 and what is left after the next start
#include <fcntl.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "equations/equation_file.h"

namespace {

namespace fs = std::filesystem;
using veltra::EquationEntry;
using veltra::EquationList;

bool noUnnamedFiles = false;

EquationList MakeList(std::size_t records, int variant) {
  EquationList list(records);
  for (std::size_t i = 0; i < records; ++i) {
    EquationEntry& e = list[i];
    e.Expression = "sin(x*" + std::to_string(i) + ")+cos(y)*" + std::to_string(variant);
    e.Description = "record " + std::to_string(i) + " of list " + std::to_string(variant);
    e.XMax = static_cast<float>(i) + 0.125f * static_cast<float>(variant);
    e.XMin = -e.XMax;
    e.XStep = 0.5f;
    e.YMax = 3, e.YMin = -3, e.YStep = 0.25f;
  }
  return list;
}

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> OthersIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename() != "equations.txt") names.push_back(entry.path().filename().string());
  return names;
}

int Prepare(const fs::path& folder, std::size_t records) {
  fs::create_directories(folder / "ref");
  fs::create_directories(folder / "work");
  const bool ok = veltra::SaveEquations(MakeList(records, 1), (folder / "ref" / "a.txt").string()) &&
                  veltra::SaveEquations(MakeList(records, 2), (folder / "ref" / "b.txt").string()) &&
                  veltra::SaveEquations(MakeList(records, 1), (folder / "work" / "equations.txt").string());
  return ok ? 0 : 1;
}

int Save(const fs::path& folder) {
  const std::string file = (folder / "work" / "equations.txt").string();
  EquationList start, a, b;
  veltra::LoadEquations(start, file);
  veltra::LoadEquations(a, (folder / "ref" / "a.txt").string());
  veltra::LoadEquations(b, (folder / "ref" / "b.txt").string());
  for (unsigned long i = 0;; ++i) {
    const veltra::SaveOutcome outcome = veltra::SaveEquations(i % 2 == 0 ? b : a, file);
    if (!outcome) {
      std::fprintf(stderr, "save failed: %s\n", outcome.reason.c_str());
      return 1;
    }
  }
}

int Check(const fs::path& folder) {
  const std::string held = Bytes(folder / "work" / "equations.txt");
  const char* whole = held == Bytes(folder / "ref" / "a.txt") ? "a" : held == Bytes(folder / "ref" / "b.txt") ? "b" : "mixed";
  const std::size_t before = OthersIn(folder / "work").size();
  EquationList list;
  veltra::LoadEquations(list, (folder / "work" / "equations.txt").string());  // the next start
  const std::size_t after = OthersIn(folder / "work").size();
  std::printf("whole=%s leftovers=%zu after-start=%zu\n", whole, before, after);
  return whole[0] != 'm' && after == 0 ? 0 : 1;
}

}  // namespace

// In "named" mode the system is made to refuse unnamed files, as some file systems do.
extern "C" int __real_open(const char* path, int flags, ...);
extern "C" int __wrap_open(const char* path, int flags, ...) {
  mode_t mode = 0;
  if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
    va_list args;
    va_start(args, flags);
    mode = static_cast<mode_t>(va_arg(args, int));
    va_end(args);
  }
  if (noUnnamedFiles && (flags & O_TMPFILE) == O_TMPFILE) {
    errno = EOPNOTSUPP;
    return -1;
  }
  return __real_open(path, flags, mode);
}

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv, argv + argc);
  if (args.size() >= 4 && args[1] == "prepare") return Prepare(args[2], std::stoul(args[3]));
  if (args.size() >= 3 && args[1] == "save") {
    noUnnamedFiles = args.size() >= 4 && args[3] == "named";
    return Save(args[2]);
  }
  if (args.size() >= 3 && args[1] == "check") return Check(args[2]);
  std::fprintf(stderr, "usage: %s prepare FOLDER RECORDS | save FOLDER [named] | check FOLDER\n", argv[0]);
  return 2;
}
