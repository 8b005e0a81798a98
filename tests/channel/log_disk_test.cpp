// SPDX-License-Identifier: GPL-3.0-or-later
// The operations log's file on a tiny disk that fills during the automatic
// mode, against the practice world: the failure shows once as a failing
// request does (a line, the title, the tray tip), the recovery once, and
// the day's file ends up holding every line of the run whole and in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ladlewise_sim/test_world.h"
#include "ladlewise_sim/world_friends.h"
#include "platform/pump.h"
#include "platform/text.h"
#include "shell/connection_status.h"
#include "shell/log_file.h"
#include "support/session_test.h"
#include "support/temp_dir.h"
#include "support/time_scale.h"
#include "support/tiny_disk.h"

namespace {

class LogDiskTest : public test_support::SessionTest {};

int LinesStartingWith(const shell::OperationsLog& log, const std::string& text) {
  int n = 0;
  for (int i = 0; i < log.LineCount(); ++i) n += log.Line(i).rfind(text, 0) == 0;
  return n;
}

TEST_F(LogDiskTest, ADiskThatFillsDuringTheScanShowsOnceAndLosesNoLine) {
  test_support::TinyDisk disk;
  if (!disk.Available()) GTEST_SKIP() << "no tmpfs may be mounted here: " << disk.why();

  // Six friends with long names and three pieces of garbage each: the
  // scan's lines pass the page the log file has left on the full disk.
  sim::FriendsState state = sim::QuietFriends();
  state.friends.resize(4);
  for (int i = 0; i < 2; ++i) state.friends.push_back(state.friends[i]);
  for (std::size_t i = 0; i < state.friends.size(); ++i) {
    state.friends[i].qq = 30001 + static_cast<uint32_t>(i);
    state.friends[i].name = "杨小红" + std::to_string(i);
    for (int k = 0; k < 80; ++k) state.friends[i].name += "好";
    state.friends[i].restaurant.garbage = "0,3~";
  }
  sim::InstallFriends(world_.replies(), state);
  StartSession();
  for (const sim::FriendState& f : state.friends) world_.world().AddFriend(f.qq, f.sites);

  shell::LogFile file(disk / "log");
  file.SetAccount(game_->session.我的求求);
  game_->log.KeepOnDisk(&file);
  shell::ShowFailuresOf(file, game_->connection);

  // Every line the log writes, in order; the disk is given back two lines
  // after the failure has been shown.
  std::vector<std::string> lines;
  std::string title_while_failing, tip_while_failing;
  int after_failure = -1;
  const auto counting = game_->log.on_line;
  game_->log.on_line = [&](const std::string& line) {
    lines.push_back(line);
    if (line.rfind(shell::kLogFailingSource, 0) == 0) {
      after_failure = 0;
    } else if (after_failure >= 0 && ++after_failure == 2) {
      // The title and the tip are made once the failure's line is in.
      title_while_failing = game_->window.title();
      tip_while_failing = game_->connection.TrayTip();
      disk.Empty();
    }
    if (counting) counting(line);
  };

  game_->window.按钮11.Click();
  ASSERT_TRUE(platform::PumpUntil(
      [&] {
        return game_->window.超级列表框3.RowCount() == static_cast<int>(state.friends.size());
      },
      20000));
  disk.Fill();
  {
    test_support::ScopedTimeScale faster(100);
    game_->window.按钮1.Click();  // the whole first scan runs inside the click
  }
  game_->window.时钟1.SetPeriod(0);
  game_->window.时钟2.SetPeriod(0);
  const std::string last = "last line";
  game_->log.Insert(last);

  EXPECT_EQ(LinesStartingWith(game_->log, std::string(shell::kLogFailingSource) + "（磁盘已满"), 1);
  EXPECT_EQ(LinesStartingWith(game_->log, "日志恢复写入，补写了"), 1);
  EXPECT_NE(title_while_failing.find(shell::kLogFailingSource), std::string::npos)
      << title_while_failing;
  EXPECT_NE(tip_while_failing.find(shell::kLogFailingSource), std::string::npos);
  EXPECT_EQ(game_->window.title().find(shell::kLogFailingSource), std::string::npos);
  EXPECT_FALSE(file.failing());

  // The file holds every line of the run, whole and in order. The lines of
  // the failure and the recovery stand where the file took them: the first
  // behind the line that found the disk full, the second behind the one
  // that found room again (the window shows each just before that line).
  const std::string path =
      file.AccountFolder() + "/" + shell::LogFile::FileName(platform::EpochSecondsNow());
  const std::string on_disk = test_support::ReadFile(path);
  ASSERT_FALSE(on_disk.empty());
  EXPECT_EQ(on_disk.back(), '\n');
  const auto told = [](const std::string& line) {
    return line.rfind(shell::kLogFailingSource, 0) == 0 || line.rfind("日志恢复写入", 0) == 0;
  };
  std::vector<std::string> written, run;
  int told_in_file = 0;
  for (const std::string& line : platform::Split(on_disk, "\n")) {
    if (told(line)) {
      ++told_in_file;
    } else {
      written.push_back(line);
    }
  }
  for (const std::string& line : lines) {
    if (!told(line)) run.push_back(line);
  }
  EXPECT_EQ(told_in_file, 2);
  EXPECT_EQ(written.size(), run.size());
  EXPECT_TRUE(written == run) << "the file's lines differ from the run's";
  EXPECT_EQ(written.back(), last);
}

}  // namespace
