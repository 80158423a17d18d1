/*
 * Turns a PNG file into a list of colours. ReadPngPixels walks the chunks, takes the size from
 * IHDR and joins the IDAT bodies; Inflate unpacks the joined stream through Inflater and compares
 * the checksum; Unfilter restores the rows, which are then packed into one number per pixel. Each
 * step relies on the checks of the one before it, so their order matters. A failure at any of them
 * yields an empty PngPixels with width and height 0.
 */
#pragma once
// Reads back PNG files (8-bit RGB, any of the five row filters, a zlib stream of stored,
// fixed-code or dynamic-code deflate blocks), so a test can look at a picture that went
// through the file. An independent reading of what the writer writes: a plain inflate
// written from the format, with every length and code checked.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace veltra::testing {

struct PngPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgb;  // 0xRRGGBB, row by row; empty when the file did not read

  // How many pixels have each colour.
  std::map<std::uint32_t, std::size_t> Histogram() const {
    std::map<std::uint32_t, std::size_t> counts;
    for (std::uint32_t p : rgb) ++counts[p];
    return counts;
  }
  // A picture that did not read gives 0 for any colour, so a test that expects 0 should first
  // check that rgb is not empty.
  std::size_t Count(std::uint32_t color) const {
    std::size_t n = 0;
    for (std::uint32_t p : rgb) n += p == color;
    return n;
  }
};

