// File > "Save Picture...": the graphic area as it shows now, as a PNG file.
#include <filesystem>

#include "app/commands/command_actions.h"
#include "app/core/busy_cursor.h"
#include "app/files/picture_file.h"
#include "app/files/save_message.h"

namespace veltra {
namespace {

constexpr const char* kDefaultPictureName = "veltra.png";

std::string FileNamePart(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

}  // namespace

// The dialog starts from the last picture saved in this run, else "veltra.png" in the current
// folder. A picture that cannot be written says why in a box; the file is then as it was.
void SaveGraphicPicture(CommandCall& call) {
  std::string& last = call.state.LastPictureFile;
  const std::string path = call.shell.ChooseSaveFile(last.empty() ? kDefaultPictureName : last);
  if (path.empty()) return;
  last = path;
  const RasterSurface* picture = call.shell.GraphicPicture();
  std::string reason = "the picture is empty";
  if (picture) {
    const BusyCursor busy(call.shell);
    reason = SavePictureFile(*picture, path);
  }
  if (!reason.empty()) {
    const std::string name = FileNamePart(path);
    ShowSaveFailure(call.shell, "Save Picture",
                    NamingPaths("Cannot save " + ShownPath(name) + ": " + reason,
                                "Cannot save " + name + ": " + reason));
  }
}

}  // namespace veltra
