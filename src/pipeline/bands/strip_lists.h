#pragma once
// The draw list as it is made: in pieces side by side (a piece's records in drawing order,
// the pieces one after the other), each piece's records sorted on the way into strips of the
// picture's rows, a record into every strip its box reaches. A strip's painter then reads its
// own records alone instead of passing over the whole list, and strips can be many more than
// threads, taken as they come, so a model that loads the rows unevenly keeps every thread
// busy. With one strip a piece's list is every record it made, in order; the depth test's
// keys lie beside such lists record for record.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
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
    pieces_ = pieces;
    strips_ = strips;
    height_ = height;
    if (lists_.size() < pieces * strips) lists_.resize(pieces * strips);
    for (std::size_t k = 0; k < pieces * strips; ++k) lists_[k].clear();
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
  std::vector<Record>& List(std::size_t piece, std::size_t strip) {
    VELTRA_ASSERT(piece < pieces_ && strip < strips_);
    return lists_[piece * strips_ + strip];
  }
  const std::vector<Record>& List(std::size_t piece, std::size_t strip) const {
    VELTRA_ASSERT(piece < pieces_ && strip < strips_);
    return lists_[piece * strips_ + strip];
  }
  // The records of every list, those in several strips counted in each.
  std::size_t Size() const {
    std::size_t n = 0;
    for (std::size_t k = 0; k < pieces_ * strips_; ++k) n += lists_[k].size();
    return n;
  }

  // Where piece k's records go.
  class Writer {
   public:
    Writer(StripLists& lists, std::size_t piece)
        : lists_(&lists.List(piece, 0)), stripOfRow_(lists.stripOfRow_.data()),
          height_(lists.height_), strips_(lists.strips_) {}
    // A record into every strip its rows (RowsOf) reach. With strips, one that reaches no
    // row of the picture paints nothing and is left out.
    void Add(const Record& r) { Put<false>(r); }
    // The same, but left out of a strip whose last record is this very one: painting it
    // there again, with nothing between, changes no pixel. (So a model whose points stand
    // six to a place, as one read from STL does, paints each place once.)
    void AddOnce(const Record& r) { Put<true>(r); }

   private:
    template <bool kOnce>
    void Put(const Record& r) {
      if (strips_ == 1) {
        PutInto<kOnce>(lists_[0], r);
        return;
      }
      const RecordRows rows = RowsOf(r);
      std::size_t first = 0, last = strips_ - 1;
      if (!rows.any) {
        if (rows.bottom < 0 || rows.top >= height_) return;
        first = stripOfRow_[static_cast<std::size_t>(std::max<std::int64_t>(rows.top, 0))];
        last = stripOfRow_[static_cast<std::size_t>(std::min<std::int64_t>(rows.bottom, height_ - 1))];
      }
      for (std::size_t s = first; s <= last; ++s) PutInto<kOnce>(lists_[s], r);
    }
    template <bool kOnce>
    static void PutInto(std::vector<Record>& list, const Record& r) {
      if (kOnce && !list.empty() && std::memcmp(&list.back(), &r, sizeof r) == 0) return;
      list.push_back(r);
    }

    std::vector<Record>* lists_;
    const std::uint32_t* stripOfRow_;
    std::int64_t height_;
    std::size_t strips_;
  };
  Writer WriterOf(std::size_t piece) { return Writer(*this, piece); }

 private:
  std::size_t pieces_ = 0, strips_ = 1;
  int height_ = 0;
  std::vector<std::vector<Record>> lists_;
  std::vector<std::uint32_t> stripOfRow_;
};

}  // namespace veltra
