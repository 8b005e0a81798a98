// SPDX-License-Identifier: GPL-3.0-or-later
// The programs' command line: which arguments answer, in which language,
// and that everything else is left to the program (and to Qt).
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace app {
namespace {

using P = CommandLineProgram;

TEST(CommandLine, HelpAndVersionAnswerAndEverythingElseIsIgnored) {
  const std::string version = Version();
  ASSERT_FALSE(version.empty());
  struct Case {
    P program;
    std::vector<std::string_view> args;
    std::string_view locale;
    bool exit;
    std::string first_line;  // of the answer, when it exits
  };
  const Case cases[] = {
      {P::kLadlewise, {}, "", false, ""},
      {P::kLadlewise, {"--verbose", "-platform", "offscreen", "123456789"}, "", false, ""},
      // Only the long forms: -v and -h may be Qt's or a later option's.
      {P::kLadlewise, {"-v", "-h", "--versions", "version"}, "", false, ""},
      {P::kLadlewise, {"--version"}, "", true, "ladlewise " + version},
      {P::kPractice, {"--version"}, "zh_CN.UTF-8", true, "ladlewise-practice " + version},
      {P::kLadlewise, {"--help"}, "C.UTF-8", true, "Usage: ladlewise [--help] [--version]"},
      {P::kLadlewise, {"--help"}, "zh_CN.UTF-8", true, "用法：ladlewise [--help] [--version]"},
      {P::kLadlewise, {"--help"}, "zh_TW.UTF-8", true, "用法：ladlewise [--help] [--version]"},
      {P::kPractice, {"--help"}, "de_DE.UTF-8", true,
       "Usage: ladlewise-practice [--help] [--version]"},
      {P::kPractice, {"--help"}, "zh_CN", true, "用法：ladlewise-practice [--help] [--version]"},
      // The first of the two decides, wherever it stands.
      {P::kLadlewise, {"-platform", "xcb", "--version", "--help"}, "", true,
       "ladlewise " + version},
      {P::kLadlewise, {"--help", "--version"}, "", true, "Usage: ladlewise [--help] [--version]"},
  };
  for (const Case& c : cases) {
    std::string trace;
    for (std::string_view a : c.args) trace += std::string(a) + " ";
    SCOPED_TRACE(trace + "/ " + std::string(c.locale));
    const CommandLineAnswer answer = ReadCommandLine(c.program, c.args, c.locale);
    EXPECT_EQ(answer.exit, c.exit);
    if (!c.exit) {
      EXPECT_TRUE(answer.text.empty());
      continue;
    }
    EXPECT_EQ(answer.code, 0);
    EXPECT_EQ(answer.text.substr(0, answer.text.find('\n')), c.first_line);
    EXPECT_EQ(answer.text.back(), '\n');
  }
}

TEST(CommandLine, TheLocaleOfMessagesFollowsPosixOrder) {
  struct Case {
    const char* lc_all;
    const char* lc_messages;
    const char* lang;
    std::string expected;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, ""},
      {nullptr, nullptr, "zh_CN.UTF-8", "zh_CN.UTF-8"},
      {nullptr, "en_GB.UTF-8", "zh_CN.UTF-8", "en_GB.UTF-8"},
      {"C", "zh_CN.UTF-8", "zh_CN.UTF-8", "C"},
      // An empty variable counts as unset.
      {"", "", "zh_CN.UTF-8", "zh_CN.UTF-8"},
  };
  for (const Case& c : cases) {
    const auto set = [](const char* name, const char* value) {
      if (value == nullptr) {
        unsetenv(name);
      } else {
        setenv(name, value, 1);
      }
    };
    set("LC_ALL", c.lc_all);
    set("LC_MESSAGES", c.lc_messages);
    set("LANG", c.lang);
    EXPECT_EQ(MessagesLocale(), c.expected);
  }
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  unsetenv("LANG");
}

}  // namespace
}  // namespace app
