// The checks the program makes of a glTF's JSON and of a 3MF's zip directory before the library
// sees either, on arbitrary bytes: they end, within the bytes given, with a count or a reason,
// and nothing they report exceeds what the bytes can hold.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "formats/checks/gltf_faces.h"
#include "formats/checks/zip_directory.h"
#include "fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string broken;
  const std::optional<std::int64_t> faces = veltra::StatedSceneFaces(bytes, &broken);
  FUZZ_CHECK(!faces || (*faces >= 0 && broken.empty()));
  FUZZ_CHECK(broken.find_first_of("\r\n") == std::string::npos);

  const veltra::ZipDirectory zip = veltra::ReadZipDirectory(veltra::fuzz::WriteProcessTempFile(data, size, ".3mf"));
  if (zip.problem) {
    FUZZ_CHECK(!zip.problem->empty() && zip.problem->find_first_of("\r\n") == std::string::npos);
  } else {
    // Every entry of the directory takes 46 bytes at the least.
    FUZZ_CHECK(zip.entries <= size / 46);
    FUZZ_CHECK(zip.unpackedBytes <= std::uint64_t{1} << 62);
  }
  return 0;
}
