/*
 * Stands in for the real window and drawing surface so that tests can run without either. Most
 * calls do two things: they keep the resulting state in a field, and they append a line to a log
 * that tests compare with expected sequences. The text and order of those lines are therefore part
 * of what the tests check. Dialogs, time stamps and background builds take their outcome from
 * fields that a test sets beforehand.
 */
#include "fake_shell.h"

#include <thread>

namespace veltra::testing {
namespace {

std::string Rect(const ShellRect& r) {
  return std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.width) + " " +
         std::to_string(r.height);
}

}  // namespace

void RecordingSurface::SetBackColor(std::int32_t color) {
  backColor = color;
  log_.push_back("BackColor " + std::to_string(color));
}
// Neither clearing nor drawing is logged; the shapes are just counted. The counts restart here
// while frames runs on, so they describe what was drawn since the last clear.
void RecordingSurface::Clear() { ellipses = polygons = filledPolygons = 0; }
void RecordingSurface::Ellipse(float, float, float, float, std::int32_t, std::int32_t) {
  ++ellipses;
}
void RecordingSurface::Polygon(const std::array<SurfacePoint, 3>&, std::int32_t,
                               std::optional<std::int32_t> fill) {
  ++polygons;
  if (fill) ++filledPolygons;
}
void RecordingSurface::Show() {
  ++frames;
  log_.push_back("Show");
}

void FakeShell::MoveWindow(int left, int top) {
  place.x = left;
  place.y = top;
  log.push_back("MoveWindow " + std::to_string(left) + " " + std::to_string(top));
}
void FakeShell::ResizeWindow(int width, int height) {
  place.width = width;
  place.height = height;
  log.push_back("ResizeWindow " + std::to_string(width) + " " + std::to_string(height));
}
void FakeShell::CloseWindow() { log.push_back("CloseWindow"); }
void FakeShell::SuspendRedraw(bool suspended) {
  // A depth, not a flag: it returns to its starting value only when each suspend is matched by a
  // resume.
  redrawSuspended += suspended ? 1 : -1;
  log.push_back(suspended ? "SuspendRedraw" : "ResumeRedraw");
}

void FakeShell::CreateGraphicArea(ShellRect area) {
  graphicArea = area;
  log.push_back("CreateGraphicArea " + Rect(area));
}

void FakeShell::DestroyLeftPanel() {
  timingBar.reset();
  infoPanel.reset();
  editBoxes.clear();
  editBoxOrder.clear();
  log.push_back("DestroyLeftPanel");
}
void FakeShell::CreateTimingBar(ShellRect area) {
  timingBar = area;
  log.push_back("CreateTimingBar " + Rect(area));
}
void FakeShell::SetTimingBarPosition(int position) {
  // A position sent while no bar exists is logged but not kept.
  if (timingBar) timingBarPosition = position;
  log.push_back("TimingBar " + std::to_string(position));
}
void FakeShell::CreateInfoPanel(ShellRect area) {
  infoPanel = area;
  log.push_back("CreateInfoPanel " + Rect(area));
}
void FakeShell::ResizeInfoPanel(int width, int height) {
  if (infoPanel) {
    infoPanel->width = width;
    infoPanel->height = height;
  }
  log.push_back("ResizeInfoPanel " + std::to_string(width) + " " + std::to_string(height));
}
void FakeShell::SetInfoText(const std::string& fixedLines,
                            std::shared_ptr<const std::string> listing) {
  infoFixed = fixedLines;
  infoListing = std::move(listing);
  log.push_back("InfoText");
}
void FakeShell::CreateEditBox(int id, ShellRect area) {
  editBoxes[id] = "";
  // The order is kept apart from the texts because ids do not follow it: 527 is created before
  // 521.
  editBoxOrder.push_back(id);
  log.push_back("CreateEditBox " + std::to_string(id) + " " + Rect(area));
}
void FakeShell::SetEditText(int id, const std::string& text) {
  // The check keeps a text for an absent box from creating that box through operator[]. The call
  // is logged either way.
  if (editBoxes.count(id)) editBoxes[id] = text;
  log.push_back("SetEditText " + std::to_string(id) + " " + text);
}
std::string FakeShell::EditText(int id) {
  const auto box = editBoxes.find(id);
  return box == editBoxes.end() ? std::string() : box->second;
}

