// The program itself (Application against the fake window) under an address-space limit: a
// model too large for the machine is refused, and an allocation that fails anyway, in any
// entry point, ends at that entry point with one line in the status bar; the program goes on.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "address_space_limit.h"
#include "app/app_fixture.h"
#include "app/application/application.h"
#include "hostile_files.h"
#include "pipeline/drawing/frame_memory.h"
#include "window_like_shell.h"

namespace veltra {
namespace {

using test::kMiB;

// The program in a window whose picture has pixels, so frames take the program's own path.
struct Program {
  testing::TempFolder folder;
  test::WindowLikeShell shell;
  Application app{shell, {folder.File("veltra.ini"), folder.File("equations.txt")}};
  const std::string& Message() { return shell.status[0]; }
};

// A genuine 2,000,000-facet binary file (100 MB, sparse) opened under a limit of a few hundred
// megabytes: refused with its facet count and the memory it needs, the cube stays and draws.
TEST(HostileProgram, AModelTooLargeForTheMachineIsRefusedAndTheProgramGoesOn) {
  const std::string path = test::SparseBinaryStl("sparse.stlb", 2000000);
  if (path.empty()) GTEST_SKIP() << "no sparse file of 100 MB can be made here";
  const int status = test::UnderAddressSpaceLimit(384 * kMiB, [&] {
    Program p;
    p.app.StartUp();
    p.app.Resize();
    p.shell.openFileAnswer = path;
    p.app.Command(220);
    if (p.Message().rfind("sparse.stlb: 2,000,000 facets need ", 0) != 0) return 10;
    if (p.app.State().View.ModelType != 1 || p.app.State().Model.PointCount() != 8) return 11;
    const std::uint64_t frames = p.shell.picture.showCount();
    p.app.Command(205);
    return p.shell.picture.showCount() > frames ? 0 : 12;
  });
  EXPECT_EQ(status, 0) << "98: the program ended on std::bad_alloc";
}

// The same file named in veltra.ini: every start would otherwise end or show nothing; the cube
// stands in, the status bar names the file, and exit keeps its name for "<Last File>".
TEST(HostileProgram, AStoredModelTooLargeForTheMachineStartsWithTheCube) {
  const std::string path = test::SparseBinaryStl("stored.stlb", 2000000);
  if (path.empty()) GTEST_SKIP() << "no sparse file of 100 MB can be made here";
  const int status = test::UnderAddressSpaceLimit(384 * kMiB, [&] {
    Program p;
    p.folder.Write("veltra.ini", "[All]\r\nModelType=4\r\nCurrentFileName=" + path + "\r\n");
    p.app.StartUp();
    p.app.Resize();
    if (p.Message().rfind("stored.stlb: 2,000,000 facets need ", 0) != 0) return 10;
    if (p.app.State().View.ModelType != 1 || p.app.State().Model.PointCount() != 8) return 11;
    if (p.shell.picture.showCount() == 0) return 12;
    p.app.Destroy();
    const std::string saved = testing::ReadFile(p.folder.File("veltra.ini"));
    if (saved.find("ModelType= 1\r\n") == std::string::npos) return 13;
    return saved.find("CurrentFileName=" + path + "\r\n") != std::string::npos ? 0 : 14;
  });
  EXPECT_EQ(status, 0) << "98: the start ended on std::bad_alloc";
}

// An equation file of 6,000,000 blank records (30 MB of line ends) wants some 240 MB as a list;
// under a limit of 128 MiB more than the program uses, the start goes on with the default
// equation and says why, and "Save" refuses to write over the file it could not read.
TEST(HostileProgram, AnEquationFileTooLargeToReadIsNotWrittenOver) {
  const int status = test::InFreshProcess([&] {
    Program p;
    p.folder.Write("equations.txt", std::string(30'000'000, '\n'));
    if (!test::LimitAddressSpace(128 * kMiB)) return 90;
    p.app.StartUp();
    p.app.Resize();
    if (p.Message() != "The memory ran out while equations.txt was read") return 10;
    if (p.app.State().Equations.size() != 1 || p.app.State().Model.PointCount() != 8) return 11;
    p.app.Command(233);
    if (p.shell.messages.size() != 1 ||
        p.shell.messages[0].text.find("it was not read whole at start") == std::string::npos)
      return 12;
    return std::filesystem::file_size(p.folder.File("equations.txt")) == 30'000'000 ? 0 : 13;
  });
  EXPECT_EQ(status, 0) << "98: the start ended on std::bad_alloc";
}

// Allocations that fail in spite of the check: a surface of 1,002,001 points is shown, the
// frame's memory given back, and the address space then limited so that no frame of it fits.
// Each entry point that draws ends on the failure with one line; the model stays, and a small
// model still shows afterwards.
struct EntryCase {
  const char* name;
  std::function<void(Application&)> arrange;  // before the limit
  std::function<void(Application&)> act;      // under the limit
  const char* where;
};

void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

const EntryCase kEntries[] = {
    {"Command", nullptr, [](Application& a) { a.Command(218); }, "while the command ran"},
    {"Tick", nullptr, [](Application& a) { a.Tick(); }, "while the picture was drawn"},
    {"Resize", nullptr, [](Application& a) { a.Resize(); }, "while the window was laid out"},
    {"Wheel", nullptr, [](Application& a) { a.Wheel(120); }, "while the picture was drawn"},
    {"DoubleClick", nullptr, [](Application& a) { a.GraphicDoubleClick(); }, "while the picture was drawn"},
    {"Drag",
     [](Application& a) {
       a.Command(201);  // automatic rotation off, so the drag rotates
       a.MousePress(10, 10);
     },
     [](Application& a) { a.MouseMove(30, 40); }, "while the picture was drawn"},
};

class EntryUnderLimit : public ::testing::TestWithParam<EntryCase> {};

TEST_P(EntryUnderLimit, EndsOnAFailedAllocationAndTheProgramGoesOn) {
  const EntryCase& c = GetParam();
  const int status = test::InFreshProcess([&] {
    // Large blocks straight from the system and back to it when freed, so that the frame's
    // memory, once given back, is gone from the address space and cannot be had again.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    Program p;
    p.app.StartUp();
    p.app.Resize();
    EquationEntry& entry = p.app.State().Equations[0];
    entry.Expression = PadEquationText("x");
    entry.XStep = entry.YStep = 0.06f;
    p.app.Command(302);
    if (p.app.State().Model.PointCount() != 1002001) return 10;
    if (c.arrange) c.arrange(p.app);
    p.app.State().Frame = FrameMemory{};
    malloc_trim(0);
    if (!test::LimitAddressSpace(2 * kMiB)) return 90;
    c.act(p.app);
    if (p.Message() != std::string("The memory ran out ") + c.where) return 11;
    if (p.app.State().Model.PointCount() != 1002001 || p.shell.redrawSuspended != 0) return 12;
    p.app.Command(300);  // the cube: the large model goes, and the small one draws
    return p.app.State().Model.PointCount() == 8 && p.Message().empty() ? 0 : 13;
  });
  EXPECT_EQ(status, 0) << "98: the program ended on std::bad_alloc";
}

INSTANTIATE_TEST_SUITE_P(Table, EntryUnderLimit, ::testing::ValuesIn(kEntries),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace veltra
