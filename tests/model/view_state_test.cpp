#include "model/view_state.h"

#include <gtest/gtest.h>

namespace veltra {

TEST(ViewState, EveryFieldIsZeroBeforeTheSettingsAreRead) {
  const ViewState v;
  EXPECT_EQ(v.PowerOn, 0);
  EXPECT_EQ(v.Angle, 0.0f);
  EXPECT_EQ(v.ModelType, 0);
  EXPECT_EQ(v.POV, 0.0f);
  EXPECT_TRUE(v.CurrentFileName.empty());
  for (std::int32_t c : v.CustomColors) EXPECT_EQ(c, 0);
}

// Without a settings file the program turns the cube about all three axes at 0.02 radians per
// 40 ms, as surfaces with culling and depth sorting, yellow lines, red points, dark red
// triangles on black, with the information panel shown.
TEST(ViewState, StartValuesGiveTheDocumentedFirstRun) {
  const ViewState v = StartViewState();
  EXPECT_EQ(v.PowerOn, 1);
  EXPECT_EQ(v.RotateX, 1);
  EXPECT_EQ(v.RotateY, 1);
  EXPECT_EQ(v.RotateZ, 1);
  EXPECT_EQ(v.Angle, 0.02f);
  EXPECT_EQ(v.Speed, 40);
  EXPECT_EQ(v.DisplayType, 3);
  EXPECT_EQ(v.PointSize, 2);
  EXPECT_EQ(v.BackFace, 1);
  EXPECT_EQ(v.DepthSort, 1);
  EXPECT_EQ(v.Projection, 0);
  EXPECT_EQ(v.POV, 1000.0f);
  EXPECT_EQ(v.Gradient, 0);
  EXPECT_EQ(v.Markers, 0);
  EXPECT_EQ(v.NoLine, 0.0f);
  EXPECT_EQ(v.DataDisplay, 1);
  EXPECT_EQ(v.LineColor, 0x00FFFF);
  EXPECT_EQ(v.PointColor, 0x0000FF);
  EXPECT_EQ(v.TriangleColor, 0x000080);
  EXPECT_EQ(v.BackColor, 0);
  EXPECT_EQ(v.CurrentBackColor, 0);
  EXPECT_EQ(v.ColorCycleIndex, 0);
  for (std::int32_t c : v.CustomColors) EXPECT_EQ(c, 0);
  EXPECT_EQ(v.ModelType, 1);
  EXPECT_TRUE(v.CurrentFileName.empty());
  EXPECT_EQ(v.CurrentEquationIndex, 0);
}

}  // namespace veltra
