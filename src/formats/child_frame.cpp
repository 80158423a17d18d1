/*
 * Turns a reading's outcome, and its model when there is one, into bytes on a descriptor, and
 * rebuilds both from such bytes. Head, reason, note, points and triangles follow each other
 * without separators, so the head's lengths and counts alone say where each part begins. Reading
 * checks the head, the exact size and every corner before the store is touched. The head travels
 * as raw memory, so both sides need the same FrameHead layout.
 */
#include "formats/child_frame.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

namespace veltra {
namespace {

constexpr std::array<char, 8> kMagic = {'V', 'L', 'T', 'R', 'M', 'S', 'H', '1'};
// Longer than any reason or note the readers write; a frame that claims more is damaged.
constexpr std::uint32_t kLongestText = 4096;
// Items are numbered from 1, so a count plus one still fits a 32-bit int: 2,147,483,646 + 1 is its
// maximum.
constexpr std::int64_t kMostItems = std::numeric_limits<std::int32_t>::max() - 1;
constexpr std::size_t kPointBytes = 3 * sizeof(float);
constexpr std::size_t kTriangleBytes = 3 * sizeof(std::int32_t);

// 8 bytes of magic, four 32-bit fields and six 64-bit ones make 72; `unused` keeps the 64-bit ones
// on multiples of eight, so no padding goes out.
struct FrameHead {
  std::array<char, 8> magic = kMagic;
  std::uint32_t result = 0;
  std::uint32_t reasonBytes = 0;
  std::uint32_t noteBytes = 0;
  std::uint32_t unused = 0;
  std::int64_t points = 0;  // the outcome's counts
  std::int64_t triangles = 0;
  std::uint64_t bytesNeeded = 0;
  std::uint64_t bytesAvailable = 0;
  std::int64_t meshPoints = 0;  // the model the frame carries
  std::int64_t meshTriangles = 0;
};
static_assert(std::is_trivially_copyable_v<FrameHead>);

// Writer and reader both ask this, so they agree on when a frame carries points and triangles.
bool HasModel(MeshResult result) { return result == MeshResult::Read || result == MeshResult::ReadPartly; }

// Writes in pieces of a mebibyte, so the child needs no second copy of the model.
class FrameWriter {
 public:
  explicit FrameWriter(int fd) : fd_(fd) { buffer_.reserve(kPiece); }
  void Add(const void* bytes, std::size_t size) {
    const auto* from = static_cast<const char*>(bytes);
    while (size > 0 && ok_) {
      // The buffer is never full here, since a full one is flushed below, so each round moves at
      // least one byte. With 6 bytes of room, a 12-byte point is split 6 and 6.
      const std::size_t n = std::min(size, kPiece - buffer_.size());
      buffer_.insert(buffer_.end(), from, from + n);
      from += n;
      size -= n;
      if (buffer_.size() == kPiece) Flush();
    }
  }
  // Must be called last: nothing else writes the remainder that fills less than a piece.
  bool Finish() {
    Flush();
    return ok_;
  }

 private:
  static constexpr std::size_t kPiece = std::size_t{1} << 20;
  void Flush() {
    std::size_t at = 0;
    while (ok_ && at < buffer_.size()) {
      // A write may take only part of the buffer, so `at` moves on by what was taken; an
      // interrupted one is repeated, and any other failure sticks in ok_ and ends all later
      // writing.
      const ssize_t n = ::write(fd_, buffer_.data() + at, buffer_.size() - at);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) ok_ = false;
      else at += static_cast<std::size_t>(n);
    }
    buffer_.clear();
  }
  int fd_;
  std::vector<char> buffer_;
  bool ok_ = true;
};

// The frame's parts, found and checked; nullopt for a damaged one.
struct FrameParts {
  FrameHead head;
  std::string reason;
  std::string note;
  // Both pointers lead into the frame's own bytes, so the frame must stay mapped as long as they
  // are used.
  const std::byte* points = nullptr;
  const std::byte* triangles = nullptr;
};

bool CountsFit(const FrameHead& head) {
  const auto result = static_cast<MeshResult>(head.result);
  // Tied to OutOfMemory as the highest accepted value: a result numbered after it would be refused
  // as damage.
  if (head.result > static_cast<std::uint32_t>(MeshResult::OutOfMemory)) return false;
  if (head.reasonBytes > kLongestText || head.noteBytes > kLongestText) return false;
  if (!HasModel(result)) return head.meshPoints == 0 && head.meshTriangles == 0;
  // A model needs at least one point and one triangle, and the outcome's counts must equal the
  // carried ones, because the build sizes the store by the former and copies by the latter.
  return head.meshPoints >= 1 && head.meshPoints <= kMostItems && head.meshTriangles >= 1 &&
         head.meshTriangles <= kMostItems && head.points == head.meshPoints && head.triangles == head.meshTriangles;
}

// Point numbers start at 1, so 0 is refused as well as anything above `points`; CopyModel relies
// on this and checks no corner itself.
bool CornersInRange(const std::byte* triangles, std::int64_t count, std::int64_t points) {
  for (std::int64_t i = 0; i < 3 * count; ++i) {
    std::int32_t corner;
    std::memcpy(&corner, triangles + static_cast<std::size_t>(i) * sizeof corner, sizeof corner);
    if (corner < 1 || corner > points) return false;
  }
  return true;
}

std::optional<FrameParts> ReadParts(std::span<const std::byte> frame) {
  FrameParts parts;
  if (frame.size() < sizeof(FrameHead)) return std::nullopt;
  std::memcpy(&parts.head, frame.data(), sizeof(FrameHead));
  const FrameHead& head = parts.head;
  if (head.magic != kMagic || !CountsFit(head)) return std::nullopt;
  // Every count is below 2^31 now, so these sums cannot overflow.
  const std::uint64_t expected = sizeof(FrameHead) + std::uint64_t{head.reasonBytes} + head.noteBytes +
                                 kPointBytes * static_cast<std::uint64_t>(head.meshPoints) +
                                 kTriangleBytes * static_cast<std::uint64_t>(head.meshTriangles);
  // Exact, so neither a cut frame nor trailing bytes pass: 4 points and 2 triangles without texts
  // need 72 + 48 + 24 = 144 bytes.
  if (frame.size() != expected) return std::nullopt;
  const auto* at = reinterpret_cast<const char*>(frame.data()) + sizeof(FrameHead);
  parts.reason.assign(at, head.reasonBytes);
  at += head.reasonBytes;
  parts.note.assign(at, head.noteBytes);
  at += head.noteBytes;
  // The texts have any length, so these may be unaligned (a 5-byte reason puts the points at
  // offset 77); that is why they are read by memcpy.
  parts.points = reinterpret_cast<const std::byte*>(at);
  parts.triangles = parts.points + kPointBytes * static_cast<std::size_t>(head.meshPoints);
  if (!CornersInRange(parts.triangles, head.meshTriangles, head.meshPoints)) return std::nullopt;
  return parts;
}

bool CopyModel(ModelStore& store, const FrameParts& parts, const BuildLimits& limits) {
  for (std::int64_t i = 0; i < parts.head.meshPoints; ++i) {
    float xyz[3];
    std::memcpy(xyz, parts.points + static_cast<std::size_t>(i) * kPointBytes, kPointBytes);
    ModelPoint& p = store.Points[static_cast<std::size_t>(i + 1)];
    p.x = xyz[0];
    p.y = xyz[1];
    p.z = xyz[2];
  }
  for (std::int64_t j = 0; j < parts.head.meshTriangles; ++j) {
    std::int32_t corners[3];
    std::memcpy(corners, parts.triangles + static_cast<std::size_t>(j) * kTriangleBytes, kTriangleBytes);
    ModelTriangle& t = store.Triangles[static_cast<std::size_t>(j + 1)];
    t.vertex1 = corners[0];
    t.vertex2 = corners[1];
    t.vertex3 = corners[2];
    // The mask stands for a remainder, which holds only while kFacesPerLook is a power of two; the
    // first look comes at j = 0, after all points are copied.
    if ((j & (kFacesPerLook - 1)) == 0 && StopAsked(limits.progress)) return false;
  }
  return true;
}

}  // namespace

