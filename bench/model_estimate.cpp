// Prints what the memory check counts a model to take (ModelMemoryBytes), in bytes, for
// scripts/memory_peaks.sh to set beside the peaks it measures:
//   model_estimate POINTS TRIANGLES HELD DISPLAYTYPE LISTING_LATER(0|1)
//   model_estimate --file PATH DISPLAYTYPE LISTING_LATER(0|1) [SHOWN_PATH]
// The second reads the model file as the program does (beside the model of SHOWN_PATH, read
// whole first, which it replaces as the window's build does) and prints what its reader's last check
// counted (with the true counts and what the reader held beside them), the largest figure any
// of its checks counted (the one before the reading judges from the file's size), and the
// model's points and triangles. A DISPLAYTYPE of 0 is a model no frame draws (veltra --info).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/model_memory.h"
#include "sources/model_files.h"

namespace {

veltra::DrawingPlan PlanOf(const char* displayType, const veltra::ModelStore& shown = veltra::ModelStore{}) {
  veltra::DrawingPlan frames = veltra::PlanReplacing(shown, std::atoi(displayType));
  frames.drawn = frames.displayType != 0;
  return frames;
}

int EstimateFile(char** args, int given) {
  const char* path = args[0];
  veltra::ModelStore shown;
  if (given == 4) {
    veltra::LoadModelFile(shown, args[3]);
    veltra::ForgetNeedsChecked();
  }
  veltra::ModelStore store;
  store.Frames = PlanOf(args[1], shown);
  const char* later = args[2];
  store.LeaveForLater.listing = std::atoi(later) != 0;
  veltra::LoadModelFile(store, path);
  const veltra::CheckedNeeds needs = veltra::NeedsChecked();
  const auto count = [](std::size_t size) { return size > 0 ? static_cast<unsigned long long>(size - 1) : 0ull; };
  std::printf("%llu %llu %llu %llu\n", static_cast<unsigned long long>(needs.last),
              static_cast<unsigned long long>(needs.largest), count(store.Points.size()), count(store.Triangles.size()));
  return needs.last > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if ((argc == 5 || argc == 6) && std::strcmp(argv[1], "--file") == 0) return EstimateFile(argv + 2, argc - 2);
  if (argc != 6) {
    std::fprintf(stderr,
                 "usage: model_estimate POINTS TRIANGLES HELD DISPLAYTYPE LISTING_LATER\n"
                 "       model_estimate --file PATH DISPLAYTYPE LISTING_LATER [SHOWN_PATH]\n");
    return 2;
  }
  const unsigned long long bytes = veltra::ModelMemoryBytes(
      std::atoll(argv[1]), std::atoll(argv[2]), std::strtoull(argv[3], nullptr, 10), PlanOf(argv[4]), std::atoi(argv[5]) != 0);
  std::printf("%llu\n", bytes);
  return 0;
}
