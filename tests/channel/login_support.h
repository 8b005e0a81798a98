// The sign-in tests' names for the shared test support (tests/support/).
#pragma once

#include "support/practice_client.h"
#include "support/recording_answerer.h"
#include "support/temp_dir.h"

namespace login_test {

using test_support::AskedBox;
using test_support::PracticeWorld;
using test_support::ReadFile;
using test_support::RecordingAnswerer;
using test_support::TempDir;

}  // namespace login_test
