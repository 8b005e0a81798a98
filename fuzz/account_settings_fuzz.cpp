// SPDX-License-Identifier: GPL-3.0-or-later
// A per-account settings file is the user's to edit, and a crash or a full
// disk may leave half of one. Whatever the text, it reads without failing;
// what it reads writes out as a file that reads back the same, and that file
// says no more than the settings do (written twice, it is the same text).
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "shell/account_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const shell::AccountSettings settings = shell::ParseAccountSettings(text);
  const std::string written = shell::FormatAccountSettings(settings);
  const shell::AccountSettings back = shell::ParseAccountSettings(written);
  FUZZ_CHECK(back == settings);
  FUZZ_CHECK(shell::FormatAccountSettings(back) == written);
  return 0;
}
