// Runs a program and prints the most memory it held at any moment, in kB, for
// scripts/memory_peaks.sh:
//   peak_memory PROGRAM ARGS...
// prints "PEAK_KB MAXRSS_KB CHILD_KB" as stderr's last line: the peak, the high-water mark of
// the resident size, and the most held while a child ran.
// What a model takes is anonymous and shared memory (its arrays, texts, a reading child's
// heap and the frame it sends back): the resident size the kernel keeps as a high-water mark
// also counts the program's code and libraries as they are paged in, and a run that builds
// nothing pages more of them in at its end than a model run has at its peak, which made a small
// model's growth look megabytes smaller than its allocations. So the program and its children
// are looked at every 0.2 ms: RssAnon + RssShmem of the program, what each child added to the
// anonymous memory it shared with the program at the fork, and the frame a child writes into
// its memory file before anyone maps it; a peak of the program between two looks shows in its
// high-water mark less the code resident then.
#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>

namespace {

struct Resident {
  long anon = 0;  // kB
  long shmem = 0;
  long file = 0;
  long highWater = 0;
  bool seen = false;
  // The most anonymous and shared memory held so far, as best seen now: a peak briefer than
  // the look's period is still in the high-water mark, whose code pages change slowly.
  long Held() const { return std::max(anon + shmem, highWater - file); }
};

Resident ResidentOf(pid_t pid) {
  Resident r;
  const std::string path = "/proc/" + std::to_string(pid) + "/status";
  std::FILE* f = std::fopen(path.c_str(), "r");
  if (f == nullptr) return r;
  char line[256];
  while (std::fgets(line, sizeof line, f) != nullptr) {
    if (std::strncmp(line, "RssAnon:", 8) == 0) r.anon = std::atol(line + 8), r.seen = true;
    if (std::strncmp(line, "RssShmem:", 9) == 0) r.shmem = std::atol(line + 9);
    if (std::strncmp(line, "RssFile:", 8) == 0) r.file = std::atol(line + 8);
    if (std::strncmp(line, "VmHWM:", 6) == 0) r.highWater = std::atol(line + 6);
  }
  std::fclose(f);
  return r;
}

// The children of pid (every thread's), as the kernel lists them.
std::set<pid_t> ChildrenOf(pid_t pid) {
  std::set<pid_t> children;
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  DIR* dir = opendir(tasks.c_str());
  if (dir == nullptr) return children;
  while (const dirent* e = readdir(dir)) {
    if (e->d_name[0] == '.') continue;
    std::FILE* f = std::fopen((tasks + "/" + e->d_name + "/children").c_str(), "r");
    if (f == nullptr) continue;
    for (long child; std::fscanf(f, "%ld", &child) == 1;) children.insert(static_cast<pid_t>(child));
    std::fclose(f);
  }
  closedir(dir);
  return children;
}

// The kB of the memory files a process has open, by inode (a file open in two counts once).
void MemoryFilesOf(pid_t pid, std::map<ino_t, long>& files) {
  const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
  DIR* dir = opendir(fds.c_str());
  if (dir == nullptr) return;
  while (const dirent* e = readdir(dir)) {
    if (e->d_name[0] == '.') continue;
    const std::string fd = fds + "/" + e->d_name;
    char target[256];
    const ssize_t n = readlink(fd.c_str(), target, sizeof target - 1);
    if (n <= 0) continue;
    target[n] = '\0';
    struct stat info {};
    if (std::strstr(target, "/memfd:") == target && stat(fd.c_str(), &info) == 0)
      files[info.st_ino] = static_cast<long>(info.st_blocks / 2);
  }
  closedir(dir);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: peak_memory PROGRAM ARGS...\n");
    return 2;
  }
  const pid_t pid = fork();
  if (pid < 0) return 2;
  if (pid == 0) {
    execvp(argv[1], argv + 1);
    _exit(127);
  }
  std::map<pid_t, long> anonAtFork;  // per child: the program's anonymous kB when it was first seen
  long peak = 0, programAnon = 0;
  long childPeak = 0;  // the most while a child ran
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    const Resident program = ResidentOf(pid);
    if (program.seen) programAnon = program.anon;
    std::map<ino_t, long> files;
    MemoryFilesOf(pid, files);
    long children = 0;
    for (const pid_t child : ChildrenOf(pid)) {
      const Resident r = ResidentOf(child);
      if (!r.seen) continue;
      const long base = anonAtFork.emplace(child, programAnon).first->second;
      // (A child's code is paged in anew and out again at its end: its high-water mark less
      // the code resident when looked at says nothing.)
      children += std::max(r.anon + r.shmem - base, 0L);
      MemoryFilesOf(child, files);
    }
    long fileKb = 0;
    for (const auto& [inode, kb] : files) fileKb += kb;
    // A memory file the program has mapped is in its RssShmem as well.
    const long now = program.anon + children + std::max(program.shmem, fileKb);
    peak = std::max({peak, now, program.Held()});
    if (!anonAtFork.empty() && children > 0) childPeak = std::max(childPeak, now);
    usleep(200);
  }
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  std::fprintf(stderr, "%ld %ld %ld\n", peak, usage.ru_maxrss, childPeak);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
