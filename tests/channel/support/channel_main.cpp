// Channel tests run on the real Qt event loop (no widgets) at a large time
// scale, so that waits of seconds take milliseconds. A test that checks a
// duration itself sets the scale back to 1.
#include <gtest/gtest.h>

#include "platform/pump.h"
#include "platform/qt/runtime.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  platform::qt::Runtime runtime(argc, argv, /*gui=*/false);
  return RUN_ALL_TESTS();
}