void FakeShell::SetButtonChecked(int commandId, bool checked) {
  buttons[commandId] = checked;
  log.push_back("Button " + std::to_string(commandId) + (checked ? " on" : " off"));
}
void FakeShell::ClearEquationMenu() {
  equationMenu.clear();
  // The note goes with the items, so a list that shrinks to fit the menu does not keep an old
  // count.
  equationMenuNote.clear();
  log.push_back("ClearEquationMenu");
}
void FakeShell::AppendEquationMenuItem(int commandId, const std::string& text) {
  equationMenu.emplace_back(commandId, text);
  log.push_back("MenuItem " + std::to_string(commandId) + " " + text);
}
void FakeShell::AppendEquationMenuNote(const std::string& text) {
  equationMenuNote = text;
  log.push_back("MenuNote " + text);
}
void FakeShell::SetStatusText(int part, const std::string& text) {
  status[part] = text;
  log.push_back("Status " + std::to_string(part) + " " + text);
}

void FakeShell::SetRecentFiles(const std::vector<std::string>& paths) {
  recentFiles = paths;
  log.push_back("RecentFiles " + std::to_string(paths.size()));
}

void FakeShell::ShowMessage(const std::string& text, const std::string& title, bool ownerless,
                            const std::string& details) {
  messages.push_back({text, title, ownerless, details});
  log.push_back("Message " + title);
}
std::optional<std::int32_t> FakeShell::ChooseColor(std::int32_t initial,
                                                   std::array<std::int32_t, 16>& custom) {
  // The custom colours are changed in place before the answer is returned, so the edits reach the
  // caller even when no colour is chosen.
  if (editCustomColors) editCustomColors(custom);
  log.push_back("ChooseColor " + std::to_string(initial));
  return colorAnswer;
}
std::string FakeShell::ChooseOpenFile(const std::string& initialPath) {
  log.push_back("ChooseOpenFile " + initialPath);
  return openFileAnswer;
}
std::string FakeShell::ChooseSaveFile(const std::string& initialPath) {
  log.push_back("ChooseSaveFile " + initialPath);
  return saveFileAnswer;
}
void FakeShell::SetBusyCursor(bool busy) {
  busyDepth += busy ? 1 : -1;
  log.push_back(busy ? "Busy" : "NotBusy");
}

void FakeShell::RunInBackground(const std::function<void()>& work, BuildProgress& progress,
                                const BuildTitle& what) {
  builds.push_back(what.bar);
  buildPanels.push_back(what.panel);
  // Set before the work starts, so the work can see the stop request from its first check.
  if (stopBuilds) progress.stop = true;
  // Without a callback the work runs on the calling thread and is finished on return. With one, it
  // runs on a second thread while the callback watches or changes progress from this one.
  if (!whileBuilding) return work();
  std::thread worker(work);
  whileBuilding(progress);
  // Joining before returning keeps work and progress, both held by reference, alive for as long as
  // the thread uses them.
  worker.join();
}

void FakeShell::StartTimer(int periodMs) {
  timerPeriod = periodMs;
  log.push_back("Timer " + std::to_string(periodMs));
}
std::uint64_t FakeShell::TimeStamp() {
  // Stamps are handed out in queue order and then run dry: with 5 and 12 queued, three calls
  // return 5, 12 and 0.
  if (stamps.empty()) return 0;
  const std::uint64_t stamp = stamps.front();
  stamps.pop_front();
  return stamp;
}

}  // namespace veltra::testing
