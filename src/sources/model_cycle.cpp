#include "equations/equation_model.h"
#include "sources/builtin_models.h"
#include "sources/model_files.h"

namespace veltra {

LoadOutcome CycleModel(ModelStore& store, ViewState& view, const EquationList& equations) {
  return CycleModel(store, view, equations, nullptr, nullptr);
}

LoadOutcome CycleModel(ModelStore& store, ViewState& view, const EquationList& equations,
                       BuildProgress* progress, SurfaceOutcome* surface) {
  // The new source is recorded before it is built, so a file that then fails to load still
  // counts as the current source while the previous model stays on screen.
  switch (view.ModelType) {
    case 1:
      view.ModelType = 2;
      CreateSphere(store);
      break;
    case 2: {
      view.ModelType = 3;
      SurfaceTuning tuning;
      tuning.progress = progress;
      const SurfaceOutcome built = CreateEquationModel(store, equations, view.CurrentEquationIndex, tuning);
      if (surface) *surface = built;
      break;
    }
    case 3:
      if (ModelFileExists(view.CurrentFileName)) {
        view.ModelType = 4;
        return LoadModelFile(store, view.CurrentFileName, progress);
      }
      view.ModelType = 1;
      CreateCube(store);
      break;
    case 4:
      view.ModelType = 1;
      CreateCube(store);
      break;
    default:  // not a source the program knows: nothing changes
      break;
  }
  return {};
}

}  // namespace veltra
