#include <filesystem>
#include <string>
#include <system_error>

#include "sources/model_files.h"
#include "sources/reader_tuning.h"
#include "text/ascii_case.h"

namespace veltra {
namespace {

constexpr std::size_t kLongestPath = 260;

bool IsStl(ModelFileKind kind) {
  return kind == ModelFileKind::StlText || kind == ModelFileKind::StlBinary ||
         kind == ModelFileKind::Stl;
}

LoadOutcome ReadByExtension(ModelStore& store, const std::string& path, BuildProgress* progress);

}  // namespace

std::string ModelFileExtension(const std::string& path) {
  if (path.size() > kLongestPath) return {};
  const std::size_t slash = path.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t point = path.rfind('.');
  // A point before the file name belongs to a folder ("../models/part", "v1.2/part").
  if (point == std::string::npos || point < nameStart) return {};
  return ToLowerAscii(std::string_view(path).substr(point + 1));
}

// An STL file that built a model shows it with y up the screen, as its frame defines.
LoadOutcome LoadModelFile(ModelStore& store, const std::string& path) {
  return LoadModelFile(store, path, nullptr);
}

LoadOutcome LoadModelFile(ModelStore& store, const std::string& path, BuildProgress* progress) {
  const std::uint64_t before = store.ListingVersion;
  LoadOutcome outcome = ReadByExtension(store, path, progress);
  if (store.ListingVersion != before && IsStl(outcome.kind)) store.YUp = true;
  return outcome;
}

namespace {

LoadOutcome ReadByExtension(ModelStore& store, const std::string& path, BuildProgress* progress) {
  ReadChunking chunking;
  chunking.progress = progress;
  const std::string extension = ModelFileExtension(path);
  if (extension == "tov") return ReadTovFile(store, path, chunking);
  if (extension == "stl") return ReadStlFile(store, path, chunking);
  if (extension == "stla") return ReadStlTextFile(store, path, chunking);
  if (extension == "stlb") return ReadStlBinaryFile(store, path, chunking);
  LoadOutcome outcome;
  outcome.result = LoadResult::NoReader;
  return outcome;
}

}  // namespace

bool ModelFileExists(const std::string& path) {
  if (path.empty() || path.back() == ':' || path.find_first_of("?*") != std::string::npos)
    return false;
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  // Only a regular file (or a link to one) holds a model: a named pipe would hold the program
  // waiting for a writer, and a device such as /dev/zero never ends.
  return !ec && std::filesystem::is_regular_file(status);
}

}  // namespace veltra
