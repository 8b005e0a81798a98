// SPDX-License-Identifier: GPL-3.0-or-later
// The one test main. LADLEWISE_TEST_LOOP says what a folder's tests run on:
// 0 nothing but GoogleTest (pure functions, the practice world alone),
// 1 the real Qt event loop without widgets (channels over loopback), 2 the
// event loop with widgets on Qt's offscreen platform (GUI and e2e tests).
#include <gtest/gtest.h>
#include <stdlib.h>

#if LADLEWISE_TEST_LOOP > 0
#include "platform/qt/runtime.h"
#include "support/qt_runtime.h"

namespace {
platform::qt::Runtime* g_runtime = nullptr;
}

platform::qt::Runtime& test_support::QtRuntime() { return *g_runtime; }
#endif

int main(int argc, char** argv) {
  // Test discovery and CI have no display; a developer may still set one.
  setenv("QT_QPA_PLATFORM", "offscreen", /*overwrite=*/0);
  testing::InitGoogleTest(&argc, argv);
#if LADLEWISE_TEST_LOOP > 0
  platform::qt::Runtime runtime(argc, argv, /*gui=*/LADLEWISE_TEST_LOOP == 2);
  g_runtime = &runtime;
#endif
  return RUN_ALL_TESTS();
}
