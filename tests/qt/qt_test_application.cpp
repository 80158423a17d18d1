#include "qt_test_application.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <string>

namespace veltra {

QApplication& TestApplication() { return *static_cast<QApplication*>(QCoreApplication::instance()); }

}  // namespace veltra

namespace {

// Qt's offscreen platform with one screen of 1920 x 1080 (its own default is 800 x 600, smaller
// than the window's default size, which the program would then fit to the screen). Qt reads
// the file when the application starts; it is removed right after.
std::string OffscreenPlatform() {
  char path[] = "/tmp/veltra-offscreen-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return "offscreen";
  const std::string config =
      R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": 1920, "height": 1080,)"
      R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
  const bool written = write(fd, config.data(), config.size()) == static_cast<ssize_t>(config.size());
  close(fd);
  return written ? std::string("offscreen:configfile=") + path : "offscreen";
}

}  // namespace

// QApplication also takes the locale of the environment, as the program does.
int main(int argc, char** argv) {
  std::string platform;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    platform = OffscreenPlatform();
    qputenv("QT_QPA_PLATFORM", platform.c_str());
  }
  QApplication application(argc, argv);
  if (platform.rfind("offscreen:configfile=", 0) == 0)
    std::remove(platform.c_str() + sizeof("offscreen:configfile=") - 1);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
