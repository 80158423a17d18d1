// Prints what the memory check counts a model to take (ModelMemoryBytes), in bytes, for
// scripts/memory_peaks.sh to set beside the peaks it measures:
//   model_estimate POINTS TRIANGLES HELD DISPLAYTYPE LISTING_LATER(0|1)
// A DISPLAYTYPE of 0 is a model no frame draws (veltra --info).
#include <cstdio>
#include <cstdlib>

#include "model/model_memory.h"

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: model_estimate POINTS TRIANGLES HELD DISPLAYTYPE LISTING_LATER\n");
    return 2;
  }
  veltra::DrawingPlan frames;
  frames.displayType = std::atoi(argv[4]);
  frames.drawn = frames.displayType != 0;
  const unsigned long long bytes = veltra::ModelMemoryBytes(
      std::atoll(argv[1]), std::atoll(argv[2]), std::strtoull(argv[3], nullptr, 10), frames, std::atoi(argv[5]) != 0);
  std::printf("%llu\n", bytes);
  return 0;
}
