/*
 * Reads the central directory of a zip package and adds up the unpacked sizes it states, without
 * unpacking anything. ReadZipDirectory works from the end of the file: FindEnd looks for the end
 * record, ReadEnd64 replaces its numbers where a zip64 record exists, and the directory they point
 * to is then walked entry by entry. Reader compares each range with the file's size before it sets
 * memory aside, because the offsets and lengths come from the file itself.
 */
#include "formats/checks/zip_directory.h"

#include <algorithm>
#include <fstream>
#include <string_view>

#include "text/quantity_text.h"

namespace veltra {
namespace {

constexpr std::uint32_t kEndSignature = 0x06054b50;       // end of central directory
constexpr std::uint32_t kEnd64Signature = 0x06064b50;     // zip64 end of central directory
constexpr std::uint32_t kLocator64Signature = 0x07064b50;  // zip64 end locator
constexpr std::uint32_t kEntrySignature = 0x02014b50;     // central directory file header
constexpr std::size_t kEndBytes = 22, kLocator64Bytes = 20, kEnd64Bytes = 56, kEntryBytes = 46;
constexpr std::size_t kLongestComment = 65535;
// Ceiling for the sum of sizes: two values of at most 2^62 add up to 2^63 at most, which 64
// unsigned bits hold.
constexpr std::uint64_t kMost = std::uint64_t{1} << 62;

// Builds the number from its highest byte down: 50 4B 05 06 gives 0x06054b50. The caller makes
// sure that at + width lies within `bytes`.
std::uint64_t Little(std::string_view bytes, std::size_t at, std::size_t width) {
  std::uint64_t v = 0;
  for (std::size_t k = width; k-- > 0;) v = v << 8 | static_cast<unsigned char>(bytes[at + k]);
  return v;
}

class Reader {
 public:
  explicit Reader(const std::string& path) : in_(path, std::ios::binary | std::ios::ate) {
    if (in_) size_ = static_cast<std::uint64_t>(in_.tellg());
  }
  bool Open() const { return static_cast<bool>(in_); }
  std::uint64_t Size() const { return size_; }
  // `count` bytes from `at`, or nothing when they are not all in the file.
  std::optional<std::string> Bytes(std::uint64_t at, std::uint64_t count) {
    // Written with a subtraction, since at + count could wrap for offsets read from the file.
    if (at > size_ || count > size_ - at) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(count), '\0');
    // An earlier read that failed would leave its flag set and make this one fail too.
    in_.clear();
    in_.seekg(static_cast<std::streamoff>(at));
    if (!in_.read(bytes.data(), static_cast<std::streamsize>(count))) return std::nullopt;
    return bytes;
  }

