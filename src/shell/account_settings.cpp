// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/account_settings.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/user_folder.h"
#include "platform/whole_file.h"
#include "shell/log_file.h"

namespace shell {

namespace {

// A period as the box would hold it: decimal digits (an emptied box counts
// as 0), short enough for any period a user sets.
constexpr std::size_t kMaxPeriodDigits = 6;
// Anything longer is no file of ours; it is not read at all.
constexpr std::size_t kMaxFileBytes = 4096;

bool ReadsAsPeriod(std::string_view value) {
  if (value.size() > kMaxPeriodDigits) return false;
  for (char c : value) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::optional<bool> ReadsAsFlag(std::string_view value) {
  if (value == "1") return true;
  if (value == "0") return false;
  return std::nullopt;
}

// A place or a size in pixels: a whole number well inside what any desktop
// spans, signed for a place left of or above the first screen.
std::optional<int> ReadsAsPixels(std::string_view value) {
  int number = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  if (error != std::errc() || end != value.data() + value.size()) return std::nullopt;
  if (number < -100000 || number > 100000) return std::nullopt;
  return number;
}

// The rows of the file: key, and where its value lives in the settings.
struct FlagKey {
  const char* key;
  bool AccountSettings::*member;
};
constexpr FlagKey kFlags[] = {
    {"eat_at_friends", &AccountSettings::eat_at_friends},
    {"auto_hire", &AccountSettings::auto_hire},
    {"auto_stamina", &AccountSettings::auto_stamina},
    {"auto_ingredients", &AccountSettings::auto_ingredients},
};
struct PeriodKey {
  const char* key;
  std::string AccountSettings::*member;
};
constexpr PeriodKey kPeriods[] = {
    {"patrol_minutes", &AccountSettings::patrol_minutes},
    {"scan_min_minutes", &AccountSettings::scan_min_minutes},
    {"scan_max_minutes", &AccountSettings::scan_max_minutes},
};
struct PixelKey {
  const char* key;
  int WindowPlace::*member;
};
constexpr PixelKey kPixels[] = {
    {"window_x", &WindowPlace::x},
    {"window_y", &WindowPlace::y},
    {"window_width", &WindowPlace::width},
    {"window_height", &WindowPlace::height},
};

}  // namespace

std::string FormatAccountSettings(const AccountSettings& settings) {
  std::string text = "# Ladlewise: what this account keeps between runs\n";
  for (const FlagKey& f : kFlags) {
    text += std::string(f.key) + "=" + (settings.*f.member ? "1" : "0") + "\n";
  }
  for (const PeriodKey& p : kPeriods) text += std::string(p.key) + "=" + settings.*p.member + "\n";
  if (settings.place) {
    for (const PixelKey& p : kPixels) {
      text += std::string(p.key) + "=" + std::to_string(*settings.place.*p.member) + "\n";
    }
  }
  return text;
}

AccountSettings ParseAccountSettings(std::string_view text) {
  AccountSettings settings;
  WindowPlace place;
  int place_keys = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t equals = line.find('=');
    if (line.empty() || line.front() == '#' || equals == std::string_view::npos) continue;
    const std::string_view key = line.substr(0, equals);
    const std::string_view value = line.substr(equals + 1);
    for (const FlagKey& f : kFlags) {
      if (key == f.key) {
        if (const std::optional<bool> flag = ReadsAsFlag(value)) settings.*f.member = *flag;
      }
    }
    for (const PeriodKey& p : kPeriods) {
      if (key == p.key && ReadsAsPeriod(value)) settings.*p.member = std::string(value);
    }
    for (std::size_t i = 0; i < std::size(kPixels); ++i) {
      if (key != kPixels[i].key) continue;
      if (const std::optional<int> pixels = ReadsAsPixels(value)) {
        place.*kPixels[i].member = *pixels;
        place_keys |= 1 << i;
      }
    }
  }
  // A place is kept only whole, and only with a size a window can have.
  if (place_keys == (1 << std::size(kPixels)) - 1 && place.width > 0 && place.height > 0) {
    settings.place = place;
  }
  return settings;
}

std::string AccountSettingsPath(const std::string& folder, const std::string& qq) {
  const std::string name = LogFile::AccountName(qq);
  if (folder.empty() || name == LogFile::kNoAccount) return "";
  return folder + "/" + name + ".conf";
}

AccountSettings LoadAccountSettings(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return {};
  std::string text(kMaxFileBytes + 1, '\0');
  file.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(file.gcount()));
  if (text.size() > kMaxFileBytes) return {};
  return ParseAccountSettings(text);
}

