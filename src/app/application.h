// SPDX-License-Identifier: GPL-3.0-or-later
// The program: start-up, the windows' lifetimes, and the end of the program
// when no window is left.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/game.h"
#include "app/operations.h"
#include "app/sign_in_again.h"
#include "login/login_flow.h"
#include "login/login_window.h"
#include "login/saved_accounts.h"
#include "login/update_check.h"
#include "platform/controls.h"
#include "platform/protect.h"
#include "shell/account_settings.h"
#include "shell/file_lock.h"
#include "shell/log_file.h"
#include "shell/settings.h"

namespace web {
class HttpClient;
}

namespace app {

struct ApplicationHooks {
  // A window has been created (the GUI backend renders it).
  std::function<void(platform::Window&)> window_created;
  // Requests the social site's logout page; its reply and any failure are
  // ignored. Empty: nothing is requested.
  std::function<void()> log_out;
  // Opens the web site after the user accepted a newer version. Empty:
  // nothing is opened.
  login::AddressOpener open_address;
  // The folder of the key that protects the saved digests; empty: the
  // user's configuration folder.
  std::string key_folder;
  // The folder of the operations log's daily files; empty: the log is kept
  // in the window only. Each account's folder in it also holds the lock by
  // which one process at a time signs in with that account; empty: no lock.
  std::string log_folder;
  // Where each account keeps its settings between runs
  // (shell::KeptSettings); empty: nothing is kept.
  std::string settings_folder;
  // Where the running instances take their slots (shell::TakeInstanceSlot);
  // empty: this instance takes none and opens its windows in the middle.
  std::string instance_folder;
  // A word every window's title carries after the program's name ("练习"
  // in practice mode); empty: none.
  std::string title_mark;
};

// How far right and down each instance slot after the first opens its
// windows: a caption's height and more, so each title stays in sight.
inline constexpr int kSlotOffset = 40;
inline constexpr int kSlotCycle = 8;  // slots 8, 16, ... open where 0 does

class Application {
 public:
  // `http` is the process's one HTTP client; it must outlive the
  // application.
  Application(shell::Settings settings, ApplicationHooks hooks, web::HttpClient& http);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Start-up: the login window first, shown, and its set-up: the saved
  // accounts, the first captcha, the update check, then the main window,
  // hidden. Waits (handling events) for the captcha and the version file.
  void Start();

  login::LoginWindow& login_window() { return *login_window_; }
  login::LoginFlow& login_flow() { return *login_flow_; }
  login::SavedAccounts& saved_accounts() { return *accounts_; }
  Game& game() { return *game_; }
  Operations& operations() { return *operations_; }
  // The new sign-in after a dead session (exists with the main window).
  SignInAgain& sign_in_again() { return *sign_in_again_; }
  // The signed-in account's kept settings (exists with the main window).
  shell::KeptSettings& kept_settings() { return *kept_settings_; }
  // This instance's slot among the running ones; -1 for none.
  int instance_slot() const { return instance_slot_; }
  bool has_game() const { return game_ != nullptr; }

  // True once every window has been destroyed; the message loop is asked to
  // end at that moment.
  bool finished() const { return finished_; }

  // Exit clean-up: releases the program-wide values. Runs once.
  void ExitCleanUp();

 private:
  void SetUpLoginWindow();
  void CreateMainWindow();
  login::HandOver MakeHandOver();
  int PlaceOffset() const;
  void ShowAboutBox() const;
  void WindowGone();

  shell::Settings settings_;
  ApplicationHooks hooks_;
  web::HttpClient& http_;
  std::unique_ptr<platform::SecretProtector> protector_;
  std::unique_ptr<login::SavedAccounts> accounts_;
  std::unique_ptr<login::LoginWindow> login_window_;
  std::unique_ptr<login::LoginFlow> login_flow_;
  // Declared before the game, whose log writes to it: destroyed after it.
  std::unique_ptr<shell::LogFile> log_file_;
  std::unique_ptr<Game> game_;
  std::unique_ptr<Operations> operations_;
  std::unique_ptr<SignInAgain> sign_in_again_;
  std::unique_ptr<shell::KeptSettings> kept_settings_;
  shell::FileLock instance_lock_;
  int instance_slot_ = -1;
  bool finished_ = false;
  bool cleaned_up_ = false;
};

// In the account's log folder: held (flock) by the instance signed in with
// the account.
inline constexpr char kAccountLockFile[] = "instance.lock";

// Puts `mark` (see ApplicationHooks::title_mark) at the end of the title of a
// window whose title names the program's version (the login window).
void MarkTitle(platform::Window& window, const std::string& mark);

inline constexpr char kAccountsFailedText[] = "用户数据加载失败！";
inline constexpr char kAccountsFailedTitle[] = "信息：";
// Left in the current folder by an earlier run; removed at every start.
inline constexpr char kStaleTempFile[] = "VBRT3.TMP";

}  // namespace app
