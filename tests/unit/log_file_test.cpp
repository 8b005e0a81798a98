// SPDX-License-Identifier: GPL-3.0-or-later
// The operations log kept on disk: a file per account and day, a line per
// insert, in insertion order, and a failing disk that never disturbs the log.
#include "shell/log_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shell/main_window.h"
#include "shell/operations_log.h"
#include "support/temp_dir.h"
#include "support/tiny_disk.h"

namespace {

using shell::LogFile;

TEST(LogFile, NamedByTheDayOfTheLogsOwnReckoning) {
  struct Case {
    int64_t epoch_seconds;
    const char* name;
  };
  const Case cases[] = {
      {0, "1970-01-01.log"},              // 08:00 on the first day
      {16 * 3600 - 1, "1970-01-01.log"},  // 23:59:59
      {16 * 3600, "1970-01-02.log"},      // midnight
      {-8 * 3600, "1970-01-01.log"},      // 00:00
      {-8 * 3600 - 1, "1969-12-31.log"},
      {1'798'329'600 - 8 * 3600, "2026-12-27.log"},
  };
  for (const Case& c : cases) EXPECT_EQ(LogFile::FileName(c.epoch_seconds), c.name);
}

TEST(LogFile, LinesGoToTheFileOfTheirDayInOrder) {
  test_support::TempDir dir;
  const std::string base = dir / "state/ladlewise/log";
  const std::string folder = base + "/10001";
  {
    LogFile file(base);
    file.SetAccount("10001");
    file.Append("第一行   ", 0);
    file.Append("second", 100);
    file.Append("next day", 16 * 3600);
  }
  EXPECT_EQ(test_support::ReadFile(folder + "/1970-01-01.log"), "第一行   \nsecond\n");
  EXPECT_EQ(test_support::ReadFile(folder + "/1970-01-02.log"), "next day\n");
  for (const std::string& made : {base, folder}) {
    EXPECT_EQ(std::filesystem::status(made).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
  }
  // A later run of the same account appends to the same day's file.
  LogFile again(base);
  again.SetAccount(" 10001 ");
  again.Append("third", 200);
  EXPECT_EQ(test_support::ReadFile(folder + "/1970-01-01.log"), "第一行   \nsecond\nthird\n");
}

TEST(LogFile, TheWindowsLogWritesEveryInsertedLine) {
  test_support::TempDir dir;
  shell::MainWindow window;
  shell::OperationsLog log(window.超级列表框4);
  LogFile file(dir.path());
  file.SetAccount("10001");
  log.Insert("before");  // not kept on disk yet
  log.KeepOnDisk(&file);
  log.Insert("one");
  log.InsertStamped("two ");
  ASSERT_EQ(log.LineCount(), 3);
  std::string all;
  for (const auto& entry : std::filesystem::directory_iterator(dir / "10001")) {
    all += test_support::ReadFile(entry.path().string());
  }
  EXPECT_EQ(all, "one\n" + log.Line(0) + "\n");
}

TEST(LogFile, AControlCharacterInATextNeverSplitsOrForgesALine) {
  struct Case {
    const char* what;
    std::string line;
    std::string in_file;
  };
  const Case cases[] = {
      {"a line break inside a name", "【蹭饭】张\n三", "【蹭饭】张\\n三"},
      {"a forged second line", "ok\r\n【雇佣】x", "ok\\r\\n【雇佣】x"},
      {"a tab and other control bytes",
       "a\tb\x01"
       "c\x7F",
       "a\\tb\\x01c\\x7F"},
      // A GBK trail byte may be 0x5C, a backslash, but never a control byte:
      // multi-byte characters and backslashes stay as they are.
      {"GBK bytes and a backslash", "\xCA\xFD\x5C\\", "\xCA\xFD\x5C\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test_support::TempDir dir;
    {
      LogFile file(dir.path());
      file.SetAccount("10001");
      file.Append(c.line, 0);
    }
    EXPECT_EQ(test_support::ReadFile(dir / "10001/1970-01-01.log"), c.in_file + "\n");
  }
}

TEST(LogFile, AFolderThatCannotBeMadeLosesTheFileNotTheLog) {
  test_support::TempDir dir;
  std::ofstream(dir / "blocker") << "a file where the folder should be";
  shell::MainWindow window;
  shell::OperationsLog log(window.超级列表框4);
  LogFile file(dir / "blocker/log");
  log.KeepOnDisk(&file);
  log.Insert("kept in the window");
  log.Insert("and this one");
  EXPECT_EQ(log.LineCount(), 2);
  EXPECT_EQ(log.Line(0), "and this one");
}

TEST(LogFile, DefaultFolderFollowsXdgStateHome) {
  const char* saved_state = getenv("XDG_STATE_HOME");
  const std::string state = saved_state ? saved_state : "";
  setenv("XDG_STATE_HOME", "/tmp/state", 1);
  EXPECT_EQ(LogFile::DefaultFolder(), "/tmp/state/ladlewise/log");
  EXPECT_EQ(LogFile::DefaultFolder("ladlewise-practice"), "/tmp/state/ladlewise-practice/log");
  // A relative value is to be ignored, as the base directory rules say.
  setenv("XDG_STATE_HOME", "relative/ignored", 1);
  if (const char* home = getenv("HOME")) {
    EXPECT_EQ(LogFile::DefaultFolder(), std::string(home) + "/.local/state/ladlewise/log");
  }
  if (saved_state) {
    setenv("XDG_STATE_HOME", state.c_str(), 1);
  } else {
    unsetenv("XDG_STATE_HOME");
  }
}

TEST(LogFile, LinesBeforeTheSignInGoFirstIntoTheAccountsFile) {
  test_support::TempDir dir;
  {
    LogFile file(dir.path());
    file.Append("held one", 0);
    file.Append("held two", 10);
    EXPECT_FALSE(std::filesystem::exists(dir / "1970-01-01.log"));
    file.SetAccount("20002");
    file.Append("signed in", 20);
    // Another account signed in later in the same run gets its own file.
    file.SetAccount("30003");
    file.Append("other", 30);
  }
  EXPECT_EQ(test_support::ReadFile(dir / "20002/1970-01-01.log"),
            "held one\nheld two\nsigned in\n");
  EXPECT_EQ(test_support::ReadFile(dir / "30003/1970-01-01.log"), "other\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);

  // A run that ends without a sign-in keeps its lines apart from every
  // account's.
  test_support::TempDir none;
  { LogFile(none.path()).Append("never signed in", 0); }
  EXPECT_EQ(test_support::ReadFile(none / "no-account/1970-01-01.log"), "never signed in\n");
}

TEST(LogFile, OnlyTheDigitsOfTheNumberNameItsFolder) {
  struct Case {
    const char* qq;
    const char* folder;
  };
  for (const Case& c :
       {Case{"123456789", "123456789"}, Case{"  42 ", "42"}, Case{"../../etc", "no-account"},
        Case{"12/../34", "1234"}, Case{"", "no-account"}, Case{"我的", "no-account"}}) {
    SCOPED_TRACE(c.qq);
    EXPECT_EQ(LogFile::AccountName(c.qq), c.folder);
  }
}

// What a file's tellers were told, in order.
struct Told {
  std::vector<std::string> calls;
  void Watch(LogFile& file) {
    file.on_failing = [this](const std::string& why) { calls.push_back("failing " + why); };
    file.on_recovered = [this](std::size_t late, std::size_t lost) {
      calls.push_back("recovered " + std::to_string(late) + " " + std::to_string(lost));
    };
  }
};

// A disk that fills while lines come: the file holds only whole lines, the
// rest wait, and once there is room again every line is there in order.
TEST(LogFile, AFullDiskTearsNoLineAndTheHeldLinesFollowOnceThereIsRoom) {
  test_support::TinyDisk disk;
  if (!disk.Available()) GTEST_SKIP() << "no tmpfs may be mounted here: " << disk.why();
  LogFile file(disk / "log");
  Told told;
  told.Watch(file);
  file.SetAccount("10001");
  std::string expected;
  int line = 0;
  const auto append = [&] {
    // Long lines of three-byte characters: one crosses the page's end
    // inside a character.
    const std::string text =
        "第" + std::to_string(line++) + "行" + std::string(30, 'x') + "给好友杨小红打扫";
    file.Append(text, 0);
    expected += text + "\n";
  };
  append();
  disk.Fill();
  const std::string path = disk / "log/10001/1970-01-01.log";
  while (!file.failing() && line < 1000) append();
  ASSERT_TRUE(file.failing());
  EXPECT_EQ(told.calls, std::vector<std::string>{"failing 磁盘已满"});
  const std::string on_disk = test_support::ReadFile(path);
  ASSERT_FALSE(on_disk.empty());
  EXPECT_EQ(on_disk.back(), '\n');
  EXPECT_EQ(expected.compare(0, on_disk.size(), on_disk), 0) << "only whole lines, in order";
  EXPECT_LT(on_disk.size(), expected.size());

  for (int i = 0; i < 5; ++i) append();  // held, told nothing new
  EXPECT_EQ(file.unwritten(), 6u);
  EXPECT_EQ(told.calls.size(), 1u);

  disk.Empty();
  append();
  EXPECT_FALSE(file.failing());
  EXPECT_EQ(file.unwritten(), 0u);
  EXPECT_EQ(test_support::ReadFile(path), expected);
  // The line that found room had waited behind them.
  EXPECT_EQ(told.calls, (std::vector<std::string>{"failing 磁盘已满", "recovered 7 0"}));
}

// A folder that cannot be written at all (read-only from the first line):
// the lines wait, at most kMaxHeldLines of them, and come once it can.
TEST(LogFile, AReadOnlyFolderHoldsTheLinesUntilItCanBeWritten) {
  test_support::TinyDisk disk("1m");
  if (!disk.Available()) GTEST_SKIP() << "no tmpfs may be mounted here: " << disk.why();
  disk.SetReadOnly(true);
  LogFile file(disk / "log");
  Told told;
  told.Watch(file);
  file.SetAccount("10001");
  for (std::size_t i = 0; i < LogFile::kMaxHeldLines + 2; ++i) {
    file.Append("line " + std::to_string(i), 0);
  }
  EXPECT_EQ(told.calls, std::vector<std::string>{"failing 文件夹只读"});
  EXPECT_EQ(file.unwritten(), LogFile::kMaxHeldLines);
  EXPECT_FALSE(std::filesystem::exists(disk / "log"));

  disk.SetReadOnly(false);
  file.Append("after", 0);
  EXPECT_EQ(told.calls, (std::vector<std::string>{"failing 文件夹只读", "recovered 10000 3"}));
  const std::string on_disk = test_support::ReadFile(disk / "log/10001/1970-01-01.log");
  // The newest lines were kept: the first three went ("after" took a place).
  EXPECT_EQ(on_disk.rfind("line 3\n", 0), 0u);
  EXPECT_TRUE(on_disk.ends_with("line 10001\nafter\n"));
}

}  // namespace
