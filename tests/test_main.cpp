// The tests run under the locale of the environment, as the program does once Qt has set it,
// so a German locale in the environment shows any number text that depends on it.
#include <gtest/gtest.h>

#include <clocale>

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
