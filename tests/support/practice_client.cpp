// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/practice_client.h"

#include <httplib.h>

#include "login/digest.h"
#include "restaurant/dish_table.h"
#include "support/refusal_guard.h"

namespace test_support {

// Connects the client code to an in-process practice world. SettingsFor starts from the defaults
// and replaces what must point at that world. SignIn makes two HTTP requests and passes a cookie
// from the first to the second; SignedInGame puts the resulting key into a new session.
// ExpectNoViolations reports what the world's log holds when it is called.
shell::Settings PracticeWorld::SettingsFor(const std::string& data_dir) {
  shell::Settings s = shell::Settings::Defaults();
  s.server_host = game_host();
  s.server_port = game_port();
  s.login_service_host = web_host();
  s.social_site_host = web_host();
  s.logout_host = web_host();
  s.update_host = web_host();
  s.web_site = "http://" + web_host() + "/";
  s.signing_key = signing_key();
  s.data_dir = data_dir;
  return s;
}

namespace {

// The value of cookie `name` among a reply's Set-Cookie lines.
std::string SetCookieValue(const httplib::Result& reply, const std::string& name) {
  if (!reply) return "";
  for (const auto& [key, value] : reply->headers) {
    if (key != "Set-Cookie" || value.rfind(name + "=", 0) != 0) continue;
    // For "skey=abc; Path=/" the count is 8 - 4 - 1 = 3, giving abc; with no semicolon the count
    // is huge and substr stops at the end.
    return value.substr(name.size() + 1, value.find(';') - name.size() - 1);
  }
  return "";
}

}  // namespace

std::string SignIn(PracticeWorld& world, const std::string& password) {
  httplib::Client http(world.game_host(), world.web_port());
  const std::string session = SetCookieValue(http.Get("/getimage"), "verifysession");
  // Read after the picture request, since the code has to belong to the picture just served.
  const std::string captcha = world.login().CurrentCaptcha();
  const std::string host = world.login().host();
  const std::string url =
      login::SignInUrl(host, host, std::to_string(world.world().player_qq()),
                       login::LoginDigest(login::PasswordDigest(password), captcha), captcha);
  const std::string path = url.substr(url.find('/', std::string("http://").size()));
  return SetCookieValue(http.Get(path, {{"Cookie", "verifysession=" + session}}), "skey");
}

std::unique_ptr<app::Game> SignedInGame(PracticeWorld& world) {
  auto game = std::make_unique<app::Game>(world.SettingsFor());
  game->session.server_host = "127.0.0.1";
  game->session.我的求求 = std::to_string(world.world().player_qq());
  game->session.加密 = SignIn(world);
  // Not fatal: a failed sign-in is reported, but a game with an empty key is still returned.
  EXPECT_FALSE(game->session.加密.empty()) << "the practice login service refused the sign-in";
  restaurant::BuildDishTable(game->session);
  return game;
}

void ExpectNoViolations(sim::GameWorld& world) {
  for (const auto& v : world.log().Violations()) {
    ADD_FAILURE() << "violation: " << v.reason << "\n" << FrameDump(v.frame);
  }
}

}  // namespace test_support
