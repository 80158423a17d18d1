// The equation file and the settings file as one endless line, without a line end, or with a
// byte-order mark: each reads to a defined list or view state, holding a small multiple of the
// file.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "support/utf16_bytes.h"

#include "allocation_meter.h"
#include "equations/equation_file.h"
#include "equations/equation_list.h"
#include "hostile_files.h"
#include "model/view_state.h"
#include "settings/ini_file.h"
#include "settings/settings_map.h"

namespace veltra {
namespace {

using test::HostileFiles;
using test::kFixedAllowance;
using test::kHundredMegabytes;

TEST(HostileEquationFile, HundredMegabyteLineGivesOneEntryCutTo200) {
  const std::string path = HostileFiles::Get().WriteHundredMegabytes("long-line.stla", "solid ", '7');
  EquationList list;
  const std::size_t peak = test::PeakDuring([&] { LoadEquations(list, path); });
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].Expression, PadEquationText("solid " + std::string(194, '7')));
  EXPECT_EQ(list[0].Description, PadEquationText(""));
  EXPECT_EQ(list[0].XMax, 0.0f);
  EXPECT_LE(peak, 3 * kHundredMegabytes + kFixedAllowance);
}

TEST(HostileEquationFile, FileWithoutLineEndGivesItsExpression) {
  const std::string path = HostileFiles::Get().Write("open.txt", "x*y");
  EquationList list;
  LoadEquations(list, path);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].Expression, PadEquationText("x*y"));
  EXPECT_EQ(list[0].YStep, 0.0f);
}

// 10 MB of equation records: of empty records (blank lines, five bytes a record, the most
// records a file can hold) and of records as the program saves them. The entries are held
// compactly: six 4-byte reals, the two texts without their padding, nothing on the heap for an
// empty text.
struct ManyRecordsCase {
  const char* name;
  std::string record;  // repeated to 10 MB
  std::size_t factor;  // peak bytes held during the load, as a multiple of the file's size
};

constexpr std::size_t kTenMegabytes = std::size_t{10} << 20;

void PrintTo(const ManyRecordsCase& c, std::ostream* out) { *out << c.name; }

const ManyRecordsCase kManyRecordsCases[] = {
    // 40 bytes an entry for 5 bytes of file: the six reals alone are 24
    {"blank-lines", "\n\n\n\n\n", 9},
    {"blank-lines-crlf", "\r\n\r\n\r\n\r\n\r\n", 5},
    {"saved-records", std::string("sin(x)*cos(y)") + std::string(187, ' ') + "\r\n" + "A surface" +
                          std::string(191, ' ') + "\r\n 30 -30  1\r\n 30 -30  1\r\n----\r\n", 1},
};

class HostileManyRecords : public ::testing::TestWithParam<ManyRecordsCase> {};

TEST_P(HostileManyRecords, LoadWithinASmallMultipleOfTheFile) {
  const ManyRecordsCase& c = GetParam();
  const std::string name = std::string(c.name) + ".txt";
  std::string content;
  content.reserve(kTenMegabytes + c.record.size());
  while (content.size() + c.record.size() <= kTenMegabytes) content += c.record;
  const std::string path = HostileFiles::Get().Write(name, content);
  const std::size_t records = content.size() / c.record.size();
  content = std::string();
  EquationList list;
  const std::size_t peak = test::PeakDuring([&] { LoadEquations(list, path); });
  ASSERT_EQ(list.size(), records);
  EXPECT_EQ(list.back().XMax, c.factor == 1 ? 30.0f : 0.0f);
  EXPECT_LE(peak, c.factor * HostileFiles::Get().SizeOf(name) + kFixedAllowance)
      << peak / HostileFiles::Get().SizeOf(name) << " times the file";
}

// Saving them back: the padding makes every empty record a line of 200 blanks twice, so 1 MB
// of blank lines saves as a file of 90 MB; it is written a piece at a time, never held whole.
TEST(HostileManyRecords, SavingHoldsOnePieceAtATime) {
  const std::string path = HostileFiles::Get().Write("blank-1mb.txt", std::string(std::size_t{1} << 20, '\n'));
  EquationList list;
  LoadEquations(list, path);
  ASSERT_EQ(list.size(), 209716u);
  const std::string saved = (HostileFiles::Get().Folder() / "blank-1mb-saved.txt").string();
  const std::size_t peak = test::PeakDuring([&] { ASSERT_TRUE(SaveEquations(list, saved)); });
  const std::size_t size = std::filesystem::file_size(saved);
  EXPECT_GT(size, 80u << 20);
  EXPECT_LE(peak, 2 * kFixedAllowance) << peak << " bytes held to write " << size;
  std::filesystem::remove(saved);
}

INSTANTIATE_TEST_SUITE_P(Table, HostileManyRecords, ::testing::ValuesIn(kManyRecordsCases),
                         [](const auto& param) { return test::CaseName(param.param.name); });

// A settings file as one 100 MB line, or with one key whose value is 100 MB long.
struct LongSettingsCase {
  const char* file;
  const char* head;
  std::string fileName;  // CurrentFileName as read
};

