// Loading and saving "equations.txt" at sizes far beyond what a user writes by hand: 10 MB of
// blank lines (the most records a file can hold) and 10 MB of records as the program saves them.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "equations/equation_file.h"

namespace veltra {
namespace {

constexpr std::size_t kTenMegabytes = std::size_t{10} << 20;

class BenchFile {
 public:
  BenchFile(const std::string& name, const std::string& record)
      : path_((std::filesystem::temp_directory_path() / ("veltra-bench-" + std::to_string(::getpid()) + name)).string()) {
    std::string text;
    while (text.size() + record.size() <= kTenMegabytes) text += record;
    std::ofstream(path_, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  ~BenchFile() {
    std::error_code ec;
    std::filesystem::remove(path_, ec);
    std::filesystem::remove(path_ + ".saved", ec);
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

const BenchFile& BlankLines() {
  static const BenchFile file("-blank.txt", "\n\n\n\n\n");
  return file;
}

const BenchFile& SavedRecords() {
  static const BenchFile file("-saved.txt", std::string("sin(x)*cos(y)") + std::string(187, ' ') + "\r\n" +
                                                "A surface" + std::string(191, ' ') +
                                                "\r\n 30 -30  1\r\n 30 -30  1\r\n----\r\n");
  return file;
}

void Load(benchmark::State& state, const BenchFile& file) {
  EquationList list;
  for (auto _ : state) {
    LoadEquations(list, file.Path());
    benchmark::DoNotOptimize(list.data());
  }
  state.counters["entries"] = static_cast<double>(list.size());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(file.Path())));
}

void BM_LoadBlankLines10MB(benchmark::State& state) { Load(state, BlankLines()); }
BENCHMARK(BM_LoadBlankLines10MB)->Unit(benchmark::kMillisecond);

void BM_LoadSavedRecords10MB(benchmark::State& state) { Load(state, SavedRecords()); }
BENCHMARK(BM_LoadSavedRecords10MB)->Unit(benchmark::kMillisecond);

// The whole save: the text of every record, written, flushed and renamed into place.
void BM_SaveSavedRecords10MB(benchmark::State& state) {
  EquationList list;
  LoadEquations(list, SavedRecords().Path());
  const std::string path = SavedRecords().Path() + ".saved";
  for (auto _ : state) benchmark::DoNotOptimize(SaveEquations(list, path));
  state.counters["entries"] = static_cast<double>(list.size());
}
BENCHMARK(BM_SaveSavedRecords10MB)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veltra
BENCHMARK_MAIN();
