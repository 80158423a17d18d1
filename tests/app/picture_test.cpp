// File > "Save Picture...": the graphic area's pixels as a PNG file, and why a save failed.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/core/command_id.h"
#include "app/files/picture_file.h"
#include "app_fixture.h"
#include "expected_calls.h"
#include "support/png_pixels.h"

namespace veltra::testing {
namespace {

constexpr int kSave = Number(CommandId::SavePicture);

class SavePicture : public AppTest {
 public:
  // A picture the shell shows: blue background with a yellow disc.
  void ShowPicture(int width, int height) {
    shell.picture.emplace(width, height);
    shell.picture->SetBackColor(0xff0000);
    shell.picture->Clear();
    shell.picture->Ellipse(2, 2, 12, 8, 0x00ffff, 0x00ffff);
  }
};

TEST_F(SavePicture, WritesTheShownPixelsWhereTheDialogSays) {
  Start();
  ShowPicture(40, 30);
  shell.saveFileAnswer = folder.File("shot.png");
  app->Command(kSave);
  const PngPixels png = ReadPngPixels(folder.File("shot.png"));
  ASSERT_EQ(png.width, 40);
  ASSERT_EQ(png.height, 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      // The file holds 0xRRGGBB; the surface's colour values keep red in the low byte.
      const auto value = static_cast<std::uint32_t>(shell.picture->pixel(x, y));
      const std::uint32_t rgb = ((value & 0xff) << 16) | (value & 0xff00) | ((value >> 16) & 0xff);
      ASSERT_EQ(png.rgb[static_cast<std::size_t>(y * 40 + x)], rgb) << x << "," << y;
    }
  EXPECT_GT(png.Count(0x0000ff), 900u);  // blue background
  EXPECT_GT(png.Count(0xffff00), 20u);   // the yellow disc
  EXPECT_TRUE(shell.messages.empty());

  // The next dialog starts from the picture just saved.
  shell.saveFileAnswer.clear();
  TakeLog();
  app->Command(kSave);
  EXPECT_EQ(TakeLog(), (Calls{"ChooseSaveFile " + folder.File("shot.png")}));
}

TEST_F(SavePicture, AFailureSaysWhyInABox) {
  struct Case {
    const char* what;
    std::string answer;  // relative to the folder
    int width, height;
    std::string message;
    std::string details;  // the message with the name whole, where the box shortens it
  };
  const std::string longName = std::string(100, 'n') + ".png";
  const Case cases[] = {
      {"a folder that does not exist", "missing/shot.png", 10, 10,
       "Cannot save shot.png: no such file or directory", ""},
      {"a folder in place of the file", "folder.png", 10, 10, "Cannot save folder.png: ", ""},
      {"an empty picture", "empty.png", 0, 0, "Cannot save empty.png: the picture is empty", ""},
      {"a long name", "missing/" + longName, 10, 10,
       "Cannot save " + std::string(29, 'n') + "\xE2\x80\xA6" + std::string(26, 'n') + ".png: no such file or directory",
       "Cannot save " + longName + ": no such file or directory"},
  };
  Start();
  std::filesystem::create_directory(folder.File("folder.png"));
  for (const Case& c : cases) {
    ShowPicture(c.width, c.height);
    shell.saveFileAnswer = folder.File(c.answer);
    shell.messages.clear();
    app->Command(kSave);
    ASSERT_EQ(shell.messages.size(), 1u) << c.what;
    EXPECT_EQ(shell.messages[0].text.rfind(c.message, 0), 0u) << shell.messages[0].text;
    EXPECT_EQ(shell.messages[0].details, c.details) << c.what;
    EXPECT_EQ(shell.messages[0].title, "Save Picture");
    EXPECT_FALSE(shell.messages[0].ownerless);
  }
  EXPECT_TRUE(std::filesystem::is_directory(folder.File("folder.png")));
  EXPECT_FALSE(std::filesystem::exists(folder.File("empty.png")));
}

TEST(PictureFile, ReplacesAFileWholeAndWritesIntoAPipeAsItIs) {
  TempFolder folder;
  RasterSurface picture(3, 2);
  const std::string file = folder.File("old.png");
  folder.Write("old.png", "previous picture");
  EXPECT_EQ(SavePictureFile(picture, file), "");
  EXPECT_EQ(ReadPngPixels(file).width, 3);
  std::vector<std::string> names;  // no temporary file left beside it
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"old.png"});
  // A device is written into, not replaced by a file of the same name.
  EXPECT_EQ(SavePictureFile(picture, "/dev/null"), "");
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

}  // namespace
}  // namespace veltra::testing
