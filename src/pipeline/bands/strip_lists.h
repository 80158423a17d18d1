#pragma once
// The draw list as it is made: in pieces side by side (a piece's records in drawing order,
// the pieces one after the other), each piece's records sorted on the way into strips of the
// picture's rows, a record into every strip its box reaches. A strip's painter then reads its
// own records alone instead of passing over the whole list, and strips can be many more than
// threads, taken as they come, so a model that loads the rows unevenly keeps every thread
// busy. Large primitives reach many strips: once a piece's copies pass a quarter of its
// records, the rest of the piece goes into the piece's rest, one list that every strip's
// painter passes over after the piece's strip (so the order holds), which keeps the memory
// within a quarter above the list uncut. With one strip a piece's list is every record it
// made, in order; the depth test's keys lie beside such lists record for record.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/check.h"
#include "pipeline/bands/draw_list.h"

namespace veltra {

// Strip s of `strips` over `height` rows: rows [StripTop(s), StripTop(s + 1)).
inline int StripTop(int height, std::size_t strips, std::size_t s) {
  return static_cast<int>(static_cast<std::size_t>(height) * s / strips);
}

template <class Record>
class StripLists {
 public:
  // Empties the list for `pieces` pieces over a picture of `height` rows cut into `strips`.
  void Begin(std::size_t pieces, std::size_t strips, int height) {
    VELTRA_ASSERT(pieces >= 1 && strips >= 1 && height >= 0);
    VELTRA_ASSERT(strips == 1 || static_cast<std::size_t>(height) >= strips);
    // Cut another way, the lists would keep the old cut's memory beside the new one's.
    if (strips != cut_) std::vector<std::vector<Record>>().swap(lists_);
    cut_ = strips;
    pieces_ = pieces;
    strips_ = strips;
    height_ = height;
    const std::size_t lists = pieces * Stride();
    if (lists_.size() < lists) lists_.resize(lists);
    for (std::size_t k = 0; k < lists; ++k) lists_[k].clear();
    stripOfRow_.resize(static_cast<std::size_t>(height));
    for (std::size_t s = 0; s < strips; ++s)
      for (int y = StripTop(height, strips, s); y < StripTop(height, strips, s + 1); ++y)
        stripOfRow_[static_cast<std::size_t>(y)] = static_cast<std::uint32_t>(s);
  }
  // No list at all (nothing drawn from it).
  void Forget() {
    pieces_ = 0;
    strips_ = 1;
  }

  std::size_t pieces() const { return pieces_; }
  std::size_t strips() const { return strips_; }
  int height() const { return height_; }
  // Piece k's records in strip s; with one strip, all of them.
  const std::vector<Record>& List(std::size_t piece, std::size_t strip) const {
    VELTRA_ASSERT(piece < pieces_ && strip < strips_);
    return lists_[piece * Stride() + strip];
  }
  // Piece k's rest: its records after those in its strips, for every strip (none with one
  // strip).
  const std::vector<Record>& Rest(std::size_t piece) const {
    VELTRA_ASSERT(piece < pieces_);
    static const std::vector<Record> none;
    return strips_ == 1 ? none : lists_[piece * Stride() + strips_];
  }
  // The records of every list, those in several strips counted in each.
  std::size_t Size() const {
    std::size_t n = 0;
    for (std::size_t k = 0; k < pieces_ * Stride(); ++k) n += lists_[k].size();
    return n;
  }

  // The memory the lists hold, used or not.
  std::size_t CapacityBytes() const {
    std::size_t bytes = lists_.capacity() * sizeof(std::vector<Record>) +
                        stripOfRow_.capacity() * sizeof(std::uint32_t);
    for (const std::vector<Record>& list : lists_) bytes += list.capacity() * sizeof(Record);
    return bytes;
  }

  // Where piece k's records go.
  class Writer {
   public:
    Writer(StripLists& lists, std::size_t piece)
        : lists_(lists.lists_.data() + piece * lists.Stride()), stripOfRow_(lists.stripOfRow_.data()),
          height_(lists.height_), strips_(lists.strips_) {
      VELTRA_ASSERT(piece < lists.pieces_);
    }
    // A record into every strip its rows (RowsOf) reach. With strips, one that reaches no
    // row of the picture paints nothing and is left out.
    [[gnu::always_inline]] void Add(const Record& r) {
      if (strips_ == 1) {
        lists_[0].push_back(r);
        return;
      }
      const RecordRows rows = RowsOf(r);
      std::size_t first = 0, last = strips_ - 1;
      if (!rows.any) {
        if (rows.bottom < 0 || rows.top >= height_) return;
        first = stripOfRow_[static_cast<std::size_t>(std::max<std::int64_t>(rows.top, 0))];
        last = stripOfRow_[static_cast<std::size_t>(std::min<std::int64_t>(rows.bottom, height_ - 1))];
      }
      ++added_;
      copies_ += last - first;
      resting_ = resting_ || 4 * copies_ > added_ + 4 * strips_;
      if (resting_) {
        lists_[strips_].push_back(r);
        return;
      }
      for (std::size_t s = first; s <= last; ++s) lists_[s].push_back(r);
    }

   private:

    std::vector<Record>* lists_;  // the piece's strips, then its rest
    const std::uint32_t* stripOfRow_;
    std::int64_t height_;
    std::size_t strips_;
    std::size_t added_ = 0, copies_ = 0;  // records put into strips, and copies beyond one
    bool resting_ = false;                // the rest of the piece goes into its rest
  };
  Writer WriterOf(std::size_t piece) { return Writer(*this, piece); }

 private:
  // Lists per piece: its strips and, when cut, its rest.
  std::size_t Stride() const { return strips_ == 1 ? 1 : strips_ + 1; }

  std::size_t pieces_ = 0, strips_ = 1;
  std::size_t cut_ = 1;  // the strips the lists' memory was last cut into
  int height_ = 0;
  std::vector<std::vector<Record>> lists_;
  std::vector<std::uint32_t> stripOfRow_;
};

}  // namespace veltra
