// SPDX-License-Identifier: GPL-3.0-or-later
// Every value that is a setting. The program reads no configuration at run
// time: Defaults() gives the values compiled in from the CMake cache options;
// tests and the practice mode construct their own.
#pragma once

#include <cstdint>
#include <string>

namespace shell {

struct Settings {
  std::string server_host;  // game server, used with server_port
  uint16_t server_port = 443;
  std::string logout_host;         // social site's logout page, host[:port]
  std::string login_service_host;  // web login service, host[:port]
  std::string social_site_host;    // social site's landing page, host[:port]
  std::string update_host;         // "/ver5.txt", host[:port]
  std::string web_site;            // the program's web site
  std::string signing_key;         // 32 printable ASCII characters
  std::string data_dir;            // folder of use.edb; empty = the program's own folder

  static Settings Defaults();
};

}  // namespace shell
