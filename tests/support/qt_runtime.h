// SPDX-License-Identifier: GPL-3.0-or-later
// The test main's Qt runtime, for tests that run the program as its
// executable does (app::RunProgram takes the runtime whose loop it runs).
// Only in folders whose tests run on the event loop.
#pragma once

namespace platform::qt {
class Runtime;
}

namespace test_support {

platform::qt::Runtime& QtRuntime();

}  // namespace test_support
