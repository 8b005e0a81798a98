// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/settings.h"

#include "settings_defaults.h"

namespace shell {

// Fills a Settings from the macros of settings_defaults.h and returns it by value, so a caller can
// change its own copy freely. The port macro replaces the 443 that the member starts with.
Settings Settings::Defaults() {
  Settings s;
  s.server_host = LADLEWISE_DEFAULT_SERVER_HOST;
  s.server_port = LADLEWISE_DEFAULT_SERVER_PORT;
  s.logout_host = LADLEWISE_DEFAULT_LOGOUT_HOST;
  s.login_service_host = LADLEWISE_DEFAULT_LOGIN_SERVICE_HOST;
  s.social_site_host = LADLEWISE_DEFAULT_SOCIAL_SITE_HOST;
  s.update_host = LADLEWISE_DEFAULT_UPDATE_HOST;
  s.web_site = LADLEWISE_DEFAULT_WEB_SITE;
  s.signing_key = LADLEWISE_DEFAULT_SIGNING_KEY;
  s.data_dir = LADLEWISE_DEFAULT_DATA_DIR;
  return s;
}

}  // namespace shell