bool SaveAccountSettings(const std::string& path, const AccountSettings& settings) {
  if (path.empty()) return false;
  const std::filesystem::path file(path);
  std::error_code error;
  if (std::filesystem::create_directories(file.parent_path(), error)) {
    std::filesystem::permissions(file.parent_path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, error);
  }
  return platform::ReplaceFileWhole(path, FormatAccountSettings(settings),
                                    platform::Durability::kSynced);
}

AccountSettings ReadAccountSettings(const MainWindow& w) {
  AccountSettings settings;
  settings.eat_at_friends = w.选择框1.checked();
  settings.auto_hire = w.选择框2.checked();
  settings.auto_stamina = w.自动补充.checked();
  settings.auto_ingredients = w.自动加食材.checked();
  settings.patrol_minutes = w.编辑框1.text();
  settings.scan_min_minutes = w.编辑框2.text();
  settings.scan_max_minutes = w.编辑框3.text();
  settings.place = WindowPlace{w.screen_x - w.place_offset, w.screen_y - w.place_offset,
                               w.shown_width(), w.shown_height()};
  return settings;
}

void ApplyAccountSettings(MainWindow& w, const AccountSettings& settings) {
  w.选择框1.SetChecked(settings.eat_at_friends);
  w.选择框2.SetChecked(settings.auto_hire);
  w.自动补充.SetChecked(settings.auto_stamina);
  w.自动加食材.SetChecked(settings.auto_ingredients);
  w.编辑框1.SetText(settings.patrol_minutes);
  w.编辑框2.SetText(settings.scan_min_minutes);
  w.编辑框3.SetText(settings.scan_max_minutes);
  // Kept as if the window had been the first instance's, so that a second
  // instance's window lies off the first's here too.
  if (settings.place) {
    // A size below the window's least one is raised to it (Resize).
    w.Resize(settings.place->width, settings.place->height);
    w.MoveTo(settings.place->x + w.place_offset, settings.place->y + w.place_offset);
  }
}

KeptSettings::KeptSettings(MainWindow& w) : window_(w) {
  for (platform::CheckBox* box : {&w.选择框1, &w.选择框2, &w.自动补充, &w.自动加食材}) {
    box->on_toggled = [this] { Changed(); };
  }
  for (platform::EditBox* box : {&w.编辑框1, &w.编辑框2, &w.编辑框3}) {
    box->on_changed = [this] { Changed(); };
  }
  // A drag or a resize reports many places a second: saved once it rests.
  const auto settling = [this] {
    place_known_ = true;
    if (path_.empty()) return;
    pending_ = true;
    settle_.SetPeriod(kMoveSettleMs);
  };
  w.on_moved = settling;
  w.on_resized = settling;
  settle_.on_tick = [this] {
    settle_.SetPeriod(0);
    Flush();
  };
}

KeptSettings::~KeptSettings() { Flush(); }

void KeptSettings::Open(const std::string& path) {
  path_ = path;
  if (path_.empty()) return;
  saved_ = LoadAccountSettings(path_);
  ApplyAccountSettings(window_, saved_);
  if (saved_.place) place_known_ = true;
}

void KeptSettings::Changed() {
  if (path_.empty()) return;
  Save();
}

void KeptSettings::Flush() {
  if (pending_) Save();
}

void KeptSettings::Save() {
  pending_ = false;
  settle_.SetPeriod(0);
  AccountSettings now = ReadAccountSettings(window_);
  // A window never shown has no place of its own yet.
  if (!place_known_) now.place = saved_.place;
  if (now == saved_) return;
  if (SaveAccountSettings(path_, now)) {
    saved_ = std::move(now);
    ++saves_;
  }
}

std::string DefaultAccountSettingsFolder(const std::string& program) {
  const std::string config = platform::UserFolder(platform::UserFolderKind::kConfig, program);
  return config.empty() ? "" : config + "/accounts";
}

}  // namespace shell