// The caller makes sure that four bytes are there. Widening before the shift keeps a top byte of
// 0x80 or more out of the sign bit of an int.
inline std::uint32_t BigEndian32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
         (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

// Deflate (RFC 1951) as the format describes it, one bit at a time.
class Inflater {
 public:
  // Keeps a reference to the input, which must outlive this object. The start is given in bytes
  // and held in bits.
  explicit Inflater(const std::vector<std::uint8_t>& in, std::size_t at) : in_(in), bit_(8 * at) {}

  // The whole stream, or nothing when it is damaged or ends early.
  std::optional<std::vector<std::uint8_t>> Run() {
    bool last = false;
    while (!last) {
      last = Bits(1) == 1;
      const std::uint32_t type = Bits(2);
      const bool ok = type == 0 ? Stored() : type == 1 ? Fixed() : type == 2 ? Dynamic() : false;
      // failed_ stays set once a read has run past the end, so this one check covers the reads of
      // the whole block.
      if (!ok || failed_) return std::nullopt;
    }
    return out_;
  }
  // Rounds up to the next whole byte, where the checksum begins: bit 83 gives byte 11.
  std::size_t BytePosition() const { return (bit_ + 7) / 8; }

 private:
  // Canonical Huffman code: counts per length and symbols in code order.
  struct Code {
    std::array<int, 16> counts{};
    std::vector<int> symbols;
  };

  // The first bit read becomes the lowest: from the byte 0x05, Bits(1) gives 1 and Bits(2) then
  // gives 2. A count of 0 reads nothing and returns 0, which codes without extra bits rely on.
  std::uint32_t Bits(int n) {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) {
      if (bit_ / 8 >= in_.size()) {
        failed_ = true;
        return 0;
      }
      v |= static_cast<std::uint32_t>((in_[bit_ / 8] >> (bit_ % 8)) & 1u) << i;
      ++bit_;
    }
    return v;
  }

  // Length 0 marks an unused symbol, and lengths must lie in 0 to 15. The lengths {2, 1, 0, 2}
  // give the symbols 1, 0, 3, whose codes are 0, 10 and 11.
  static Code MakeCode(const std::vector<int>& lengths) {
    Code code;
    for (int l : lengths) ++code.counts[static_cast<std::size_t>(l)];
    code.counts[0] = 0;
    for (int len = 1; len < 16; ++len)
      for (std::size_t s = 0; s < lengths.size(); ++s)
        if (lengths[s] == len) code.symbols.push_back(static_cast<int>(s));
    return code;
  }

  // first is the lowest code of the current length and index the place of its symbol. For the bits
  // 1, 1 with the lengths {2, 1, 0, 2}: at length 1, 1 - 0 is not below 1, so index becomes 1 and
  // first 2; at length 2, 3 - 2 is below 2 and symbols[1 + 3 - 2] is 3. value does not fall below
  // first, so the index stays in range.
  int Decode(const Code& code) {
    int value = 0, first = 0, index = 0;
    for (int len = 1; len < 16; ++len) {
      value |= static_cast<int>(Bits(1));
      const int count = code.counts[static_cast<std::size_t>(len)];
      if (value - first < count) return code.symbols[static_cast<std::size_t>(index + value - first)];
      index += count;
      first = (first + count) << 1;
      value <<= 1;
    }
    failed_ = true;
    return -1;
  }

  bool Stored() {
    // A stored block starts on a byte boundary; the bits left over in the current byte are
    // skipped.
    bit_ = (bit_ + 7) / 8 * 8;
    const std::uint32_t len = Bits(16), nlen = Bits(16);
    if (failed_ || (len ^ 0xffffu) != nlen || bit_ / 8 + len > in_.size()) return false;
    out_.insert(out_.end(), in_.begin() + static_cast<std::ptrdiff_t>(bit_ / 8),
                in_.begin() + static_cast<std::ptrdiff_t>(bit_ / 8 + len));
    bit_ += 8 * std::size_t{len};
    return true;
  }

  bool Fixed() {
    // Symbols 286 and 287 are refused later but must have a length here: without them the nine-bit
    // codes would shift.
    std::vector<int> lengths(288, 8);
    for (int s = 144; s < 256; ++s) lengths[static_cast<std::size_t>(s)] = 9;
    for (int s = 256; s < 280; ++s) lengths[static_cast<std::size_t>(s)] = 7;
    return Symbols(MakeCode(lengths), MakeCode(std::vector<int>(30, 5)));
  }

  bool Dynamic() {
    const std::uint32_t hlit = Bits(5) + 257, hdist = Bits(5) + 1, hclen = Bits(4) + 4;
    static constexpr int kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    std::vector<int> codeLengths(19, 0);
    for (std::uint32_t i = 0; i < hclen; ++i) codeLengths[kOrder[i]] = static_cast<int>(Bits(3));
    const Code lengthCode = MakeCode(codeLengths);
    std::vector<int> lengths;
    // Both sets of lengths form one sequence, so a repeat may run from the literal lengths into
    // the distance lengths.
    while (!failed_ && lengths.size() < hlit + hdist) {
      const int sym = Decode(lengthCode);
      if (sym < 16) {
        lengths.push_back(sym);
      } else if (sym == 16) {
        if (lengths.empty()) return false;
        lengths.insert(lengths.end(), 3 + Bits(2), lengths.back());
      } else {
        lengths.insert(lengths.end(), sym == 17 ? 3 + Bits(3) : 11 + Bits(7), 0);
      }
    }
    // A failed Decode has pushed -1, so this check must come before MakeCode, which uses the
    // lengths as indexes. A repeat that overshoots the total is refused too.
    if (failed_ || lengths.size() != hlit + hdist) return false;
    return Symbols(MakeCode({lengths.begin(), lengths.begin() + hlit}),
                   MakeCode({lengths.begin() + hlit, lengths.end()}));
  }

  bool Symbols(const Code& literals, const Code& distances) {
    static constexpr int kLenBase[29] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27,
                                         31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static constexpr int kLenExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                          2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    static constexpr int kDistBase[30] = {1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129,
                                          193, 257, 385, 513, 769, 1025, 1537, 2049, 3073,
                                          4097, 6145, 8193, 12289, 16385, 24577};
    static constexpr int kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6,
                                           6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
    for (;;) {
      const int sym = Decode(literals);
      // Tested before the literal case, because a failed Decode returns -1, which would pass as a
      // symbol below 256.
      if (failed_ || sym > 285) return false;
      if (sym < 256) {
        out_.push_back(static_cast<std::uint8_t>(sym));
        continue;
      }
      if (sym == 256) return true;
      // Symbol 265 has base 11 and one extra bit, so it means 11 or 12. The extra bits stand
      // before the distance code and must be read first.
      const int length = kLenBase[sym - 257] + static_cast<int>(Bits(kLenExtra[sym - 257]));
      const int d = Decode(distances);
      if (failed_ || d > 29) return false;
      const std::size_t distance =
          static_cast<std::size_t>(kDistBase[d]) + Bits(kDistExtra[d]);
      if (distance > out_.size() || distance > 32768) return false;
      // Copies one byte at a time because source and target may overlap: distance 1 and length 4
      // repeat the last byte four times.
      for (int i = 0; i < length; ++i) out_.push_back(out_[out_.size() - distance]);
    }
  }

  const std::vector<std::uint8_t>& in_;
  std::size_t bit_;
  bool failed_ = false;
  std::vector<std::uint8_t> out_;
};

