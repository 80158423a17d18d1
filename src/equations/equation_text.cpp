/*
 * Turns assigned text into a compact buffer and back into the full field. Held makes each buffer;
 * comparing, printing, copying and padding all read it through Trimmed.
 */
#include "equations/equation_text.h"

#include <cstring>
#include <ostream>

namespace veltra {
namespace {

std::unique_ptr<char[]> Held(std::string_view text) {
  if (text.empty()) return nullptr;
  auto data = std::make_unique_for_overwrite<char[]>(text.size() + 1);
  // One byte is enough for the length because no caller passes more than 200 characters.
  data[0] = static_cast<char>(static_cast<unsigned char>(text.size()));
  std::memcpy(data.get() + 1, text.data(), text.size());
  return data;
}

}  // namespace

EquationText::EquationText(const EquationText& other) : data_(Held(other.Trimmed())) {}

EquationText& EquationText::operator=(const EquationText& other) {
  if (this != &other) data_ = Held(other.Trimmed());
  return *this;
}

EquationText& EquationText::operator=(std::string_view text) {
  // Cutting first lets the loop below also drop blanks that the cut leaves at the end.
  text = text.substr(0, kEquationTextLength);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  data_ = Held(text);
  return *this;
}

std::string_view EquationText::Trimmed() const {
  if (!data_) return {};
  // Read as unsigned, since a signed char would turn a length of 200 into -56.
  return {data_.get() + 1, static_cast<unsigned char>(data_[0])};
}

std::string EquationText::Padded() const {
  std::string out;
  out.reserve(kEquationTextLength);
  AppendPadded(out);
  return out;
}

void EquationText::AppendPadded(std::string& out) const {
  const std::string_view text = Trimmed();
  out.append(text);
  out.append(kEquationTextLength - text.size(), ' ');
}

bool operator==(const EquationText& a, std::string_view padded) {
  const std::string_view text = a.Trimmed();
  // A held "abc" equals only "abc" followed by 197 blanks, not the three characters alone.
  return padded.size() == kEquationTextLength && padded.starts_with(text) &&
         padded.find_first_not_of(' ', text.size()) == std::string_view::npos;
}

std::ostream& operator<<(std::ostream& out, const EquationText& text) {
  return out << '"' << text.Trimmed() << "\" padded to " << kEquationTextLength;
}

}  // namespace veltra