 private:
  std::ifstream in_;
  std::uint64_t size_ = 0;
};

struct End {
  std::uint64_t at = 0;  // where the end record starts
  std::uint64_t entries = 0, directoryBytes = 0, directoryAt = 0;
};

// The last end record in the file's tail (its comment may follow it).
std::optional<End> FindEnd(Reader& file) {
  const std::uint64_t tail = std::min<std::uint64_t>(file.Size(), kEndBytes + kLongestComment);
  const std::optional<std::string> bytes = file.Bytes(file.Size() - tail, tail);
  if (!bytes || tail < kEndBytes) return std::nullopt;
  // Goes backwards from the last place where 22 bytes still fit, so the fields below lie inside
  // the tail. In a 1,000-byte file without a comment the first try, at 978, matches.
  for (std::size_t at = static_cast<std::size_t>(tail - kEndBytes) + 1; at-- > 0;) {
    if (Little(*bytes, at, 4) != kEndSignature) continue;
    End end;
    end.at = file.Size() - tail + at;
    end.entries = Little(*bytes, at + 10, 2);
    end.directoryBytes = Little(*bytes, at + 12, 4);
    end.directoryAt = Little(*bytes, at + 16, 4);
    return end;
  }
  return std::nullopt;
}

// A zip64 package keeps its true counts in a record of its own, named by a locator just
// before the end record.
void ReadEnd64(Reader& file, End& end) {
  if (end.at < kLocator64Bytes) return;
  const std::optional<std::string> locator = file.Bytes(end.at - kLocator64Bytes, kLocator64Bytes);
  // When the locator or the record does not match, `end` keeps its plain numbers.
  if (!locator || Little(*locator, 0, 4) != kLocator64Signature) return;
  const std::optional<std::string> record = file.Bytes(Little(*locator, 8, 8), kEnd64Bytes);
  if (!record || Little(*record, 0, 4) != kEnd64Signature) return;
  end.entries = Little(*record, 32, 8);
  end.directoryBytes = Little(*record, 40, 8);
  end.directoryAt = Little(*record, 48, 8);
}

// An entry's unpacked size, from its zip64 field when the plain one is full.
std::uint64_t UnpackedSize(std::string_view entry, std::size_t nameBytes, std::size_t extraBytes) {
  const std::uint64_t plain = Little(entry, 24, 4);
  if (plain != 0xffffffffu) return plain;
  // The extra field is a row of blocks: id in 2 bytes, length in 2, then data. Block 1 holds the
  // true size first. After a 10-byte name the first block starts at 56, and its data at 60.
  for (std::size_t at = kEntryBytes + nameBytes, end = at + extraBytes; at + 4 <= end;) {
    const std::uint64_t id = Little(entry, at, 2), length = Little(entry, at + 2, 2);
    if (id == 1 && length >= 8 && at + 12 <= end) return Little(entry, at + 4, 8);
    at += 4 + static_cast<std::size_t>(length);
  }
  return plain;
}

ZipDirectory Refused(std::string why) {
  ZipDirectory d;
  d.problem = std::move(why);
  return d;
}

}  // namespace

ZipDirectory ReadZipDirectory(const std::string& path) {
  Reader file(path);
  if (!file.Open()) return Refused("the file cannot be read");
  std::optional<End> end = FindEnd(file);
  if (!end) {
    const std::optional<std::string> start = file.Bytes(0, 4);
    if (start && *start == std::string_view("PK\x03\x04", 4))
      return Refused("its zip package has no directory at its end: the file is cut short");
    return Refused("it is no zip package, which a 3MF file is");
  }
  ReadEnd64(file, *end);
  // The directory has to end at or before the end record; comparing directoryAt first keeps the
  // subtraction from wrapping.
  const std::optional<std::string> directory = end->directoryAt <= end->at && end->directoryBytes <= end->at - end->directoryAt
                                                   ? file.Bytes(end->directoryAt, end->directoryBytes)
                                                   : std::nullopt;
  if (!directory) return Refused("its zip directory lies outside the file, which may be cut short");
  ZipDirectory d;
  std::string_view rest = *directory;
  // Each round takes at least 46 bytes off `rest`, so an entry count far too high ends in a
  // refusal instead of a long loop.
  for (std::uint64_t k = 0; k < end->entries; ++k) {
    const bool whole = rest.size() >= kEntryBytes && Little(rest, 0, 4) == kEntrySignature;
    const std::size_t name = whole ? static_cast<std::size_t>(Little(rest, 28, 2)) : 0;
    const std::size_t extra = whole ? static_cast<std::size_t>(Little(rest, 30, 2)) : 0;
    const std::size_t comment = whole ? static_cast<std::size_t>(Little(rest, 32, 2)) : 0;
    const std::size_t length = kEntryBytes + name + extra + comment;
    if (!whole || length > rest.size())
      return Refused("its zip directory is damaged at entry " + GroupedNumber(static_cast<std::int64_t>(k + 1)) +
                     " of " + GroupedNumber(static_cast<std::int64_t>(std::min(end->entries, kMost))));
    // Has to follow the length test above, as UnpackedSize relies on the name and extra field
    // lying inside `rest`.
    d.unpackedBytes = std::min(kMost, d.unpackedBytes + std::min(kMost, UnpackedSize(rest, name, extra)));
    rest.remove_prefix(length);
  }
  d.entries = end->entries;
  return d;
}

}  // namespace veltra
