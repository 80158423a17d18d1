/*
 * Steps the view's speed, angle, point size and background through fixed lists, and scales or
 * shifts the model's points. The changes stay in the ViewState or ModelStore handed in, so callers
 * must redraw, and restart the timer for a speed, themselves. Zoom and pan share one walk that
 * copies each changed point to DrawPoints.
 */
#include "app/commands/option_cycles.h"

#include <algorithm>
#include <array>

namespace veltra {
namespace {

// The order must match the menu item numbers from Speed1 on, since an item's offset is an index
// here; the same holds for the next two lists.
constexpr std::array<std::int32_t, 11> kSpeeds{1, 2, 5, 10, 20, 40, 60, 80, 100, 250, 500};
constexpr std::array<float, 7> kAngles{0.01f, 0.02f, 0.03f, 0.04f, 0.05f, 0.10f, 0.20f};
constexpr std::array<std::int32_t, 8> kPointSizes{1, 2, 3, 4, 5, 10, 25, 50};
constexpr std::array<std::int32_t, 6> kBackColors{0x000080, 0x006400, 0x8B0000,
                                                  0x696969, 0x000000, 0xFFFFFF};
constexpr std::int32_t kLastColorIndex = 6;  // the entry that reads BackColor

template <typename T>
void StepInList(T& field, std::span<const T> list) {
  // The match is exact, also for floats: 0.05f steps to 0.10f, 500 wraps to 1, and a speed of 30
  // stays put.
  const auto match = std::find(list.begin(), list.end(), field);
  if (match == list.end()) return;
  const auto next = match + 1;
  field = next == list.end() ? list.front() : *next;
}

// Every model point's working coordinates through f, mirrored into DrawPoints.
template <typename F>
void ForEachModelPoint(ModelStore& store, F f) {
  const std::size_t count = store.Points.size();
  const std::size_t mirrored = std::min(count, store.DrawPoints.size());
  // Entry 0 is skipped. DrawPoints may be shorter than Points, so the copy stops at the shorter
  // length.
  for (std::size_t i = 1; i < count; ++i) {
    ModelPoint& p = store.Points[i];
    f(p);
    if (i < mirrored) {
      ModelPoint& d = store.DrawPoints[i];
      d.x = p.x;
      d.y = p.y;
      d.z = p.z;
    }
  }
}

float Shifted(float value, double by) { return static_cast<float>(static_cast<double>(value) + by); }

}  // namespace

std::span<const std::int32_t> SpeedValues() { return kSpeeds; }
std::span<const float> AngleValues() { return kAngles; }
std::span<const std::int32_t> PointSizeValues() { return kPointSizes; }

void CycleSpeed(ViewState& view) { StepInList(view.Speed, SpeedValues()); }
void CycleAngle(ViewState& view) { StepInList(view.Angle, AngleValues()); }
void CyclePointSize(ViewState& view) { StepInList(view.PointSize, PointSizeValues()); }

void CycleColors(ViewState& view) {
  std::int32_t index = view.ColorCycleIndex;
  // An index outside 0 to 6 restarts the cycle instead of reading past kBackColors. Index 5 shows
  // 0xFFFFFF, 6 shows BackColor, and then the index returns to 0.
  if (index < 0 || index > kLastColorIndex) index = 0;
  view.CurrentBackColor =
      index == kLastColorIndex ? view.BackColor : kBackColors[static_cast<std::size_t>(index)];
  ++index;
  view.ColorCycleIndex = index > kLastColorIndex ? 0 : index;
}

void ChangeSize(ModelStore& store, std::int32_t direction) {
  // Zooming in and then out does not restore the size: 1.2 times 0.8 leaves 0.96 of it.
  const float factor = static_cast<float>(direction * 0.2 + 1);
  ForEachModelPoint(store, [factor](ModelPoint& p) {
    p.x = static_cast<float>(static_cast<double>(p.x) * factor);
    p.y = static_cast<float>(static_cast<double>(p.y) * factor);
    p.z = static_cast<float>(static_cast<double>(p.z) * factor);
  });
}

void MoveLeft(ModelStore& store) {
  ForEachModelPoint(store, [](ModelPoint& p) { p.x = Shifted(p.x, -25); });
}
void MoveRight(ModelStore& store) {
  ForEachModelPoint(store, [](ModelPoint& p) { p.x = Shifted(p.x, 25); });
}
// Up the screen is towards smaller y, or larger y for a model shown with y up.
void MoveUp(ModelStore& store) {
  const double by = store.YUp ? 25 : -25;
  ForEachModelPoint(store, [by](ModelPoint& p) { p.y = Shifted(p.y, by); });
}
void MoveDown(ModelStore& store) {
  const double by = store.YUp ? -25 : 25;
  ForEachModelPoint(store, [by](ModelPoint& p) { p.y = Shifted(p.y, by); });
}

}  // namespace veltra