bool WriteChildFrame(int fd, const MeshOutcome& outcome, const ModelStore& built) {
  FrameHead head;
  head.result = static_cast<std::uint32_t>(outcome.result);
  // Cut to the length the reader accepts, or a long reason would make the whole frame count as
  // damaged.
  const std::string reason = outcome.reason.substr(0, kLongestText);
  const std::string note = HasModel(outcome.result) ? built.SourceNote.substr(0, kLongestText) : std::string();
  head.reasonBytes = static_cast<std::uint32_t>(reason.size());
  head.noteBytes = static_cast<std::uint32_t>(note.size());
  head.points = outcome.points;
  head.triangles = outcome.triangles;
  head.bytesNeeded = outcome.bytesNeeded;
  head.bytesAvailable = outcome.bytesAvailable;
  if (HasModel(outcome.result)) {
    head.meshPoints = built.PointCount();
    head.meshTriangles = built.TriangleCount();
  }
  FrameWriter out(fd);
  out.Add(&head, sizeof head);
  out.Add(reason.data(), reason.size());
  out.Add(note.data(), note.size());
  for (std::int64_t i = 1; i <= head.meshPoints; ++i) {
    const ModelPoint& p = built.Points[static_cast<std::size_t>(i)];
    const float xyz[3] = {p.x, p.y, p.z};
    out.Add(xyz, sizeof xyz);
  }
  for (std::int64_t j = 1; j <= head.meshTriangles; ++j) {
    const ModelTriangle& t = built.Triangles[static_cast<std::size_t>(j)];
    const std::int32_t corners[3] = {t.vertex1, t.vertex2, t.vertex3};
    out.Add(corners, sizeof corners);
  }
  return out.Finish();
}

std::optional<MeshOutcome> BuildFromChildFrame(ModelStore& store, std::span<const std::byte> frame,
                                               const BuildLimits& limits) {
  const std::optional<FrameParts> parts = ReadParts(frame);
  if (!parts) return std::nullopt;
  MeshOutcome outcome;
  outcome.result = static_cast<MeshResult>(parts->head.result);
  outcome.reason = parts->reason;
  outcome.points = parts->head.points;
  outcome.triangles = parts->head.triangles;
  outcome.bytesNeeded = parts->head.bytesNeeded;
  outcome.bytesAvailable = parts->head.bytesAvailable;
  // Without a model the outcome is complete, and the store stays as it was.
  if (!HasModel(outcome.result)) return outcome;
  // The frame is held while the model is built beside it.
  if (auto refused = RefuseModel(store, outcome.points, outcome.triangles, frame.size(), limits)) return *refused;
  // The copy runs inside FillModel, and its false on a stop comes out as a fresh Cancelled outcome
  // without the frame's counts; the note is set only after a full build.
  if (!FillModel(store, outcome.points, outcome.triangles, limits, [&] { return CopyModel(store, *parts, limits); })) {
    MeshOutcome stopped;
    stopped.result = MeshResult::Cancelled;
    return stopped;
  }
  store.SourceNote = parts->note;
  return outcome;
}

}  // namespace veltra
