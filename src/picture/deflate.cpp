#include "picture/deflate.h"

#include <algorithm>
#include <array>

namespace veltra {
namespace {

constexpr std::size_t kWindow = 32768;
constexpr std::size_t kMinMatch = 3;
constexpr std::size_t kMaxMatch = 258;
constexpr int kHashBits = 15;
// Candidates tried per position: enough for pictures, and a bound on the time any input takes.
constexpr int kMaxChain = 32;
// A stored block holds at most 65535 bytes, so no block covers more.
constexpr std::size_t kBlockBytes = 65535;

constexpr std::array<std::uint16_t, 29> kLengthBase = {
    3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
    31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1,
                                                       1, 1, 2, 2, 2, 2, 3, 3, 3, 3,
                                                       4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<std::uint16_t, 30> kDistanceBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<std::uint8_t, 30> kDistanceExtra = {0, 0, 0, 0, 1, 1, 2,  2,  3,  3,
                                                         4, 4, 5, 5, 6, 6, 7,  7,  8,  8,
                                                         9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// A literal byte (distance 0) or a match of `length` bytes `distance` back.
struct Token {
  std::uint16_t length;
  std::uint16_t distance;
};

// Bits in the order deflate packs them: the first bit into the lowest bit of a byte.
class BitWriter {
 public:
  explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}
  void Put(std::uint32_t bits, int count) {
    pending_ |= static_cast<std::uint64_t>(bits) << filled_;
    filled_ += count;
    while (filled_ >= 8) {
      out_.push_back(static_cast<std::uint8_t>(pending_));
      pending_ >>= 8;
      filled_ -= 8;
    }
  }
  // A Huffman code goes most significant bit first.
  void PutCode(std::uint32_t code, int count) {
    std::uint32_t reversed = 0;
    for (int i = 0; i < count; ++i) reversed |= ((code >> i) & 1u) << (count - 1 - i);
    Put(reversed, count);
  }
  void AlignToByte() {
    if (filled_ > 0) Put(0, 8 - filled_);
  }
  std::vector<std::uint8_t>& Bytes() { return out_; }

 private:
  std::vector<std::uint8_t>& out_;
  std::uint64_t pending_ = 0;
  int filled_ = 0;
};

// The fixed literal/length code of a symbol 0..287.
void PutFixedSymbol(BitWriter& bits, int symbol) {
  if (symbol < 144) return bits.PutCode(0x30u + static_cast<unsigned>(symbol), 8);
  if (symbol < 256) return bits.PutCode(0x190u + static_cast<unsigned>(symbol - 144), 9);
  if (symbol < 280) return bits.PutCode(static_cast<unsigned>(symbol - 256), 7);
  bits.PutCode(0xC0u + static_cast<unsigned>(symbol - 280), 8);
}

int FixedSymbolBits(int symbol) { return symbol < 144 ? 8 : symbol < 256 ? 9 : symbol < 280 ? 7 : 8; }

// The index of the last base not above value.
template <std::size_t N>
std::size_t CodeIndex(const std::array<std::uint16_t, N>& bases, std::uint32_t value) {
  return static_cast<std::size_t>(std::upper_bound(bases.begin(), bases.end(), value) - bases.begin()) - 1;
}

int TokenBits(const Token& t) {
  if (t.distance == 0) return FixedSymbolBits(t.length);
  const std::size_t l = CodeIndex(kLengthBase, t.length);
  const std::size_t d = CodeIndex(kDistanceBase, t.distance);
  return FixedSymbolBits(257 + static_cast<int>(l)) + kLengthExtra[l] + 5 + kDistanceExtra[d];
}

void PutToken(BitWriter& bits, const Token& t) {
  if (t.distance == 0) return PutFixedSymbol(bits, t.length);
  const std::size_t l = CodeIndex(kLengthBase, t.length);
  PutFixedSymbol(bits, 257 + static_cast<int>(l));
  bits.Put(t.length - kLengthBase[l], kLengthExtra[l]);
  const std::size_t d = CodeIndex(kDistanceBase, t.distance);
  bits.PutCode(static_cast<std::uint32_t>(d), 5);
  bits.Put(t.distance - kDistanceBase[d], kDistanceExtra[d]);
}

// Earlier positions with the same next three bytes, newest first, through hash chains.
class MatchFinder {
 public:
  explicit MatchFinder(std::span<const std::uint8_t> data)
      : data_(data), head_(std::size_t{1} << kHashBits, -1), previous_(kWindow, -1) {}

  void Insert(std::size_t pos) {
    if (pos + kMinMatch > data_.size()) return;
    std::int32_t& head = head_[Hash(pos)];
    previous_[pos % kWindow] = head;
    head = static_cast<std::int32_t>(pos);
  }

  // The longest match for pos of at most `longest` bytes: its length (0 for none) and distance.
  Token Longest(std::size_t pos, std::size_t longest) const {
    Token best{0, 0};
    if (pos + kMinMatch > data_.size() || longest < kMinMatch) return best;
    std::int32_t candidate = head_[Hash(pos)];
    for (int tries = 0; candidate >= 0 && tries < kMaxChain; ++tries) {
      const auto from = static_cast<std::size_t>(candidate);
      if (pos - from > kWindow) break;
      std::size_t length = 0;
      while (length < longest && data_[from + length] == data_[pos + length]) ++length;
      if (length >= kMinMatch && length > best.length)
        best = {static_cast<std::uint16_t>(length), static_cast<std::uint16_t>(pos - from)};
      if (length == longest) break;
      candidate = previous_[from % kWindow];
      if (candidate >= 0 && static_cast<std::size_t>(candidate) >= from) break;  // an old slot
    }
    return best;
  }

 private:
  std::size_t Hash(std::size_t pos) const {
    const std::uint32_t v = data_[pos] | (std::uint32_t{data_[pos + 1]} << 8) |
                            (std::uint32_t{data_[pos + 2]} << 16);
    return (v * 2654435761u) >> (32 - kHashBits);
  }

  std::span<const std::uint8_t> data_;
  std::vector<std::int32_t> head_;
  std::vector<std::int32_t> previous_;
};

// The tokens of data[begin, end): the longest match at each step, else a literal.
void Tokenize(MatchFinder& finder, std::span<const std::uint8_t> data, std::size_t begin,
              std::size_t end, std::vector<Token>& tokens) {
  tokens.clear();
  for (std::size_t pos = begin; pos < end;) {
    const Token match = finder.Longest(pos, std::min(kMaxMatch, end - pos));
    const std::size_t step = match.length == 0 ? 1 : match.length;
    tokens.push_back(match.length == 0 ? Token{data[pos], 0} : match);
    for (std::size_t i = 0; i < step; ++i) finder.Insert(pos + i);
    pos += step;
  }
}

void PutFixedBlock(BitWriter& bits, const std::vector<Token>& tokens, bool last) {
  bits.Put(last ? 1 : 0, 1);
  bits.Put(1, 2);  // fixed Huffman codes
  for (const Token& t : tokens) PutToken(bits, t);
  PutFixedSymbol(bits, 256);  // end of block
}

void PutStoredBlock(BitWriter& bits, std::span<const std::uint8_t> bytes, bool last) {
  bits.Put(last ? 1 : 0, 1);
  bits.Put(0, 2);
  bits.AlignToByte();
  const auto length = static_cast<std::uint32_t>(bytes.size());
  bits.Put(length, 16);
  bits.Put(~length & 0xffffu, 16);
  bits.Bytes().insert(bits.Bytes().end(), bytes.begin(), bytes.end());
}

}  // namespace

std::uint32_t Adler32(std::span<const std::uint8_t> data) {
  constexpr std::uint32_t kMod = 65521;
  constexpr std::size_t kRun = 5552;  // the longest run whose sums cannot overflow
  std::uint32_t a = 1, b = 0;
  for (std::size_t at = 0; at < data.size(); at += kRun) {
    const std::size_t end = std::min(data.size(), at + kRun);
    for (std::size_t i = at; i < end; ++i) {
      a += data[i];
      b += a;
    }
    a %= kMod;
    b %= kMod;
  }
  return (b << 16) | a;
}

std::vector<std::uint8_t> ZlibCompress(std::span<const std::uint8_t> data) {
  std::vector<std::uint8_t> out = {0x78, 0x01};  // deflate, 32 KiB window, fastest level
  out.reserve(data.size() / 8 + 64);
  BitWriter bits(out);
  MatchFinder finder(data);
  std::vector<Token> tokens;
  std::size_t begin = 0;
  do {
    const std::size_t end = std::min(data.size(), begin + kBlockBytes);
    Tokenize(finder, data, begin, end, tokens);
    const bool last = end == data.size();
    std::size_t codedBits = 7;  // the end of block
    for (const Token& t : tokens) codedBits += static_cast<std::size_t>(TokenBits(t));
    if (codedBits <= 8 * (end - begin) + 32)
      PutFixedBlock(bits, tokens, last);
    else
      PutStoredBlock(bits, data.subspan(begin, end - begin), last);
    begin = end;
  } while (begin < data.size());
  bits.AlignToByte();
  const std::uint32_t check = Adler32(data);
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(check >> shift));
  return out;
}

}  // namespace veltra
