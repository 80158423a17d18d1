#include "formats/regular_files_io.h"

#include <sys/stat.h>

namespace veltra {
namespace {

// stat() follows links and never opens the file, so it cannot block on a FIFO or a device.
bool IsRegularFile(const char* path) {
  struct stat info {};
  return path != nullptr && ::stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

bool RegularFilesIO::Exists(const char* path) const {
  return IsRegularFile(path) && DefaultIOSystem::Exists(path);
}

Assimp::IOStream* RegularFilesIO::Open(const char* path, const char* mode) {
  if (!IsRegularFile(path)) return nullptr;
  return DefaultIOSystem::Open(path, mode);
}

}  // namespace veltra
