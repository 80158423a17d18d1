// What a build says while it runs: on its bar, in the panel (with the file's size or the
// surface's grid), and that the status bar no longer tells of the model before meanwhile.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/core/command_id.h"
#include "app/files/build_titles.h"
#include "app_fixture.h"
#include "equations/equation_list.h"

namespace veltra::testing {
namespace {

TEST(FileLoadTitle, NamesTheFileAndItsSize) {
  TempFolder folder;
  const struct {
    const char* name;
    std::uintmax_t bytes;
    const char* panel;
  } cases[] = {
      {"empty.stl", 0, "Loading empty.stl (0 bytes)"},
      {"small.tov", 300, "Loading small.tov (300 bytes)"},
      {"half.stla", 1536, "Loading half.stla (2 KiB)"},
      // A sparse file: its size is what it says, without the disk holding it.
      {"big.stl", (std::uintmax_t{201} << 20) + 300'000, "Loading big.stl (201 MiB)"},
  };
  for (const auto& c : cases) {
    folder.Write(c.name, "");
    std::filesystem::resize_file(folder.File(c.name), c.bytes);
    const BuildTitle title = FileLoadTitle(folder.File(c.name));
    EXPECT_EQ(title.bar, std::string("Loading ") + c.name);
    EXPECT_EQ(title.panel, c.panel);
  }
  // A file gone meanwhile: its name alone.
  EXPECT_EQ(FileLoadTitle(folder.File("gone.stl")).panel, "Loading gone.stl");
}

EquationEntry Grid(float xMax, float xMin, float xStep, float yMax, float yMin, float yStep) {
  EquationEntry entry = DefaultEquation();
  entry.XMax = xMax, entry.XMin = xMin, entry.XStep = xStep;
  entry.YMax = yMax, entry.YMin = yMin, entry.YStep = yStep;
  return entry;
}

TEST(SurfaceTitle, NamesTheGridColumnsFirst) {
  const EquationList list = {Grid(3, -3, 1, 1, -1, 1), Grid(1000, -1000, 1, 500, -500, 1), Grid(1, -1, 0, 1, -1, 1)};
  const struct {
    std::int32_t index;
    const char* panel;
  } cases[] = {
      {0, "Building the surface 7 \xC3\x97 3 points"},
      {1, "Building the surface 2,001 \xC3\x97 1,001 points"},
      {2, "Building the surface"},                            // XStep 0: no grid to name
      {7, "Building the surface 7 \xC3\x97 3 points"},        // beyond the list: entry 0, as built
      {-1, "Building the surface 7 \xC3\x97 3 points"},
  };
  for (const auto& c : cases) {
    const BuildTitle title = SurfaceTitle(list, c.index);
    EXPECT_EQ(title.bar, "Building the surface") << c.index;
    EXPECT_EQ(title.panel, c.panel) << c.index;
  }
  EXPECT_EQ(SurfaceTitle({}, 0).panel, "Building the surface");
}

// The commands' builds say so in the panel; a file the status bar said could not be read is
// no longer named there while the next build runs, and the build's own outcome follows.
TEST_F(AppTest, ABuildSaysWhatItBuildsAndNotWhatBecameOfTheModelBefore) {
  const struct {
    const char* name;
    int id;
    std::string panel;
    std::string after;  // the status bar's first part once the build has ended
  } cases[] = {
      {"open", static_cast<int>(CommandId::SelectFile),
       "Loading model.tov (" + std::to_string(OneTriangleTov().size()) + " bytes)", ""},
      {"surface", 302, "Building the surface 61 \xC3\x97 61 points", ""},
      {"last file", 303, "Loading model.tov (" + std::to_string(OneTriangleTov().size()) + " bytes)", ""},
  };
  Start();
  folder.Write("model.tov", OneTriangleTov());
  folder.Write("notes.txt", "hello\r\n");
  for (const auto& c : cases) {
    shell.openFileAnswer = folder.File("notes.txt");
    app->Command(static_cast<int>(CommandId::SelectFile));
    ASSERT_EQ(shell.status[0].rfind("notes.txt: not a model file", 0), 0u) << c.name;
    View().CurrentFileName = shell.openFileAnswer = folder.File("model.tov");
    std::string during = "not looked at";
    shell.whileBuilding = [&](BuildProgress&) { during = shell.status[0]; };
    shell.buildPanels.clear();
    app->Command(c.id);
    shell.whileBuilding = nullptr;
    EXPECT_EQ(during, "") << c.name;
    EXPECT_EQ(shell.buildPanels, std::vector<std::string>{c.panel}) << c.name;
    EXPECT_EQ(shell.status[0], c.after) << c.name;
  }
}

}  // namespace
}  // namespace veltra::testing
