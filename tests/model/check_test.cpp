#include "model/check.h"

#include <gtest/gtest.h>

namespace veltra {
namespace {

#if defined(VELTRA_CHECKS)
TEST(Check, AFailedCheckAbortsNamingItsCondition) {
  int slot = 3;
  EXPECT_DEATH(VELTRA_ASSERT(slot < 2), "check failed: slot < 2");
  VELTRA_ASSERT(slot == 3);  // a check that holds lets the program go on
}
#else
TEST(Check, TheReleaseBuildDoesNotEvaluateTheCondition) {
  int evaluated = 0;
  VELTRA_ASSERT(++evaluated == 0);
  EXPECT_EQ(evaluated, 0);
}
#endif

}  // namespace
}  // namespace veltra
