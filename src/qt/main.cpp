#include <QApplication>

#include "qt/main_window.h"
#include "settings/settings_map.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  veltra::MainWindow window({veltra::SettingsFilePath(), "equations.txt"});
  window.Start();
  return QApplication::exec();
}
