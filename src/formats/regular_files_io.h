#pragma once
// The library opens files a model names on its own (an OBJ's material library, a glTF's
// buffers). Opening a FIFO there waited for a writer forever, and even asking whether it
// exists opens it; so the library sees only regular files: anything else does not exist.
#include <assimp/DefaultIOSystem.h>

namespace veltra {

class RegularFilesIO : public Assimp::DefaultIOSystem {
 public:
  bool Exists(const char* path) const override;
  Assimp::IOStream* Open(const char* path, const char* mode = "rb") override;
};

}  // namespace veltra