// The bytes of a zlib stream (RFC 1950): its header and Adler-32 checked; nothing when the
// stream does not read.
inline std::optional<std::vector<std::uint8_t>> Inflate(const std::vector<std::uint8_t>& z) {
  // Needs two header bytes and four of checksum, method 8 (deflate), a header that divides by 31
  // (0x789c = 31 * 996) and no preset dictionary.
  if (z.size() < 6 || (z[0] & 0x0f) != 8 || ((z[0] << 8) | z[1]) % 31 != 0 || (z[1] & 0x20))
    return std::nullopt;
  Inflater inflater(z, 2);
  std::optional<std::vector<std::uint8_t>> out = inflater.Run();
  const std::size_t end = inflater.BytePosition();
  if (!out || end + 4 > z.size()) return std::nullopt;
  // The single byte 97 gives a = 98 and b = 98, hence the checksum 0x00620062.
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t c : *out) {
    a = (a + c) % 65521u;
    b = (b + a) % 65521u;
  }
  if (BigEndian32(z, end) != ((b << 16) | a)) return std::nullopt;
  return out;
}

// Undoes the row filters of 8-bit RGB rows (3 bytes a pixel) in place; false for an unknown one.
inline bool Unfilter(std::vector<std::uint8_t>& raw, std::size_t w, std::size_t h) {
  const std::size_t stride = 1 + 3 * w;
  for (std::size_t y = 0; y < h; ++y) {
    // Points behind the filter byte, which is why row[-1] reads it.
    std::uint8_t* row = raw.data() + y * stride + 1;
    const std::uint8_t* up = y > 0 ? raw.data() + (y - 1) * stride + 1 : nullptr;
    const std::uint8_t filter = row[-1];
    if (filter > 4) return false;
    for (std::size_t i = 0; i < 3 * w; ++i) {
      // Neighbours outside the picture count as 0. Those to the left and above are already
      // restored, so rows and bytes must be worked through in rising order.
      const int a = i >= 3 ? row[i - 3] : 0, b = up ? up[i] : 0, c = up && i >= 3 ? up[i - 3] : 0;
      const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
      // Ties go to a, then b. With a = 10, b = 20 and c = 15, p is 15 and the distances are 5, 5
      // and 0, so c is taken.
      const int paeth = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      const int add = filter == 1 ? a : filter == 2 ? b : filter == 3 ? (a + b) / 2 : filter == 4 ? paeth : 0;
      // The sum wraps at 256: 250 + 10 is stored as 4.
      row[i] = static_cast<std::uint8_t>(row[i] + add);
    }
  }
  return true;
}

inline PngPixels ReadPngPixels(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> b((std::istreambuf_iterator<char>(in)), {});
  PngPixels png;
  std::vector<std::uint8_t> zlib;
  // Starts behind the 8-byte signature. The 12 bytes around each body are its length, type and
  // CRC.
  for (std::size_t at = 8; at + 12 <= b.size();) {
    const std::uint32_t length = BigEndian32(b, at);
    if (at + 12 + length > b.size()) return {};
    const std::string type(b.begin() + static_cast<std::ptrdiff_t>(at + 4),
                           b.begin() + static_cast<std::ptrdiff_t>(at + 8));
    const auto body = b.begin() + static_cast<std::ptrdiff_t>(at + 8);
    if (type == "IHDR") {
      png.width = static_cast<int>(BigEndian32(b, at + 8));
      png.height = static_cast<int>(BigEndian32(b, at + 12));
      if (b[at + 16] != 8 || b[at + 17] != 2 || b[at + 20] != 0) return {};  // 8-bit RGB, no interlace
    } else if (type == "IDAT") {
      // The stream may be cut at any byte between IDAT chunks, so it is joined before it is
      // unpacked.
      zlib.insert(zlib.end(), body, body + length);
    }
    at += 12 + length;
  }
  std::optional<std::vector<std::uint8_t>> raw = Inflate(zlib);
  const auto w = static_cast<std::size_t>(png.width);
  const auto h = static_cast<std::size_t>(png.height);
  // The size must match before Unfilter runs, since that indexes by w and h alone. A 2 by 2
  // picture needs 2 * (1 + 6) = 14 bytes.
  if (!raw || raw->size() != h * (1 + 3 * w) || !Unfilter(*raw, w, h)) return {};
  for (std::size_t y = 0; y < h; ++y) {
    const std::uint8_t* row = raw->data() + y * (1 + 3 * w) + 1;
    for (std::size_t x = 0; x < w; ++x)
      png.rgb.push_back((std::uint32_t{row[3 * x]} << 16) | (std::uint32_t{row[3 * x + 1]} << 8) |
                        row[3 * x + 2]);
  }
  return png;
}

}  // namespace veltra::testing
