// SPDX-License-Identifier: GPL-3.0-or-later
// What an account keeps between runs: the file's text read back whatever
// it holds, and saves that two processes make at once, one of them killed
// (SIGKILL) in the middle of its saves, never losing a setting whose save
// had returned.
#include "shell/account_settings.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace shell {
namespace {

TEST(AccountSettingsText, ReadsWhatItWroteAndKeepsDefaultsForWhatDoesNotRead) {
  AccountSettings kept;
  kept.auto_hire = false;
  kept.auto_stamina = false;
  kept.patrol_minutes = "45";
  kept.scan_min_minutes = "";  // an emptied box stays empty
  kept.place = WindowPlace{-20, 40, 617, 571};
  EXPECT_EQ(ParseAccountSettings(FormatAccountSettings(kept)), kept);

  struct Case {
    const char* what;
    const char* text;
    AccountSettings expected;
  };
  AccountSettings hire_off;
  hire_off.auto_hire = false;
  AccountSettings placed;
  placed.place = WindowPlace{10, 20, 700, 600};
  const Case cases[] = {
      {"nothing", "", AccountSettings{}},
      {"a flag of another value", "auto_hire=yes\neat_at_friends=2\n", AccountSettings{}},
      {"a period with a letter or too long", "patrol_minutes=4a\nscan_max_minutes=1234567\n",
       AccountSettings{}},
      {"blanks, comments, unknown keys and CR LF",
       "# note\r\n\r\nauto_hire=0\r\nnot a line\r\ncolour=red\r\n", hire_off},
      {"a place without its size", "window_x=10\nwindow_y=20\n", AccountSettings{}},
      {"a place of no size", "window_x=1\nwindow_y=2\nwindow_width=0\nwindow_height=5\n",
       AccountSettings{}},
      {"a place beyond any desktop",
       "window_x=1\nwindow_y=99999999999\nwindow_width=600\nwindow_height=500\n",
       AccountSettings{}},
      {"a whole place", "window_x=10\nwindow_y=20\nwindow_width=700\nwindow_height=600",
       placed},
      {"the last of a key twice", "auto_hire=1\nauto_hire=0\n", hire_off},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ParseAccountSettings(c.text), c.expected);
  }
}

TEST(AccountSettingsText, OneFilePerAccountNamedByItsDigits) {
  EXPECT_EQ(AccountSettingsPath("/c", " 123456789 "), "/c/123456789.conf");
  EXPECT_EQ(AccountSettingsPath("/c", "../x"), "");
  EXPECT_EQ(AccountSettingsPath("", "123"), "");
}

// A child's saves through the window, as the user's changes make them:
// the patrol period goes 1, 2, 3, ..., and after each 自动雇佣 is turned
// over (ticked after the even ones). Each number is written to `acks` once
// both its saves have returned.
[[noreturn]] void SaveMany(const std::string& path, int count, int acks) {
  MainWindow window;
  KeptSettings kept(window);
  kept.Open(path);
  for (int i = 1; i <= count; ++i) {
    window.编辑框1.Type(std::to_string(i));
    window.选择框2.SetChecked(i % 2 == 0);
    window.选择框2.on_toggled();
    (void)!write(acks, &i, sizeof i);
  }
  _exit(kept.saves() > 0 ? 0 : 1);
}

TEST(AccountSettingsProcesses, TwoProcessesAndAKillNeverLoseASavedSetting) {
  test_support::TempDir config;
  const std::string folder = config / "accounts";
  const std::string paths[2] = {AccountSettingsPath(folder, "123456789"),
                                AccountSettingsPath(folder, "987654321")};
  constexpr int kSaves = 300;
  int acks[2][2];
  pid_t children[2];
  for (int p = 0; p < 2; ++p) {
    ASSERT_EQ(pipe(acks[p]), 0);
    children[p] = fork();
    ASSERT_GE(children[p], 0);
    if (children[p] == 0) {
      close(acks[p][0]);
      SaveMany(paths[p], kSaves, acks[p][1]);
    }
    close(acks[p][1]);
  }
  // The first is killed somewhere in its saves, the second runs to its end.
  int last[2] = {0, 0};
  while (last[0] < kSaves / 3) ASSERT_EQ(read(acks[0][0], &last[0], sizeof(int)), 4);
  ASSERT_EQ(kill(children[0], SIGKILL), 0);
  for (int got = 0; read(acks[0][0], &got, sizeof got) == sizeof got;) last[0] = got;
  for (int got = 0; read(acks[1][0], &got, sizeof got) == sizeof got;) last[1] = got;
  int status = 0;
  ASSERT_EQ(waitpid(children[0], &status, 0), children[0]);
  EXPECT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(waitpid(children[1], &status, 0), children[1]);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_EQ(last[1], kSaves);
  ASSERT_LT(last[0], kSaves);

  for (int p = 0; p < 2; ++p) {
    SCOPED_TRACE(paths[p]);
    const std::string text = test_support::ReadFile(paths[p]);
    const AccountSettings read = ParseAccountSettings(text);
    // Whole: the text is exactly what a save writes.
    EXPECT_EQ(FormatAccountSettings(read), text);
    const int patrol = std::stoi(read.patrol_minutes);
    // Every acknowledged save is there; the one under way when the kill
    // came may be there too.
    EXPECT_TRUE(patrol == last[p] || patrol == last[p] + 1) << patrol << " after " << last[p];
    if (patrol == last[p]) EXPECT_EQ(read.auto_hire, patrol % 2 == 0);
    EXPECT_FALSE(read.place.has_value());  // the window was never shown
  }
  // Nothing but the two files and, at most, the killed writer's copy.
  int others = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().string();
    others += name != paths[0] && name != paths[1];
  }
  EXPECT_LE(others, 1);
}

}  // namespace
}  // namespace shell
