// SPDX-License-Identifier: GPL-3.0-or-later
// The program's settings for a practice world served as a process of its
// own (ladlewise-sim, see child_process.h's SimProcess) on loopback.
#pragma once

#include <cstdint>
#include <string>

#include "shell/settings.h"

namespace test_support {

// Every host pointed at the world's ports (the game on `game_port`, the
// login service, the social site, the logout and the version text on
// `web_port`), the built-in signing key the world shares, use.edb in
// `data_dir`.
inline shell::Settings SettingsForSim(int web_port, int game_port, const std::string& data_dir) {
  shell::Settings settings = shell::Settings::Defaults();
  const std::string web = "127.0.0.1:" + std::to_string(web_port);
  settings.server_host = "127.0.0.1";
  settings.server_port = static_cast<uint16_t>(game_port);
  settings.login_service_host = settings.social_site_host = web;
  settings.logout_host = settings.update_host = web;
  settings.web_site = "http://" + web + "/";
  settings.data_dir = data_dir;
  return settings;
}

}  // namespace test_support
