#pragma once
// Faults injected into the system calls the program's own code makes (this test program links
// them through --wrap), so that a test can see what a save does when the disk fails at one
// step. Without an armed fault every call goes through unchanged.
namespace veltra::testing {

enum class FileCall {
  OpenUnnamed,  // open with O_TMPFILE
  OpenNamed,    // open with O_CREAT
  Open,         // either of the two (as in a folder the user may not write)
  Write,
  Fsync,
  Close,
  Link,
  Rename,
  Count
};

// While it lives, calls of one kind fail with the error once `passing` of them went through.
// Faults of several kinds may be armed at once. Every call is counted.
class FileFault {
 public:
  FileFault(FileCall call, int error, int passing = 0);
  ~FileFault();
  FileFault(const FileFault&) = delete;
  FileFault& operator=(const FileFault&) = delete;

 private:
  FileCall call_;
};

bool Fails(FileCall call);  // for the wrappers
bool Armed(FileCall call);
// How many calls of the kind the program's code made so far.
int FileCalls(FileCall call);

}  // namespace veltra::testing
