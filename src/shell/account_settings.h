// SPDX-License-Identifier: GPL-3.0-or-later
// What one account keeps between runs: the page "挂机设置"'s four check
// boxes and three periods, and the main window's size and place. One small
// text file per account, "<folder>/<QQ number>.conf" in the user's
// configuration folder, one "key=value" a line; a key missing or a value
// that does not read keeps its default, so a new account (no file) starts
// from the window's first state.
//
// Each save replaces the file whole (a file of its own written, flushed to
// the disk, then renamed over the old one), so a process killed at any
// moment leaves the old settings or the new ones, never a torn file; and
// only the instance that holds the account writes its file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shell/main_window.h"

namespace shell {

struct WindowPlace {
  int x = 0;
  int y = 0;
  int width = 0;  // outer size, as platform::Window counts it
  int height = 0;
  bool operator==(const WindowPlace&) const = default;
};

struct AccountSettings {
  bool eat_at_friends = true;    // 选择框1 "是否蹭饭"
  bool auto_hire = true;         // 选择框2 "自动雇佣"
  bool auto_stamina = true;      // 自动补充
  bool auto_ingredients = true;  // 自动加食材
  std::string patrol_minutes = "30";     // 编辑框1
  std::string scan_min_minutes = "80";   // 编辑框2
  std::string scan_max_minutes = "120";  // 编辑框3
  std::optional<WindowPlace> place;      // none: where a new window opens
  bool operator==(const AccountSettings&) const = default;
};

// The file's text and back. Parse never fails: what does not read is left
// at its default.
std::string FormatAccountSettings(const AccountSettings& settings);
AccountSettings ParseAccountSettings(std::string_view text);

// "<folder>/<digits of qq>.conf"; empty when `folder` is empty or the
// number has no digits.
std::string AccountSettingsPath(const std::string& folder, const std::string& qq);

// The settings in the file at `path`; the defaults when there is none.
AccountSettings LoadAccountSettings(const std::string& path);
// Replaces the file whole (see above). False when nothing was written.
bool SaveAccountSettings(const std::string& path, const AccountSettings& settings);

// The window's state as settings, and back onto the window (its place only
// when the settings hold one).
AccountSettings ReadAccountSettings(const MainWindow& window);
void ApplyAccountSettings(MainWindow& window, const AccountSettings& settings);

// Keeps the signed-in account's settings: restores them onto the window
// and saves each change. A check box or a period is saved as it changes; a
// move or a new size only once the window has stood still for a moment,
// since a drag reports many a second (the window's end saves what is
// pending).
class KeptSettings {
 public:
  static constexpr int64_t kMoveSettleMs = 500;

  // Binds the window's slots (the four check boxes' on_toggled, the three
  // periods' on_changed, the window's on_moved and on_resized). `window`
  // must outlive this.
  explicit KeptSettings(MainWindow& window);
  ~KeptSettings();
  KeptSettings(const KeptSettings&) = delete;
  KeptSettings& operator=(const KeptSettings&) = delete;

  // The account signed in keeps its settings in `path` (empty: none are
  // kept): they go onto the window now.
  void Open(const std::string& path);
  // Saves a pending change now.
  void Flush();
  const std::string& path() const { return path_; }
  int saves() const { return saves_; }

 private:
  void Changed();
  void Save();

  MainWindow& window_;
  std::string path_;
  AccountSettings saved_;
  bool place_known_ = false;
  bool pending_ = false;
  int saves_ = 0;
  platform::Timer settle_{"settle"};
};

// "accounts" in the user's configuration folder of `program`; empty when
// there is none.
std::string DefaultAccountSettingsFolder(const std::string& program = "ladlewise");

}  // namespace shell
