#include "qt_test_application.h"

#include <gtest/gtest.h>

#include <QApplication>

namespace veltra {

QApplication& TestApplication() { return *static_cast<QApplication*>(QCoreApplication::instance()); }

}  // namespace veltra

// QApplication also takes the locale of the environment, as the program does.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
