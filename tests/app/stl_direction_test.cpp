// An STL part is shown with its y up the screen, as its frame defines; the vertical drag and
// "Up"/"Down" follow the picture. Built-in models, equation surfaces and TOV files keep y
// down the screen.
#include <gtest/gtest.h>

#include <string>

#include "app/core/command_id.h"
#include "app_fixture.h"

namespace veltra::testing {
namespace {

const std::string kLPartStl = VELTRA_TEST_DATA "/app_l_part.stla";
const std::string kLPartTov = VELTRA_TEST_DATA "/app_l_part.tov";

// The L part's 12 facet corners as a binary STL file whose header begins with "solid".
std::string BinaryLPart() {
  const float corners[4][3][2] = {{{0, 0}, {10, 0}, {10, 30}}, {{0, 0}, {10, 30}, {0, 30}},
                                  {{10, 0}, {30, 0}, {30, 10}}, {{10, 0}, {30, 10}, {10, 10}}};
  std::string bytes = "solid made by a CAD program";
  bytes.resize(80, ' ');
  bytes += std::string("\x04\0\0\0", 4);
  auto put = [&bytes](float v) { bytes.append(reinterpret_cast<const char*>(&v), 4); };
  for (const auto& facet : corners) {
    put(0), put(0), put(1);
    for (const auto& corner : facet) put(corner[0]), put(corner[1]), put(0);
    bytes += std::string(2, '\0');
  }
  return bytes;
}

class StlDirection : public AppTest {
 public:
  void Open(const std::string& path) {
    shell.openFileAnswer = path;
    app->Command(Number(CommandId::OpenFile));
  }
  // The mean screen y of the model's points: smaller is higher up the picture.
  double MeanScreenY() {
    double sum = 0;
    const auto& points = State().Model.Points;
    for (std::size_t i = 1; i < points.size(); ++i) sum += points[i].screenY;
    return sum / static_cast<double>(points.size() - 1);
  }
};

TEST_F(StlDirection, OnlyAnStlFileThatBuiltAModelShowsYUp) {
  Start();
  EXPECT_FALSE(State().Model.YUp);  // the cube
  struct Step {
    const char* what;
    std::function<void()> run;
    bool yUp;
  };
  folder.Write("part.stlb", BinaryLPart());
  folder.Write("PART.STL", BinaryLPart());  // binary by its size, whatever its header says
  folder.Write("refused.stla", "not solid\r\n");
  const Step steps[] = {
      {"an STL text file", [&] { Open(kLPartStl); }, true},
      {"a TOV file", [&] { Open(kLPartTov); }, false},
      {"an STL binary file", [&] { Open(folder.File("part.stlb")); }, true},
      {"a refused file leaves the part as it was", [&] { Open(folder.File("refused.stla")); }, true},
      {"the sphere", [&] { app->Command(Number(CommandId::Sphere)); }, false},
      {"the last file", [&] { app->Command(Number(CommandId::LastFile)); }, true},
      {"the equation surface", [&] { app->Command(Number(CommandId::LastEquation)); }, false},
      {"the Display cycle to the file", [&] { app->Command(Number(CommandId::Display)); }, true},
      {"a TOV file again", [&] { Open(kLPartTov); }, false},
      {"an .stl file", [&] { Open(folder.File("PART.STL")); }, true},
  };
  for (const Step& step : steps) {
    step.run();
    EXPECT_EQ(State().Model.YUp, step.yUp) << step.what;
  }
}

// "Up" moves the part up the screen, "Down" down, whichever way its y runs.
TEST_F(StlDirection, UpAndDownFollowThePicture) {
  for (const std::string& file : {kLPartStl, kLPartTov}) {
    SCOPED_TRACE(file);
    Start();
    Open(file);
    const double before = MeanScreenY();
    app->Command(Number(CommandId::MoveUp));
    EXPECT_NEAR(MeanScreenY(), before - 25, 0.01);
    app->Command(Number(CommandId::MoveDown));
    app->Command(Number(CommandId::MoveDown));
    EXPECT_NEAR(MeanScreenY(), before + 25, 0.01);
  }
}

// Dragging up turns the part's upper half away from the viewer and brings its lower half
// forward, as if the mouse pulled the front up, in both frames.
TEST_F(StlDirection, TheVerticalDragFollowsThePicture) {
  for (const std::string& file : {kLPartStl, kLPartTov}) {
    SCOPED_TRACE(file);
    Start();
    View().PowerOn = 0;
    View().RotateX = 0;
    View().RotateY = 1;
    Open(file);
    app->MousePress(100, 100);
    app->MouseMove(100, 90);  // 10 pixels up
    int checked = 0;
    const auto& points = State().Model.Points;
    for (std::size_t i = 1; i < points.size(); ++i) {
      if (std::abs(points[i].screenY) < 1) continue;  // on the axis of the turn
      EXPECT_EQ(points[i].screenY < 0, points[i].z < 0) << "point " << i;
      ++checked;
    }
    EXPECT_GT(checked, 6);
  }
}

}  // namespace
}  // namespace veltra::testing
