#pragma once
// The text of an entry's Expression or Description, held compactly: one pointer, and nothing
// on the heap for an empty text. The field is exactly 200 characters padded with blanks, as the
// file and the surface generator see it; what is held is those characters without the
// trailing blanks, so a list of many short or empty entries costs little.
#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

namespace veltra {

inline constexpr std::size_t kEquationTextLength = 200;

class EquationText {
 public:
  EquationText() = default;
  EquationText(const EquationText& other);
  EquationText& operator=(const EquationText& other);
  EquationText(EquationText&&) noexcept = default;
  EquationText& operator=(EquationText&&) noexcept = default;
  ~EquationText() = default;

  // The text cut to 200 characters, as the field stores it.
  EquationText& operator=(std::string_view text);

  // The field's characters without the blanks that pad it.
  std::string_view Trimmed() const;
  // All 200 characters of the field, trailing blanks included.
  std::string Padded() const;
  // The same, appended to out.
  void AppendPadded(std::string& out) const;

  friend bool operator==(const EquationText& a, const EquationText& b) { return a.Trimmed() == b.Trimmed(); }
  // Compares the 200 characters of the field with the text.
  friend bool operator==(const EquationText& a, std::string_view padded);

 private:
  // The length (at most 200) in the first byte, then the characters; null when empty.
  std::unique_ptr<char[]> data_;
};

std::ostream& operator<<(std::ostream& out, const EquationText& text);

}  // namespace veltra
