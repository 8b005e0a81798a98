// SPDX-License-Identifier: GPL-3.0-or-later
// The practice world assembled in one place: both halves on their ports,
// sharing one World.
#include "ladlewise_sim/practice_world.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "support/frames.h"

namespace sim {
namespace {

using namespace std::chrono_literals;

std::string HttpGet(uint16_t port, const std::string& path) {
  sim_test::Client client(port);
  client.Send("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
  return sim_test::Join(client.Read(2s));
}

TEST(PracticeWorld, BothHalvesServeOnTheirPortsAndShareOneWorld) {
  PracticeWorldOptions options;
  options.world.signing_key = sim_test::kSigningKey;
  options.login.version_text = "7";
  PracticeWorld world(std::move(options));
  ASSERT_NE(world.game_port(), 0);
  ASSERT_NE(world.web_port(), 0);
  EXPECT_EQ(world.game_host(), "127.0.0.1");
  EXPECT_EQ(world.web_host(), "127.0.0.1:" + std::to_string(world.web_port()));
  EXPECT_EQ(world.signing_key(), sim_test::kSigningKey);
  EXPECT_EQ(&world.login(), &world.login());
  EXPECT_EQ(&world.game().world(), &world.world());

  const std::string version = HttpGet(world.web_port(), "/ver5.txt");
  EXPECT_TRUE(version.starts_with("HTTP/1.1 200")) << version;
  EXPECT_TRUE(version.ends_with("\r\n\r\n7")) << version;

  // A session issued on the shared World lets the game half answer.
  world.world().IssueSession(sim_test::kQq, sim_test::kSessionKey);
  world.world().clock().Fix(sim_test::kTimestamp);
  sim_test::Client game(world.game_port());
  game.Send(sim_test::BuildFrame(sim_test::FrameParts{}));
  EXPECT_TRUE(sim_test::Join(game.Read(2s, [](const std::string& s) {
                return s.ends_with("}\x05\x06");
              })).ends_with("}\x05\x06"));
  EXPECT_EQ(world.log().RequestCount(), 1u);

  // What the game half saw, told over the web half for another process.
  sim_test::Client bad(world.game_port());
  sim_test::FrameParts spoilt;
  spoilt.key = "@NotIssued";
  bad.Send(sim_test::BuildFrame(spoilt));
  ASSERT_TRUE(world.log().WaitForViolations(1, 2s));
  const std::string summary = HttpGet(world.web_port(), "/sim/requests");
  EXPECT_NE(summary.find("\r\n\r\nrequest 刷自己 1\nrefused session key"), std::string::npos)
      << summary;

  world.Stop();
  world.Stop();
  sim_test::Client refused(world.web_port());
  EXPECT_FALSE(refused.connected());
}

// The second practice account plays in the same world under its own
// session: its frames are checked and answered as its own, and a key is
// good only with the number it was issued for.
TEST(PracticeWorld, TheSecondPlayerIsCheckedAndAnsweredAsItself) {
  PracticeWorldOptions options;
  options.world.signing_key = sim_test::kSigningKey;
  PracticeWorld world(std::move(options));
  world.world().clock().Fix(sim_test::kTimestamp);
  world.world().IssueSession(sim_test::kQq, sim_test::kSessionKey);
  world.world().IssueSession(kSecondPlayerQq, "@SecondKey");
  const std::string second = std::to_string(kSecondPlayerQq);

  const auto send = [&](uint32_t qq, const std::string& key, const std::string& body_qq,
                        std::chrono::milliseconds wait = 2s) {
    sim_test::FrameParts parts;
    parts.qq = qq;
    parts.key = key;
    parts.body = R"({"id":1,"cid":1,"qq":")" + body_qq + R"("})";
    sim_test::Client game(world.game_port());
    game.Send(sim_test::BuildFrame(parts));
    return sim_test::Join(
        game.Read(wait, [](const std::string& s) { return s.ends_with("}\x05\x06"); }));
  };
  EXPECT_TRUE(send(kSecondPlayerQq, "@SecondKey", second).ends_with("}\x05\x06"));
  EXPECT_EQ(world.log().RequestCount(), 1u);
  EXPECT_EQ(world.log().ViolationCount(), 0u);
  // Outside its frames the world's player is the first one again.
  EXPECT_EQ(world.world().player_qq(), sim_test::kQq);

  struct Case {
    const char* what;
    uint32_t qq;
    std::string key;
    std::string body_qq;
  };
  const Case refused[] = {
      {"the first player's key", kSecondPlayerQq, sim_test::kSessionKey, second},
      {"the second player's key", sim_test::kQq, "@SecondKey", std::to_string(sim_test::kQq)},
      {"the other player in the body", kSecondPlayerQq, "@SecondKey",
       std::to_string(sim_test::kQq)},
  };
  std::size_t violations = 0;
  for (const Case& c : refused) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(send(c.qq, c.key, c.body_qq, 200ms), "");
    ASSERT_TRUE(world.log().WaitForViolations(++violations, 2s));
  }
}

TEST(PracticeWorld, APortInUseIsReportedAndTheFirstWorldServesOn) {
  PracticeWorld first;
  PracticeWorldOptions on_game_port;
  on_game_port.game_port = first.game_port();
  EXPECT_THROW(PracticeWorld{on_game_port}, std::runtime_error);
  PracticeWorldOptions on_web_port;
  on_web_port.web_port = first.web_port();
  EXPECT_THROW(PracticeWorld{on_web_port}, std::runtime_error);
  // The first world still serves.
  EXPECT_TRUE(HttpGet(first.web_port(), "/ver5.txt").starts_with("HTTP/1.1 200"));
  sim_test::Client game(first.game_port());
  EXPECT_TRUE(game.connected());
}

}  // namespace
}  // namespace sim
