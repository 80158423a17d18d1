#pragma once
// The file a save writes before it takes the old one's place, in the folder of its target.
//
// Where the file system allows it the file has no name while it is written (O_TMPFILE), so a
// save killed part-way leaves nothing behind; it is given a name only once it is complete,
// just before the rename. Elsewhere it is named from the start. Either name is
// ".<target name>.veltra-save-<process number>-<n>" and the file is locked while its process
// holds it open, so that RemoveStaleSaveFiles can tell a leftover from a save under way.
#include <string>

#include "text/save_outcome.h"
#include "text/save_target.h"

namespace veltra {

class SaveTemporary {
 public:
  explicit SaveTemporary(const SaveTarget& target) : target_(target) {}
  SaveTemporary(const SaveTemporary&) = delete;
  SaveTemporary& operator=(const SaveTemporary&) = delete;
  // Closes the file if it is still open and removes its name if it was not renamed.
  ~SaveTemporary();

  // Opens a fresh file, unnamed when `unnamed` and the file system allows it.
  SaveOutcome Create(bool unnamed);
  int Descriptor() const { return fd_; }
  bool IsUnnamed() const { return fd_ >= 0 && path_.empty(); }
  // Gives an unnamed file its name; false (with errno) when the system would not link it.
  bool Name();
  // Closes the complete file and renames it over the target.
  SaveOutcome CloseAndRename();

 private:
  const SaveTarget& target_;
  int fd_ = -1;
  std::string path_;  // the temporary's name, once it has one
};

// Removes what saves of the target killed part-way left in its folder: temporaries of this
// program whose process has ended, named as above or, by older versions,
// "<target name>.tmp<process number>-<n>". Temporaries of a save under way are kept.
void RemoveStaleSaveFiles(const SaveTarget& target);

}  // namespace veltra
