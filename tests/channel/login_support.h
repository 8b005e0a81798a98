// Shared by the sign-in tests: a practice world with its login service
// in-process, a temporary folder, and a message-box answerer that records
// what was asked.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ladlewise_sim/test_world.h"
#include "login_service.h"
#include "platform/controls.h"
#include "shell/settings.h"

namespace login_test {

// A folder of its own under the system's temporary folder, removed with
// everything in it at the end.
class TempDir {
 public:
  TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "ladlewise-login-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct AskedBox {
  std::string text;
  std::string title;
  platform::MessageButtons buttons;
};

// Installed for its lifetime; answers Yes/No questions with `answer` and
// OK boxes with OK.
class RecordingAnswerer : public platform::MessageBoxAnswerer {
 public:
  explicit RecordingAnswerer(platform::MessageAnswer answer = platform::MessageAnswer::kNo)
      : answer_(answer) {
    platform::SetMessageBoxAnswerer(this);
  }
  ~RecordingAnswerer() override { platform::SetMessageBoxAnswerer(nullptr); }
  platform::MessageAnswer Ask(const std::string& text, const std::string& title,
                              platform::MessageButtons buttons) override {
    asked.push_back({text, title, buttons});
    if (on_ask) on_ask();
    return buttons == platform::MessageButtons::kOk ? platform::MessageAnswer::kOk : answer_;
  }
  std::vector<AskedBox> asked;
  std::function<void()> on_ask;

 private:
  platform::MessageAnswer answer_;
};

// The game server and the web side of the practice world, in-process on
// ephemeral loopback ports, sharing one World (the login issues the
// sessions the game server then insists on).
class PracticeWorld {
 public:
  PracticeWorld() : login_(game_.world()) { login_.Start(0); }

  sim::TestWorld& game() { return game_; }
  sim::LoginService& login() { return login_; }

  // Settings that point every host at this world; use.edb in `data_dir`.
  shell::Settings SettingsFor(const std::string& data_dir) {
    shell::Settings s = shell::Settings::Defaults();
    s.server_host = "127.0.0.1";
    s.server_port = game_.port();
    s.login_service_host = login_.host();
    s.social_site_host = login_.host();
    s.logout_host = login_.host();
    s.update_host = login_.host();
    s.web_site = "http://" + login_.host() + "/";
    s.signing_key = game_.world().signing_key();
    s.data_dir = data_dir;
    return s;
  }

 private:
  sim::TestWorld game_;
  sim::LoginService login_;
};

}  // namespace login_test
