#pragma once
// Call sequences that recur in the expectations, for the fake shell's default 640 x 480 area.
#include <initializer_list>
#include <string>
#include <vector>

namespace veltra::testing {

using Calls = std::vector<std::string>;

inline Calls Join(std::initializer_list<Calls> parts) {
  Calls all;
  for (const Calls& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// BuildLeftPanel for a model that is not an equation surface.
inline const Calls kPanel = {
    "SuspendRedraw",  "DestroyLeftPanel",          "CreateTimingBar 10 0 170 15",
    "TimingBar 0",    "CreateInfoPanel 10 20 175 450", "ResumeRedraw",
};

// BuildLeftPanel for an equation surface showing the default entry.
inline const Calls kEditorPanel = {
    "SuspendRedraw",
    "DestroyLeftPanel",
    "CreateTimingBar 10 0 170 15",
    "TimingBar 0",
    "CreateInfoPanel 10 120 175 350",
    "CreateEditBox 520 10 20 170 20",
    "CreateEditBox 527 10 45 170 20",
    "CreateEditBox 521 10 70 50 20",
    "CreateEditBox 522 70 70 50 20",
    "CreateEditBox 523 130 70 50 20",
    "CreateEditBox 524 10 95 50 20",
    "CreateEditBox 525 70 95 50 20",
    "CreateEditBox 526 130 95 50 20",
    "SetEditText 520 sin(sqr(x*x+y*y))",
    "SetEditText 527 File Missing - Default Equation Loaded",
    "SetEditText 521  30",
    "SetEditText 522 -30",
    "SetEditText 523  1",
    "SetEditText 524  30",
    "SetEditText 525 -30",
    "SetEditText 526  1",
    "ResumeRedraw",
};

inline Calls EditorPanelDescribed(const std::string& description) {
  Calls calls = kEditorPanel;
  for (std::string& call : calls) {
    if (call.rfind("SetEditText 527 ", 0) == 0) call = "SetEditText 527 " + description;
  }
  return calls;
}

// The eight box texts that a panel shows, written again when the current entry changes.
inline Calls BoxTextsOf(const Calls& panel) {
  Calls texts;
  for (const std::string& call : panel)
    if (call.rfind("SetEditText ", 0) == 0) texts.push_back(call);
  return texts;
}

inline const Calls kBusy = {"Busy", "NotBusy"};
// RunShortPipeline clears and shows around DrawModel, which clears and shows itself; a full
// frame (RunPipeline) and DrawModel alone show once.
inline const Calls kShort = {"Show", "Show"};
inline const Calls kDrawInfo = {"Show", "Show", "InfoText"};
inline const Calls kRedrawInfo = {"Show", "InfoText"};

}  // namespace veltra::testing
