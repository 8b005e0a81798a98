// The programs as `cmake --install --prefix X` lays them out, under a prefix
// the build was not configured for: the installed program keeps its saved
// accounts in the user's data folder, not in X/bin beside itself.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <thread>

#include "support/child_process.h"
#include "support/temp_dir.h"
#include "web/http_client.h"

namespace {

using test_support::BinDir;
using test_support::Child;
using namespace std::chrono_literals;

TEST(Installed, KeepsSavedAccountsInTheDataFolderUnderAnyPrefix) {
  test_support::TempDir temp;
  const std::string prefix = temp / "prefix";
  Child install({LADLEWISE_CMAKE_COMMAND, "--install", BinDir(), "--prefix", prefix}, {},
                temp / "install.err");
  ASSERT_TRUE(install.started());
  while (install.ReadLine(60s)) {
  }
  ASSERT_EQ(install.Wait(60s), 0) << install.Stderr();
  ASSERT_TRUE(std::filesystem::exists(prefix + "/bin/ladlewise-practice"));

  Child practice(
      {prefix + "/bin/ladlewise-practice"},
      {"QT_QPA_PLATFORM=offscreen", "HOME=" + temp / "home", "XDG_DATA_HOME=" + temp / "data",
       "XDG_CONFIG_HOME=" + temp / "config", "XDG_STATE_HOME=" + temp / "state"},
      temp / "practice.err");
  ASSERT_TRUE(practice.started());
  const std::optional<std::string> line = practice.ReadLine(20s);
  ASSERT_TRUE(line) << practice.Stderr();
  std::smatch ports;
  ASSERT_TRUE(std::regex_search(*line, ports, std::regex(R"(web port (\d+))"))) << *line;

  // The login window opens the saved accounts during its set-up, before it
  // loads its first captcha.
  web::HttpClient peek;
  const std::string url = "http://127.0.0.1:" + ports[1].str() + "/sim/captcha";
  std::string code;
  for (const auto deadline = std::chrono::steady_clock::now() + 20s;
       code.empty() && std::chrono::steady_clock::now() < deadline;) {
    code = peek.FetchInline(url);
    if (code.empty()) std::this_thread::sleep_for(50ms);
  }
  EXPECT_EQ(code.size(), 4u);
  practice.Signal(SIGTERM);
  EXPECT_EQ(practice.Wait(20s), 0) << practice.Stderr();

  // Wherever under the data folder the program keeps them; never beside the
  // program.
  bool in_data_folder = false;
  std::error_code missing;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(temp / "data", missing)) {
    in_data_folder = in_data_folder || entry.path().filename() == "use.edb";
  }
  EXPECT_TRUE(in_data_folder);
  EXPECT_FALSE(std::filesystem::exists(prefix + "/bin/use.edb"));
}

}  // namespace
