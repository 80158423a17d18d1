#pragma once
// The zlib stream (RFC 1950) of a byte string, compressed with deflate (RFC 1951): LZ77
// matches over a 32 KiB window, written with the fixed Huffman codes; a block that those codes
// would not make smaller is stored as it is. No dependencies; enough for pictures of flat
// colour, which shrink many times.
#include <cstdint>
#include <span>
#include <vector>

namespace veltra {

std::vector<std::uint8_t> ZlibCompress(std::span<const std::uint8_t> data);

// The Adler-32 checksum that ends a zlib stream.
std::uint32_t Adler32(std::span<const std::uint8_t> data);

}  // namespace veltra
