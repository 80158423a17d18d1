// Speed of the text utilities on the paths that the STL reader and the expression evaluator
// take millions of times: number texts, number values and reading lines of a large file.
#include <benchmark/benchmark.h>

#include <charconv>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "text/number_text.h"
#include "text/number_value.h"
#include "text/text_reader.h"
#include "text/text_writer.h"

namespace {

using namespace veltra;

// The fixed seed gives the same 4096 values on every run, so timings stay comparable. Each is
// drawn as a 4-byte real and then widened, so it carries no more precision than a float.
std::vector<double> FloatValues() {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> spread(-1000.0f, 1000.0f);
  std::vector<double> values(4096);
  for (double& v : values) v = spread(random);
  return values;
}

std::vector<double> WholeValues() {
  std::mt19937_64 random(15);
  std::uniform_int_distribution<long long> spread(-999'999'999'999'999, 999'999'999'999'999);
  std::vector<double> values(4096);
  // The shift by 0 to 49 bits varies the digit count: 999'999'999'999'999 stays at 15 digits when
  // shifted by 0 and becomes 1 when shifted by 49. Every result is below 2^53 in size, so the cast
  // to double is exact.
  for (double& v : values) v = static_cast<double>(spread(random) >> (random() % 50));
  return values;
}

// Halves and quarters: exact in binary, so every one takes the exact-expansion path.
std::vector<double> ShortBinaryValues() {
  std::vector<double> values(4096);
  // Runs from -100.125 at i = 0 to 923.625 at i = 4095, with no rounding on the way.
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<double>(i) * 0.25 - 100.125;
  return values;
}

void RunNumberText(benchmark::State& state, const std::vector<double>& values, int digits) {
  std::string out;
  // Reserved once outside the timed loop; clearing keeps the capacity, so texts of up to 64
  // characters cause no allocation in the measurement.
  out.reserve(64);
  std::size_t i = 0;
  for (auto _ : state) {
    out.clear();
    AppendNumberText(out, values[i++ % values.size()], digits);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_NumberTextFloats7(benchmark::State& state) { RunNumberText(state, FloatValues(), 7); }
void BM_NumberTextWhole15(benchmark::State& state) { RunNumberText(state, WholeValues(), 15); }
void BM_NumberTextShortBinary7(benchmark::State& state) { RunNumberText(state, ShortBinaryValues(), 7); }
BENCHMARK(BM_NumberTextFloats7);
BENCHMARK(BM_NumberTextWhole15);
BENCHMARK(BM_NumberTextShortBinary7);

void BM_NumberValue(benchmark::State& state) {
  std::vector<std::string> texts;
  for (const double v : FloatValues()) {
    char buffer[32];  // the form STL exporters write, such as -1.234567e+02
    // to_chars writes no terminating zero, so the length of the text comes from written.ptr. Six
    // decimals after the leading digit make seven significant digits, as many as the NumberText
    // form below has.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific, 6);
    texts.emplace_back(buffer, written.ptr);
    texts.push_back(NumberText(v, 7));
  }
  std::size_t i = 0;
  // The texts alternate between the two forms, so the reported time is an average over both.
  for (auto _ : state) benchmark::DoNotOptimize(NumberValue(texts[i++ % texts.size()]));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NumberValue);

// A text STL file of about 50 MB with LF line ends, as exporters write it; removed at exit.
struct LargeFile {
  std::string path = (std::filesystem::temp_directory_path() / "veltra-bench-text.stla").string();
  LargeFile() {
    std::string text;
    // The 2 MB above the loop's limit leave room for the last facet and the closing line without
    // another reallocation.
    text.reserve(52'000'000);
    text += "solid bench\n";
    std::mt19937 random(3);
    std::uniform_real_distribution<float> spread(-100.0f, 100.0f);
    while (text.size() < 50'000'000) {
      text += "  facet normal 0 0 1\n    outer loop\n";
      for (int v = 0; v < 3; ++v) {
        text += "      vertex";
        for (int c = 0; c < 3; ++c) AppendSignedNumberText(text, spread(random), 7);
        text += '\n';
      }
      text += "    endloop\n  endfacet\n";
    }
    text += "endsolid bench\n";
    WriteWholeFile(path, text);
  }
  ~LargeFile() {
    // With an error code, remove reports a failure there instead of throwing out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove(path, ec);
  }
};

const std::string& LargeTextFile() {
  // Built on the first call and shared by both file benchmarks, so runs that select neither never
  // write the file.
  static const LargeFile file;
  return file.path;
}

void BM_ReadLines50MB(benchmark::State& state) {
  // Fetched before the timed loop, which keeps the writing of the file out of the measurement.
  const std::string& file = LargeTextFile();
  const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size(file));
  for (auto _ : state) {
    // A new reader per iteration starts again at the top of the file, so opening it is part of the
    // measured time.
    TextReader reader(file);
    std::string line;
    std::size_t lines = 0;
    while (!AtEndOfText(reader)) {
      ReadTextLine(reader, line);
      ++lines;
    }
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_ReadLines50MB)->Unit(benchmark::kMillisecond);

// The time beyond that of BM_ReadLines50MB is the cost of finding the vertex lines and converting
// their numbers.
void BM_ReadLinesAndValues50MB(benchmark::State& state) {
  const std::string& file = LargeTextFile();
  const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size(file));
  for (auto _ : state) {
    TextReader reader(file);
    std::string line;
    double sum = 0;
    while (!AtEndOfText(reader)) {
      ReadTextLine(reader, line);
      const std::string_view view(line);
      const std::size_t at = view.find("vertex");
      // Only three of a facet's seven lines hold a vertex.
      if (at == std::string_view::npos) continue;
      std::size_t p = at + 6;
      for (int c = 0; c < 3; ++c) {
        sum += NumberValue(view.substr(p));
        p = view.find(' ', p + 2);
        // Must leave before the next substr, which throws when its start lies past the end of the
        // line.
        if (p == std::string_view::npos) break;
      }
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_ReadLinesAndValues50MB)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
