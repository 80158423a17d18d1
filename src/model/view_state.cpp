#include "model/view_state.h"

namespace veltra {

ViewState StartViewState() {
  ViewState v;
  v.PowerOn = 1;
  v.RotateX = 1;
  v.RotateY = 1;
  v.RotateZ = 1;
  v.Angle = 0.02f;
  v.Speed = 40;
  v.DisplayType = 3;
  v.PointSize = 2;
  v.BackFace = 1;
  v.DepthSort = 1;
  v.Projection = 0;
  v.POV = 1000;
  v.Gradient = 0;
  v.Markers = 0;
  v.NoLine = 0;
  v.DataDisplay = 1;
  v.DepthTest = 0;
  v.PainterErrors = 0;
  v.Shading = 0;
  v.StageReadout = 0;
  v.Overdraw = 0;
  v.DepthImage = 0;
  v.ShowCulled = 0;
  v.LineColor = 65535;  // yellow
  v.PointColor = 255;   // red
  v.TriangleColor = 128;  // dark red
  v.BackColor = 0;
  v.CurrentBackColor = 0;  // the start is always black, whatever BackColor holds
  v.ColorCycleIndex = 0;
  v.CustomColors.fill(0);
  v.ModelType = 1;  // the cube
  v.CurrentFileName.clear();
  v.CurrentEquationIndex = 0;
  // The graphic centre is left to the first layout.
  return v;
}

}  // namespace veltra
