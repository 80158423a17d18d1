#include "app/application/headless.h"

#include <algorithm>
#include <filesystem>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "app/application/render_frames.h"
#include "app/application/stage_table.h"
#include "app/core/info_panel.h"
#include "app/files/file_choice.h"
#include "equations/equation_commands.h"
#include "equations/equation_file.h"
#include "equations/equation_model.h"
#include "settings/settings_map.h"
#include "sources/builtin_models.h"
#include "sources/load_outcome.h"
#include "sources/model_files.h"

namespace veltra {
namespace {

// The stored options with the command line's overrides; false for a key the program does
// not know, so that a misspelt key is not silently ignored.
bool ReadOptions(const CommandLine& line, const ProgramPaths& paths, ViewState& view,
                 std::ostream& err) {
  IniFile ini = IniFile::Load(paths.SettingsFile);
  for (const auto& [key, value] : line.overrides) {
    const std::optional<std::string> section = SettingsSectionOf(key);
    if (!section) {
      err << "veltra: --set " << key << ": not a key of veltra.ini\n";
      return false;
    }
    ini.Set(*section, key, value);
  }
  view = StartViewState();
  ReadViewSettings(ini, view);
  return true;
}

// A file read only in part is still drawn, as the window draws it, with its reason on err.
bool LoadFile(ProgramState& state, std::ostream& err) {
  const std::string& path = state.View.CurrentFileName;
  const LoadOutcome outcome = LoadModelFile(state.Model, path);
  const std::string told = DescribeLoadOutcome(path, outcome);
  if (!told.empty()) err << "veltra: " << told << "\n";
  return outcome.result == LoadResult::ReadWhole || outcome.result == LoadResult::ReadPartly;
}

// A surface that is not built (a grid refused, too large) fails with the window's reason.
bool BuildSurface(ProgramState& state, std::ostream& err) {
  const SurfaceOutcome outcome =
      CreateEquationModel(state.Model, state.Equations, state.View.CurrentEquationIndex);
  if (outcome.result == SurfaceResult::Built) return true;
  err << "veltra: " << DescribeSurfaceOutcome(outcome) << "\n";
  return false;
}

// The model the window would show at start: FILE when given, else the stored source.
bool BuildModel(const CommandLine& line, ProgramState& state, std::ostream& err) {
  ViewState& view = state.View;
  if (!line.modelFile.empty()) {
    view.ModelType = 4;
    view.CurrentFileName = AbsoluteModelPath(line.modelFile);
  }
  view.CurrentEquationIndex = CurrentEquation(state.Equations, view);
  // For the memory check before the build: how the model will be drawn, if at all.
  state.Model.Frames.displayType = view.DisplayType;
  state.Model.Frames.drawn = line.mode != RunMode::Info;
  switch (view.ModelType) {
    case 2: CreateSphere(state.Model); return true;
    case 3: return BuildSurface(state, err);
    case 4: return LoadFile(state, err);
    default:
      view.ModelType = 1;
      CreateCube(state.Model);
      return true;
  }
}

// Writes text with its CR LF line ends as LF alone, a piece at a time: the listing of a large
// model runs to hundreds of megabytes and is not copied. A CR at the end of one text and an LF
// at the start of the next are one line end.
class PlainLineEnds {
 public:
  explicit PlainLineEnds(std::ostream& out) : out_(out) {}
  void Write(std::string_view text) {
    constexpr std::size_t kPiece = std::size_t{1} << 16;
    for (std::size_t at = 0; at < text.size();) {
      piece_.clear();
      for (const std::size_t end = std::min(text.size(), at + kPiece); at < end; ++at) {
        if (pendingCr_ && text[at] != '\n') piece_ += '\r';
        pendingCr_ = text[at] == '\r';
        if (!pendingCr_) piece_ += text[at];
      }
      out_ << piece_;
    }
  }
  void Finish() {
    if (pendingCr_) out_ << '\r';
    pendingCr_ = false;
  }

 private:
  std::ostream& out_;
  std::string piece_;
  bool pendingCr_ = false;
};

// Where the two files are, after a blank line: the panel's text before stays as the window
// shows it. A relative path is named from the current folder.
std::string FileLines(const ProgramPaths& paths) {
  const auto whole = [](const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
  };
  return "\nSettings file: " + whole(paths.SettingsFile) +
         "\nEquation file: " + whole(paths.EquationsFile) + "\n";
}

// The panel's text with the line ends of this platform, then the files. A turned model is
// listed as the window would list it after the turn, fitted to the picture.
int PrintInfo(const CommandLine& line, ProgramState& state, const ProgramPaths& paths,
              std::ostream& out) {
  if (line.turn) {
    FitAndTurn(line, state.Model);
    BuildModelListing(state.Model);
  }
  PlainLineEnds lines(out);
  lines.Write(InfoPanelText(state));
  lines.Write(state.Model.ModelListing());
  lines.Finish();
  out << '\n' << FileLines(paths);
  return out ? 0 : 1;
}

}  // namespace

int RunHeadless(const CommandLine& line, const ProgramPaths& paths, std::ostream& out,
                std::ostream& err) {
  try {
    auto state = std::make_unique<ProgramState>();
    if (!ReadOptions(line, paths, state->View, err)) return 1;
    LoadEquations(state->Equations, paths.EquationsFile);
    if (!BuildModel(line, *state, err)) return 1;
    if (line.mode == RunMode::Stages) {
      out << StageTableText(MeasureStages(line, *state));
      return out ? 0 : 1;
    }
    return line.mode == RunMode::Render ? RenderPictures(line, *state, err)
                                        : PrintInfo(line, *state, paths, out);
  } catch (const std::bad_alloc&) {
    err << "veltra: the memory ran out\n";
  } catch (const std::length_error&) {
    err << "veltra: the memory ran out\n";
  }
  return 1;
}

}  // namespace veltra
