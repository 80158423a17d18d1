#include "equations/equation_file.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "text/blanks.h"
#include "text/number_text.h"
#include "text/number_value.h"
#include "text/text_reader.h"
#include "text/text_writer.h"

namespace veltra {
namespace {

constexpr int kDigits = 7;

struct Triple {
  float first = 0, second = 0, third = 0;
};

// A parameter line: trimmed, runs of blanks made one, then three blank-separated numbers.
// Only the blank separates; a missing field or one that is no number reads as 0.
Triple ReadParameterLine(std::string_view line) {
  const std::string fields = CollapseBlanks(TrimBlanks(line));
  const auto field = [&](int n) { return static_cast<float>(NumberValue(FieldOf(fields, n))); };
  return {field(1), field(2), field(3)};
}

EquationEntry ReadRecord(TextReader& reader) {
  EquationEntry entry;
  entry.Expression = ReadTextLine(reader);
  entry.Description = ReadTextLine(reader);
  const Triple x = ReadParameterLine(ReadTextLine(reader));
  const Triple y = ReadParameterLine(ReadTextLine(reader));
  SkipTextLine(reader);  // the separator, whatever it holds
  entry.XMax = x.first;
  entry.XMin = x.second;
  entry.XStep = x.third;
  entry.YMax = y.first;
  entry.YMin = y.second;
  entry.YStep = y.third;
  return entry;
}

// Rounded to the nearest seven digits, so that what is read back is written the same again.
std::string ParameterLine(float max, float min, float step) {
  std::string line;
  AppendSignedNearestNumberText(line, max, kDigits);
  line += ' ';
  AppendSignedNearestNumberText(line, min, kDigits);
  line += ' ';
  AppendSignedNearestNumberText(line, step, kDigits);
  return line;
}

constexpr int kRecordLines = 5;
constexpr std::size_t kRecordsPerPiece = 1024;

void AppendRecord(std::string& text, const EquationEntry& e) {
  e.Expression.AppendPadded(text);
  text += "\r\n";
  e.Description.AppendPadded(text);
  text += "\r\n";
  AppendTextLine(text, ParameterLine(e.XMax, e.XMin, e.XStep));
  AppendTextLine(text, ParameterLine(e.YMax, e.YMin, e.YStep));
  AppendTextLine(text, "----");
}

// How many records the file holds, read the way LoadEquations reads them, so that the list
// takes its memory once rather than growing to up to twice its size on the way.
std::size_t CountRecords(const std::string& path) {
  TextReader reader(path, TextMarks::Read);
  std::size_t records = 0;
  while (!AtEndOfText(reader)) {
    for (int line = 0; line < kRecordLines; ++line) SkipTextLine(reader);
    ++records;
  }
  return records;
}

}  // namespace

void LoadEquations(EquationList& equations, const std::string& path) {
  // A save killed part-way may have left its temporary file; the next run clears it.
  RemoveStaleSaveFiles(path);
  EquationList loaded;
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) {
    // Only a hint: a file changed between the two readings gives what the second finds.
    loaded.reserve(CountRecords(path));
    // A byte-order mark is read as it says: a UTF-8 mark is no part of the first expression,
    // and a UTF-16 file holds the same records.
    TextReader reader(path, TextMarks::Read);
    while (!AtEndOfText(reader)) loaded.push_back(ReadRecord(reader));
  }
  // The rest of the program needs one entry at least: a file that is missing, cannot be
  // read or holds no record gives the default entry alone.
  if (loaded.empty()) loaded.push_back(DefaultEquation());
  equations = std::move(loaded);
}

SaveOutcome SaveEquations(const EquationList& equations, const std::string& path) {
  // Written a few thousand records at a time: a long list of short entries makes a file
  // many times the size of the list, which is never held whole.
  const auto pieces = [&equations](std::size_t piece, std::string& text) {
    const std::size_t first = piece * kRecordsPerPiece;
    if (first >= equations.size()) return false;
    const std::size_t last = std::min(equations.size(), first + kRecordsPerPiece);
    for (std::size_t i = first; i < last; ++i) AppendRecord(text, equations[i]);
    if (piece == 0) KeepLeadingBytes(text);
    return true;
  };
  return WriteWholeFile(path, TextPieces(pieces));
}

}  // namespace veltra
