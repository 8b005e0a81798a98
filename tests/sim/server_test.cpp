// SPDX-License-Identifier: GPL-3.0-or-later
// The game server over real loopback TCP, driven by a plain socket client.
#include <gtest/gtest.h>
#include <json-c/json.h>

#include <cerrno>
#include <memory>
#include <thread>

#include "ladlewise_sim/test_world.h"
#include "support/frames.h"

namespace sim {
namespace {

using namespace std::chrono_literals;
using sim_test::BuildFrame;
using sim_test::Client;
using sim_test::FrameParts;
using sim_test::Join;

// The tests send hand-built frames to an in-process game server and check two sides: the bytes the
// client reads back, and the requests or violations in the world's log. The fixture gives the
// world the session and clock the default frames are built for, so a test changes just the fields
// it is about. Faults and scripted replies are set before the frame that should meet them. The
// last test owns its world, so it can destroy it while a client is connected.
FrameParts RecipeRequest() {
  FrameParts p;
  p.service = 2;
  p.command = 14;
  p.site = 1;
  // The uin is a quoted string and equals the default sender number in FrameParts; the violation
  // test sends the same body with a bare number and is refused.
  p.body = R"({"num":100,"start":1,"s":0,"id":1,"uin":"123456789"})";
  return p;
}

bool EndsWithMarker(const std::string& s) { return s.ends_with("}\x05\x06"); }

// The player signed in with the frames' session key, at the moment of
// their timestamp.
class GameServerTest : public ::testing::Test {
 protected:
  GameServerTest() {
    world_.world().IssueSession(sim_test::kQq, sim_test::kSessionKey);
    world_.world().clock().Fix(sim_test::kTimestamp);
  }
  TestWorld world_;
};

TEST_F(GameServerTest, ScriptedSingleReplyAndTheRequestLog) {
  world_.SetReply(RequestKind::k菜谱, R"({"d":[7,10,999]})");
  Client client(world_.port());
  ASSERT_TRUE(client.connected());
  client.Send(BuildFrame(RecipeRequest()));
  const std::string expected = R"({"d":[7,10,999]})";
  // The scripted text has no end marker, so the read stops on length, here 16 bytes; extra bytes
  // in the same read would still fail the comparison.
  auto reply =
      Join(client.Read(2s, [&](const std::string& s) { return s.size() >= expected.size(); }));
  EXPECT_EQ(reply, expected);

  ASSERT_TRUE(world_.log().WaitForRequests(1, 2s));
  auto requests = world_.log().Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].kind, RequestKind::k菜谱);
  EXPECT_EQ(requests[0].channel, "菜谱");
  EXPECT_EQ(requests[0].Value("uin"), "123456789");
  EXPECT_TRUE(world_.log().Violations().empty());

  // The connection stays open after the reply until the client closes it.
  client.Read(100ms);
  // peer_closed() changes only inside Read, so without the read just before, this would prove
  // nothing.
  EXPECT_FALSE(client.peer_closed());
}

TEST_F(GameServerTest, DefaultAccumulatingReplyHasHeaderJsonAndEndMarker) {
  Client client(world_.port());
  client.Send(BuildFrame(FrameParts{}));
  auto reply = Join(client.Read(2s, EndsWithMarker));
  ASSERT_TRUE(EndsWithMarker(reply));
  const size_t open = reply.find('{');
  ASSERT_GT(open, 0u);  // a binary header comes first
  // Cuts off the header before the brace and the two marker bytes: for 100 bytes with the brace at
  // 20, 100 - 2 - 20 leaves 78 characters of JSON.
  json_object* json = json_tokener_parse(reply.substr(open, reply.size() - 2 - open).c_str());
  ASSERT_NE(json, nullptr);
  json_object* mz = nullptr;
  EXPECT_TRUE(json_object_object_get_ex(json, "mz", &mz));
  json_object* epl = nullptr;
  ASSERT_TRUE(json_object_object_get_ex(json, "epl", &epl));
  // The staff entries are TAB-separated, which reaches the wire as \t.
  EXPECT_NE(reply.find("\\t"), std::string::npos);
  // mz and epl are borrowed from json, so this one put releases all three.
  json_object_put(json);
}

TEST_F(GameServerTest, ChunkedReplyArrivesInSeparateWrites) {
  world_.SetFault(RequestKind::k刷好友1, Fault::Chunked(3, 150));
  Client client(world_.port());
  FrameParts list;
  list.command = 5;
  list.body = R"({"num":0,"series":1,"ff":1,"id":1,"start":0})";
  client.Send(BuildFrame(list));
  auto reads = client.Read(3s, EndsWithMarker);
  // Each element is one recv, so three elements mean that the pieces arrived apart; the marker is
  // complete only with the third.
  ASSERT_EQ(reads.size(), 3u);
  EXPECT_FALSE(EndsWithMarker(reads[0] + reads[1]));
  EXPECT_TRUE(EndsWithMarker(Join(reads)));
  EXPECT_NE(Join(reads).find("\"totalnum\""), std::string::npos);
}

