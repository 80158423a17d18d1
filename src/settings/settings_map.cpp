#include "settings/settings_map.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <variant>

#include "settings/ini_line.h"
#include "text/number_text.h"
#include "text/number_value.h"
#include "text/rounding.h"

namespace veltra {
namespace {

constexpr std::string_view kAllSection = "All";
constexpr std::string_view kColorsSection = "Colors";
constexpr std::size_t kMaxFileNameLength = 259;
// Whole numbers are written with 15 significant digits, 4-byte reals with 7.
constexpr int kIntegerDigits = 15;
constexpr int kRealDigits = 7;

using ViewField = std::variant<std::int32_t ViewState::*, float ViewState::*,
                               std::string ViewState::*>;

struct ViewKey {
  std::string_view name;
  ViewField field;
};

// The keys of section "All" in the order they are read and written.
const std::array<ViewKey, 23> kViewKeys{{
    {"RotateX", &ViewState::RotateX},
    {"RotateY", &ViewState::RotateY},
    {"RotateZ", &ViewState::RotateZ},
    {"PowerOn", &ViewState::PowerOn},
    {"Angle", &ViewState::Angle},
    {"DisplayType", &ViewState::DisplayType},
    {"ModelType", &ViewState::ModelType},
    {"DepthSort", &ViewState::DepthSort},
    {"BackFace", &ViewState::BackFace},
    {"Speed", &ViewState::Speed},
    {"Gradient", &ViewState::Gradient},
    {"BackColor", &ViewState::BackColor},
    {"LineColor", &ViewState::LineColor},
    {"PointColor", &ViewState::PointColor},
    {"TriangleColor", &ViewState::TriangleColor},
    {"Markers", &ViewState::Markers},
    {"PointSize", &ViewState::PointSize},
    {"Projection", &ViewState::Projection},
    {"POV", &ViewState::POV},
    {"CurrentFileName", &ViewState::CurrentFileName},
    {"CurrentEquationIndex", &ViewState::CurrentEquationIndex},
    {"NoLine", &ViewState::NoLine},
    {"DataDisplay", &ViewState::DataDisplay},
}};

// The laboratory's switches, after the keys above: a switch is written only when it is on or
// the file already holds it, so a file never touched by them stays as it was.
const std::array<ViewKey, 7> kLabKeys{{
    {"DepthTest", &ViewState::DepthTest},
    {"PainterErrors", &ViewState::PainterErrors},
    {"Shading", &ViewState::Shading},
    {"StageReadout", &ViewState::StageReadout},
    {"Overdraw", &ViewState::Overdraw},
    {"DepthImage", &ViewState::DepthImage},
    {"ShowCulled", &ViewState::ShowCulled},
}};

std::int32_t IntegerOf(std::string_view text) { return RoundToInt32(NumberValue(text)); }

// A missing key leaves the value as it is, which the callers set to the default first.
void ReadInteger(const IniFile& ini, std::string_view section, std::string_view key,
                 std::int32_t& value) {
  if (const std::optional<std::string> text = ini.Find(section, key)) value = IntegerOf(*text);
}

void WriteInteger(IniFile& ini, std::string_view section, std::string_view key,
                  std::int32_t value) {
  ini.Set(section, key, SignedNumberText(static_cast<double>(value), kIntegerDigits));
}

std::string CustomColorKey(std::size_t index) {
  std::string key = "CustomColor";
  if (index >= 10) key += static_cast<char>('0' + index / 10);
  key += static_cast<char>('0' + index % 10);
  return key;
}

struct FieldReader {
  ViewState& view;
  const std::string& text;
  void operator()(std::int32_t ViewState::*field) const { view.*field = IntegerOf(text); }
  void operator()(float ViewState::*field) const {
    view.*field = static_cast<float>(NumberValue(text));
  }
  void operator()(std::string ViewState::*field) const { view.*field = text; }
};

// Reading a value drops the blanks and tabs around it and one pair of matching quotes; a
// name that would lose any of them is written inside a pair of quotes, which reading takes
// off again, so the name comes back as it was.
std::string FileNameValue(const std::string& name) {
  const std::string cut = name.substr(0, kMaxFileNameLength);
  if (cut.empty()) return cut;
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  const bool quoted = cut.size() >= 2 && (cut.front() == '"' || cut.front() == '\'') && cut.back() == cut.front();
  if (!quoted && !blank(cut.front()) && !blank(cut.back())) return cut;
  return '"' + cut + '"';
}

struct FieldWriter {
  const ViewState& view;
  std::string operator()(std::int32_t ViewState::*field) const {
    return SignedNumberText(static_cast<double>(view.*field), kIntegerDigits);
  }
  // Rounded to the nearest, so that a value read back is written the same again.
  std::string operator()(float ViewState::*field) const {
    return SignedNearestNumberText(static_cast<double>(view.*field), kRealDigits);
  }
  std::string operator()(std::string ViewState::*field) const { return FileNameValue(view.*field); }
};

}  // namespace

WindowPlacement ReadWindowPlacement(const IniFile& ini) {
  WindowPlacement place;
  ReadInteger(ini, kAllSection, "Left", place.Left);
  ReadInteger(ini, kAllSection, "Top", place.Top);
  ReadInteger(ini, kAllSection, "Width", place.Width);
  ReadInteger(ini, kAllSection, "Height", place.Height);
  return place;
}

void WriteWindowPlacement(IniFile& ini, const WindowPlacement& place) {
  WriteInteger(ini, kAllSection, "Left", place.Left);
  WriteInteger(ini, kAllSection, "Top", place.Top);
  WriteInteger(ini, kAllSection, "Width", place.Width);
  WriteInteger(ini, kAllSection, "Height", place.Height);
}

void ReadViewSettings(const IniFile& ini, ViewState& view) {
  const ViewState start = StartViewState();
  auto read = [&](const ViewKey& key) {
    const std::optional<std::string> text = ini.Find(kAllSection, key.name);
    if (text) {
      std::visit(FieldReader{view, *text}, key.field);
    } else {
      std::visit([&](auto field) { view.*field = start.*field; }, key.field);
    }
  };
  for (const ViewKey& key : kViewKeys) read(key);
  for (const ViewKey& key : kLabKeys) read(key);
  for (std::size_t i = 0; i < view.CustomColors.size(); ++i) {
    view.CustomColors[i] = start.CustomColors[i];
    ReadInteger(ini, kColorsSection, CustomColorKey(i), view.CustomColors[i]);
  }
}

void WriteViewSettings(IniFile& ini, const ViewState& view) {
  for (const ViewKey& key : kViewKeys) {
    ini.Set(kAllSection, key.name, std::visit(FieldWriter{view}, key.field));
  }
  const ViewState start = StartViewState();
  for (const ViewKey& key : kLabKeys) {
    const bool changed = std::visit([&](auto field) { return view.*field != start.*field; }, key.field);
    if (changed || ini.Find(kAllSection, key.name))
      ini.Set(kAllSection, key.name, std::visit(FieldWriter{view}, key.field));
  }
  for (std::size_t i = 0; i < view.CustomColors.size(); ++i) {
    WriteInteger(ini, kColorsSection, CustomColorKey(i), view.CustomColors[i]);
  }
}

}  // namespace veltra

namespace veltra {

std::optional<std::string> SettingsSectionOf(std::string_view key) {
  auto same = [key](std::string_view name) { return SameIniName(key, name); };
  for (const char* name : {"Left", "Top", "Width", "Height"})
    if (same(name)) return std::string(kAllSection);
  for (const ViewKey& entry : kViewKeys)
    if (same(entry.name)) return std::string(kAllSection);
  for (const ViewKey& entry : kLabKeys)
    if (same(entry.name)) return std::string(kAllSection);
  for (std::size_t i = 0; i < 16; ++i)
    if (same(CustomColorKey(i))) return std::string(kColorsSection);
  return std::nullopt;
}

}  // namespace veltra