TEST(HostileSettingsFile, HundredMegabyteLineReadsWithinBoundedMemory) {
  const LongSettingsCase cases[] = {
      {"long-line.ini", "[All]", ""},  // a section line running on for 100 MB, and no key
      {"long-value.ini", "[All]\r\nCurrentFileName=", std::string(259, 'a')},
  };
  for (const LongSettingsCase& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = HostileFiles::Get().WriteHundredMegabytes(c.file, c.head, 'a');
    ViewState view = StartViewState();
    const std::size_t peak = test::PeakDuring([&] {
      const IniFile ini = IniFile::Load(path);
      ReadViewSettings(ini, view);
    });
    EXPECT_EQ(view.CurrentFileName, c.fileName);
    EXPECT_EQ(view.Speed, StartViewState().Speed);
    EXPECT_LE(peak, 3 * kHundredMegabytes + kFixedAllowance);
  }
}

TEST(HostileSettingsFile, LastKeyWithoutLineEndIsRead) {
  const std::string path = HostileFiles::Get().Write("open.ini", "[All]\r\nSpeed=7");
  ViewState view = StartViewState();
  ReadViewSettings(IniFile::Load(path), view);
  EXPECT_EQ(view.Speed, 7);
}

// Files an editor saved with a byte-order mark: UTF-8 with the mark, UTF-16 either way round,
// and 100 MB of one UTF-16 line. Each reads as its text, within a small multiple of the file.
struct MarkedCase {
  const char* name;
  const char* head;  // the 100 MB files: these bytes, then NUL bytes (UTF-16 U+0000)
  std::string bytes;  // the small files
  float xMax;
  std::string expression;
};

void PrintTo(const MarkedCase& c, std::ostream* out) { *out << c.name; }

// A small file costs the reader's own piece of 1 MiB besides its lines.
std::size_t MarkedBound(const std::string& name) {
  return 3 * HostileFiles::Get().SizeOf(name) + 2 * kFixedAllowance;
}

const std::u16string kMarkedRecord = u"sin(x)\r\nmarked\r\n 30 -30  1\r\n 30 -30  1\r\n----\r\n";

const MarkedCase kMarkedEquationCases[] = {
    {"utf8-mark", nullptr, "\xEF\xBB\xBFsin(x)\r\nmarked\r\n 30 -30  1\r\n 30 -30  1\r\n----\r\n", 30, "sin(x)"},
    {"utf16-little", nullptr, testing::Utf16Bytes(kMarkedRecord, false), 30, "sin(x)"},
    {"utf16-big", nullptr, testing::Utf16Bytes(kMarkedRecord, true), 30, "sin(x)"},
    {"utf16-100mb-line", "\xFF\xFE", "", 0, std::string(200, '\0')},
};

class HostileMarkedEquationFile : public ::testing::TestWithParam<MarkedCase> {};

TEST_P(HostileMarkedEquationFile, ReadsAsItsText) {
  const MarkedCase& c = GetParam();
  const std::string name = std::string(c.name) + ".txt";
  const std::string path = c.head != nullptr ? HostileFiles::Get().WriteHundredMegabytes(name, c.head, '\0')
                                             : HostileFiles::Get().Write(name, c.bytes);
  EquationList list;
  const std::size_t peak = test::PeakDuring([&] { LoadEquations(list, path); });
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].Expression, PadEquationText(c.expression));
  EXPECT_EQ(list[0].XMax, c.xMax);
  EXPECT_EQ(list[0].XStep, c.xMax == 0 ? 0.0f : 1.0f);
  EXPECT_LE(peak, MarkedBound(name));
}

INSTANTIATE_TEST_SUITE_P(Table, HostileMarkedEquationFile, ::testing::ValuesIn(kMarkedEquationCases),
                         [](const auto& param) { return test::CaseName(param.param.name); });

const std::u16string kMarkedSettings = u"[All]\r\nSpeed=7\r\nAngle=.05\r\n";

const MarkedCase kMarkedSettingsCases[] = {
    {"utf8-mark", nullptr, "\xEF\xBB\xBF[All]\r\nSpeed=7\r\nAngle=.05\r\n", 7, ""},
    {"utf16-little", nullptr, testing::Utf16Bytes(kMarkedSettings, false), 7, ""},
    {"utf16-big", nullptr, testing::Utf16Bytes(kMarkedSettings, true), 7, ""},
    {"utf16-100mb-line", "\xFE\xFF", "", 40, ""},  // no key: the start values
};

class HostileMarkedSettingsFile : public ::testing::TestWithParam<MarkedCase> {};

TEST_P(HostileMarkedSettingsFile, ReadsAsItsText) {
  const MarkedCase& c = GetParam();
  const std::string name = std::string(c.name) + ".ini";
  const std::string path = c.head != nullptr ? HostileFiles::Get().WriteHundredMegabytes(name, c.head, '\0')
                                             : HostileFiles::Get().Write(name, c.bytes);
  ViewState view = StartViewState();
  const std::size_t peak = test::PeakDuring([&] { ReadViewSettings(IniFile::Load(path), view); });
  EXPECT_EQ(view.Speed, static_cast<std::int32_t>(c.xMax));
  EXPECT_EQ(view.Angle, c.xMax == 7 ? 0.05f : StartViewState().Angle);
  EXPECT_LE(peak, MarkedBound(name));
}

INSTANTIATE_TEST_SUITE_P(Table, HostileMarkedSettingsFile, ::testing::ValuesIn(kMarkedSettingsCases),
                         [](const auto& param) { return test::CaseName(param.param.name); });

}  // namespace
}  // namespace veltra
