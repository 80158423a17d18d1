// Whole files read in pieces on several threads, and byte ranges read past the end of a file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sources/file_bytes.h"
#include "sources_test_support.h"

namespace veltra {
namespace {

// Makes bytes whose value depends on their position. 131 is odd, so the 256 bytes of one block all
// differ, and i / 256 shifts each block by one: byte 0 is 0 and byte 256 is 1. A piece put at the
// wrong place therefore changes the result.
std::string Pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + i / 256) & 0xff);
  return bytes;
}

TEST(ReadWholeFile, GivesEveryByteWhateverThePieces) {
  test::TempFolder folder;
  for (std::size_t size : {0u, 1u, 4095u, 4096u, 4097u, 100000u}) {
    const std::string bytes = Pattern(size);
    std::string name = "f";
    name += std::to_string(size);
    const std::string path = folder.Write(name, bytes);
    // One byte at a time, a piece that does not divide 4096, one that does, and one of 8 MiB that
    // is larger than each file here, so the file is a single piece.
    for (std::size_t piece : {1u, 7u, 4096u, 1u << 23}) {
      const auto read = ReadWholeFile(path, WholeFileReading{piece, 3});
      ASSERT_TRUE(read.has_value()) << size << " in pieces of " << piece;
      EXPECT_EQ(read->view(), bytes) << size << " in pieces of " << piece;
      // The bytes must start at a multiple of 64, for the empty file as well.
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(read->data()) % 64, 0u);
    }
  }
}

// A read asked to stop gives nothing back and says it stopped; the same read left alone gives
// every byte.
TEST(ReadWholeFile, StopsWhenAsked) {
  test::TempFolder folder;
  const std::string bytes = Pattern(100000);
  const std::string path = folder.Write("long", bytes);
  BuildProgress progress;
  WholeFileReading how{4096, 3};
  how.progress = &progress;
  ReadFailure failure;
  const auto read = ReadWholeFile(path, how, &failure);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->view(), bytes);
  // The reading options hold a pointer to progress, so the flag reaches the next read without
  // setting them up again.
  progress.stop = true;
  EXPECT_FALSE(ReadWholeFile(path, how, &failure).has_value());
  EXPECT_TRUE(failure.stopped);
  EXPECT_FALSE(failure.outOfMemory);
}

TEST(ReadWholeFile, RefusesFoldersAndMissingFiles) {
  test::TempFolder folder;
  EXPECT_FALSE(ReadWholeFile(folder.Path().string()).has_value());
  EXPECT_FALSE(ReadWholeFile(folder.File("missing")).has_value());
  EXPECT_FALSE(ReadWholeFile("").has_value());
}

TEST(ByteFile, BytesPastTheEndReadAsZero) {
  test::TempFolder folder;
  ByteFile file(folder.Write("ten", "0123456789"));
  ASSERT_TRUE(file.IsOpen());
  EXPECT_EQ(file.Size(), 10u);
  struct Case {
    std::uint64_t offset;
    std::size_t count;
    std::string bytes;
    std::size_t fromFile;
  };
  // At offset 8 the file still has "89": two bytes come from it, two are filled with zeros, and
  // the count returned is 2. The explicit length keeps the zeros, at which a plain literal would
  // end.
  const std::vector<Case> cases = {
      {0, 4, "0123", 4},
      {8, 4, std::string("89\0\0", 4), 2},
      {10, 3, std::string(3, '\0'), 0},
      {1u << 20, 2, std::string(2, '\0'), 0},
  };
  for (const Case& c : cases) {
    // Filled with 'x' so that zeros past the end must have been written by ReadAt.
    std::string out(c.count, 'x');
    EXPECT_EQ(file.ReadAt(c.offset, out.data(), c.count), c.fromFile) << c.offset;
    EXPECT_EQ(out, c.bytes) << c.offset;
  }
  EXPECT_FALSE(ByteFile(folder.Path().string()).IsOpen());
}

}  // namespace
}  // namespace veltra
