// The model source steps cube, sphere, equation surface, model file, cube; the new source is
// recorded even when its file then fails to load.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "equations/equation_model.h"
#include "sources/builtin_models.h"
#include "sources/model_files.h"
#include "sources_test_support.h"

namespace veltra {
namespace {

// Each case runs CycleModel on a sample store, then applies the builder it expects directly to a
// second sample store. The two must match bit for bit, so a model left alone is told from one
// rebuilt.
TEST(CycleModel, StepsToTheNextSourceAndBuildsIt) {
  test::TempFolder folder;
  const std::string tov = folder.Write("m.tov", test::ReadBytes(test::DataFile("sources_triangle.tov")));
  // The file exists, so the step to source 4 is taken, but the text reader refuses a first line
  // that does not begin with "solid" and leaves the store as it was.
  const std::string unreadable = folder.Write("m.stla", "not a solid\r\n");
  const EquationList equations = {DefaultEquation()};
  using Build = std::function<void(ModelStore&)>;
  // Stands for "nothing was built": the store must still hold the sample model.
  const Build sample = [](ModelStore& s) { s = test::SampleStore(); };
  const Build cube = [](ModelStore& s) { CreateCube(s); };
  const Build sphere = [](ModelStore& s) { CreateSphere(s); };
  const Build surface = [&](ModelStore& s) { CreateEquationModel(s, equations, 0); };
  const Build file = [&](ModelStore& s) { ReadTovFile(s, tov); };
  struct Case {
    const char* name;
    // 1 is the cube, 2 the sphere, 3 the equation surface and 4 the model file; other values must
    // come back unchanged.
    std::int32_t from;
    // Decides the outcome only from source 3: an existing file leads to 4, a missing or empty name
    // to 1.
    std::string fileName;
    std::int32_t to;
    Build expected;
  };
  const std::vector<Case> cases = {
      {"cube to sphere", 1, tov, 2, sphere},
      {"sphere to equation surface", 2, tov, 3, surface},
      {"surface to the existing file", 3, tov, 4, file},
      {"surface to the cube when the file is gone", 3, folder.File("gone.tov"), 1, cube},
      {"surface to the cube when no file was chosen", 3, "", 1, cube},
      {"surface to a file that exists but does not load", 3, unreadable, 4, sample},
      {"file to the cube although the file exists", 4, tov, 1, cube},
      {"file to the cube when the file is gone", 4, folder.File("gone.tov"), 1, cube},
      {"unknown source 0 stays", 0, tov, 0, sample},
      {"unknown source 5 stays", 5, tov, 5, sample},
      {"unknown source -1 stays", -1, tov, -1, sample},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewState view = StartViewState();
    view.ModelType = c.from;
    view.CurrentFileName = c.fileName;
    ModelStore store = test::SampleStore();
    CycleModel(store, view, equations);
    EXPECT_EQ(view.ModelType, c.to);
    ModelStore expected = test::SampleStore();
    c.expected(expected);
    EXPECT_TRUE(test::SameModel(store, expected));
  }
}

// Without a file name the round has three steps, not four: from 1 the sources are 2, 3, 1, and the
// fourth step starts over at 2.
TEST(CycleModel, AFullRoundReturnsToTheCube) {
  const EquationList equations = {DefaultEquation()};
  ViewState view = StartViewState();
  view.ModelType = 1;
  view.CurrentFileName = "";
  ModelStore store;
  std::vector<std::int32_t> seen;
  for (int i = 0; i < 4; ++i) {
    CycleModel(store, view, equations);
    seen.push_back(view.ModelType);
  }
  EXPECT_EQ(seen, (std::vector<std::int32_t>{2, 3, 1, 2}));
}

}  // namespace
}  // namespace veltra