TEST_F(GameServerTest, NoReplyForTheNextRequestOnlyThenReplies) {
  // The last argument limits the fault to one request. The unanswered request is logged too, which
  // is why the log ends with two.
  world_.SetFault(RequestKind::k菜谱, Fault::NoReply(), 1);
  {
    Client client(world_.port());
    client.Send(BuildFrame(RecipeRequest()));
    EXPECT_TRUE(client.Read(300ms).empty());
    EXPECT_FALSE(client.peer_closed());  // silent, not closed
  }
  Client again(world_.port());
  again.Send(BuildFrame(RecipeRequest()));
  EXPECT_FALSE(again.Read(2s, [](const std::string& s) { return s.ends_with("}"); }).empty());
  EXPECT_TRUE(world_.log().WaitForRequests(RequestKind::k菜谱, 2, 2s));
}

TEST_F(GameServerTest, CloseEarlyClosesWithoutAByte) {
  world_.SetFault(RequestKind::k菜谱, Fault::CloseEarly());
  Client client(world_.port());
  client.Send(BuildFrame(RecipeRequest()));
  EXPECT_TRUE(client.Read(2s).empty());
  // An empty read alone would also fit a silent server; the close is what sets this apart from
  // NoReply.
  EXPECT_TRUE(client.peer_closed());
  EXPECT_EQ(world_.log().RequestCount(), 1u);
}

TEST_F(GameServerTest, ViolationGetsNoReplyAndIsLogged) {
  FrameParts bad = RecipeRequest();
  bad.body = R"({"num":100,"start":1,"s":0,"id":1,"uin":123456789})";
  Client client(world_.port());
  client.Send(BuildFrame(bad));
  EXPECT_TRUE(client.Read(300ms).empty());
  ASSERT_TRUE(world_.log().WaitForViolations(1, 2s));
  EXPECT_NE(world_.log().Violations()[0].reason.find("\"uin\" is a number"), std::string::npos);
  EXPECT_EQ(world_.log().RequestCount(), 0u);
}

TEST_F(GameServerTest, FrameSentInPiecesIsReassembled) {
  const std::string frame = BuildFrame(RecipeRequest());
  Client client(world_.port());
  // The header is 32 bytes with the length byte at offset 27, so the first 20 bytes end before the
  // server can know the frame's size.
  client.Send(frame.substr(0, 20));
  EXPECT_TRUE(client.Read(100ms).empty());
  client.Send(frame.substr(20));
  EXPECT_FALSE(client.Read(2s, [](const std::string& s) { return s.ends_with("}"); }).empty());
  EXPECT_TRUE(world_.log().Violations().empty());
}

TEST_F(GameServerTest, RefusedConnectionsAndResume) {
  world_.RefuseConnections(true);
  int error = 0;
  Client refused(world_.port(), &error);
  EXPECT_FALSE(refused.connected());
  EXPECT_EQ(error, ECONNREFUSED);

  world_.RefuseConnections(false);
  Client client(world_.port());
  ASSERT_TRUE(client.connected());
  client.Send(BuildFrame(RecipeRequest()));
  EXPECT_FALSE(client.Read(2s, [](const std::string& s) { return s.ends_with("}"); }).empty());
}

// A friend is known once a list has shown them: a visit before the list is
// refused, after it accepted.
TEST_F(GameServerTest, AVisitNamesAFriendTheListsHaveShown) {
  FrameParts visit;
  visit.body = R"({"cid":1,"id":1,"qq":"10001"})";
  auto send = [&](const FrameParts& parts) {
    Client client(world_.port());
    client.Send(BuildFrame(parts));
    return Join(client.Read(2s, EndsWithMarker));
  };
  EXPECT_TRUE(send(visit).empty());
  ASSERT_TRUE(world_.log().WaitForViolations(1, 2s));
  EXPECT_NE(world_.log().Violations()[0].reason.find("\"qq\" 10001 is no friend"),
            std::string::npos)
      << world_.log().Violations()[0].reason;

  FrameParts list;
  list.command = 5;
  list.body = R"({"num":0,"series":1,"ff":1,"id":1,"start":0})";
  EXPECT_TRUE(EndsWithMarker(send(list)));
  EXPECT_TRUE(EndsWithMarker(send(visit)));
  // One visit although two were sent: the refused one counts as a violation and not as a request.
  EXPECT_EQ(world_.log().Requests(RequestKind::k读好友).size(), 1u);
  EXPECT_EQ(world_.log().ViolationCount(), 1u);
}

TEST(GameServerLifetime, StopClosesOpenConnections) {
  auto world = std::make_unique<TestWorld>();
  Client client(world->port());
  ASSERT_TRUE(client.connected());
  // connect() can succeed before the server has accepted, so this polls for up to 100 x 10 ms,
  // about one second.
  for (int i = 0; i < 100 && world->server().open_connections() == 0; ++i) {
    std::this_thread::sleep_for(10ms);
  }
  EXPECT_EQ(world->server().open_connections(), 1u);
  world.reset();
  client.Read(2s);
  EXPECT_TRUE(client.peer_closed());
}

}  // namespace
}  // namespace sim
