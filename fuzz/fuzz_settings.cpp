// The settings reader on arbitrary text, then the view state written back, saved, loaded and
// read again: what was read must survive the round trip, the file keeps its other lines, and
// the first save is final (writing back what it gave leaves every line as it was).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "fuzz/fuzz_checks.h"
#include "model/view_state.h"
#include "settings/ini_file.h"
#include "settings/settings_map.h"

namespace {

struct Settings {
  veltra::ViewState view = veltra::StartViewState();
  veltra::WindowPlacement place;
};

Settings ReadSettings(const veltra::IniFile& ini) {
  Settings s;
  veltra::ReadViewSettings(ini, s.view);
  s.place = veltra::ReadWindowPlacement(ini);
  return s;
}

// Writes the settings into the file's lines, saves, and loads the saved file.
veltra::IniFile WriteSaveLoad(veltra::IniFile ini, const Settings& s) {
  veltra::WriteWindowPlacement(ini, s.place);
  veltra::WriteViewSettings(ini, s.view);
  const std::string path = veltra::fuzz::ProcessTempPath("-veltra.ini");
  FUZZ_CHECK(ini.Save(path));
  veltra::IniFile back = veltra::IniFile::Load(path);
  FUZZ_CHECK(back.Lines() == ini.Lines());
  return back;
}

// Exact: every whole number and the text. Reals: exact when `exact`, else within half a unit
// of the seventh significant digit they are written with, and half a step of a 4-byte real.
void CheckSame(const Settings& a, const Settings& b, bool exact) {
  const veltra::ViewState& p = a.view;
  const veltra::ViewState& q = b.view;
  FUZZ_CHECK(a.place.Left == b.place.Left && a.place.Top == b.place.Top &&
             a.place.Width == b.place.Width && a.place.Height == b.place.Height);
  FUZZ_CHECK(p.PowerOn == q.PowerOn && p.RotateX == q.RotateX && p.RotateY == q.RotateY &&
             p.RotateZ == q.RotateZ && p.Speed == q.Speed);
  FUZZ_CHECK(p.DisplayType == q.DisplayType && p.ModelType == q.ModelType &&
             p.DepthSort == q.DepthSort && p.BackFace == q.BackFace);
  FUZZ_CHECK(p.Gradient == q.Gradient && p.BackColor == q.BackColor &&
             p.LineColor == q.LineColor && p.PointColor == q.PointColor &&
             p.TriangleColor == q.TriangleColor);
  FUZZ_CHECK(p.Markers == q.Markers && p.PointSize == q.PointSize &&
             p.Projection == q.Projection && p.DataDisplay == q.DataDisplay);
  FUZZ_CHECK(p.DepthTest == q.DepthTest && p.PainterErrors == q.PainterErrors &&
             p.Shading == q.Shading && p.StageReadout == q.StageReadout);
  FUZZ_CHECK(p.CurrentFileName == q.CurrentFileName);
  FUZZ_CHECK(p.CurrentEquationIndex == q.CurrentEquationIndex);
  FUZZ_CHECK(p.CustomColors == q.CustomColors);
  for (auto [x, y] : {std::pair{p.Angle, q.Angle}, {p.POV, q.POV}, {p.NoLine, q.NoLine}}) {
    if (exact || std::isinf(x)) {
      FUZZ_CHECK(veltra::fuzz::SameBits(x, y) || (x == 0 && y == 0));
    } else {
      const double ax = std::fabs(static_cast<double>(x));
      FUZZ_CHECK(std::fabs(static_cast<double>(x) - y) <= 5e-7 * ax + 0x1p-24 * ax + 0x1p-150);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  // Load reads the file as FromText reads the text.
  const std::string path = veltra::fuzz::WriteProcessTempFile(data, size, "-input.ini");
  const veltra::IniFile ini = veltra::IniFile::FromText(std::move(text));
  FUZZ_CHECK(veltra::IniFile::Load(path).Lines() == ini.Lines());

  const Settings read = ReadSettings(ini);
  FUZZ_CHECK(read.view.CurrentFileName.size() <= 259);
  const veltra::IniFile once = WriteSaveLoad(ini, read);
  const Settings reread = ReadSettings(once);
  CheckSame(read, reread, false);
  // Values that have been written once are kept exactly from then on, as is every line.
  const veltra::IniFile twice = WriteSaveLoad(once, reread);
  FUZZ_CHECK(twice.Lines() == once.Lines());
  CheckSame(reread, ReadSettings(twice), true);
  return 0;
}
