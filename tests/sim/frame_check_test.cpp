// The frame checker against frames built by hand.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>

#include "ladlewise_sim/frame.h"
#include "support/frames.h"

namespace sim {
namespace {

using sim_test::BuildFrame;
using sim_test::FrameParts;

CheckContext Context() { return CheckContext{sim_test::kSigningKey, sim_test::kQq, {}}; }

TEST(FrameCheck, WorkedExampleOfTheOwnRefreshIsAccepted) {
  const std::string frame = BuildFrame(FrameParts{});
  ASSERT_EQ(frame.size(), 113u);
  const std::string head(
      "\x03\x04\x01\x01\x00\x01\x00\x00\x00\x02\x00\x00\x00\x01"
      "\x07\x5B\xCD\x15"
      "\x00\x00\x00\x00\x02\x00\x00\x00\x00"
      "\x53"
      "\x00\x00\x00\x0A",
      32);
  ASSERT_EQ(frame.substr(0, 32), head);
  ASSERT_EQ(frame.substr(42, 4), std::string("\x4C\x88\x49\x00", 4));
  ASSERT_EQ(frame.substr(78, 33), R"({"id":1,"cid":1,"qq":"123456789"})");

  FrameCheck check = CheckFrame(frame, Context());
  ASSERT_TRUE(check.ok()) << check.violation;
  const Request& r = *check.request;
  EXPECT_EQ(r.kind, RequestKind::k刷自己);
  EXPECT_EQ(r.channel, "刷自己");
  EXPECT_EQ(r.qq, 123456789u);
  EXPECT_EQ(r.session_key, sim_test::kSessionKey);
  EXPECT_EQ(r.timestamp, 1284000000u);
  EXPECT_TRUE(r.signature_ok);
  EXPECT_EQ(r.Value("qq"), "123456789");
  EXPECT_TRUE(FrameEnds(frame));
  EXPECT_FALSE(FrameEnds(frame.substr(0, 112)));
}

// Every request in every form the client may send it, told apart on the
// shared triples by site byte, key order and the "y" of the cleanings.
TEST(FrameCheck, EveryRequestFormIsRecognised) {
  struct Case {
    uint8_t service, command, site;
    std::string body;
    RequestKind kind;
  };
  const std::string q = R"("123456789")";
  const Case cases[] = {
      {1, 2, 2, R"({"id":1,"cid":1,"qq":)" + q + "}", RequestKind::k刷自己},
      {1, 2, 1, R"({"cid":1,"id":1,"qq":"10001"})", RequestKind::k读好友},
      {1, 2, 2, R"({"cid":1,"id":1,"qq":"10001"})", RequestKind::k读好友},
      {1, 4, 2, R"({"uin":)" + q + R"(,"nf":0,"n":-8999,"id":1,"did":0,"pos":0})",
       RequestKind::k加食材},
      {1, 4, 1, R"({"id":1,"n":1050,"did":12,"nf":1,"uin":)" + q + "}", RequestKind::k购买食材},
      {1, 5, 2, R"({"num":0,"series":1,"ff":1,"id":1,"start":0})", RequestKind::k刷好友1},
      {1, 5, 1, R"({"num":0,"series":1,"ff":1,"id":1,"start":0})", RequestKind::k刷好友2},
      {1, 49, 1, R"({"uin":)" + q + R"(,"did":12})", RequestKind::k农场作物},
      {2, 14, 1, R"({"num":100,"start":1,"s":0,"id":1,"uin":)" + q + "}", RequestKind::k菜谱},
      {3, 35, 1, R"({"id":1,"le":12,"num":1,"buin":"","fuin":"30001"})", RequestKind::k雇佣好友},
      // An empty text may come out of the client's assembly as one 00 byte.
      {3, 35, 1, std::string(R"({"id":1,"le":12,"num":1,"buin":")") + '\0' + R"(","fuin":"30001"})",
       RequestKind::k雇佣好友},
      {3, 36, 1, R"({"fuin":"10001","uin":)" + q + "}", RequestKind::k解除},
      {3, 37, 1, R"({"uin":)" + q + R"(,"fuin":"30001","job":1})", RequestKind::k安排工作},
      {3, 38, 1, R"({"fuin":"10001","uin":)" + q + R"(,"fid":1})", RequestKind::k补充},
      {3, 39, 1, R"({"id":1,"start":0,"num":99999})", RequestKind::k好友市场},
      {7, 33, 2, R"({"ruin":"12345678901","fuin":)" + q + R"(,"x":5,"uin":)" + q + R"(,"y":9})",
       RequestKind::k公共扫垃圾},
      {7, 33, 1, R"({"ruin":"123456","fuin":"20001","x":4,"uin":)" + q + R"(,"y":7})",
       RequestKind::k公共扫垃圾},
      {7, 33, 1, R"({"fuin":"20001","ruin":"0","x":0,"uin":)" + q + R"(,"y":1})",
       RequestKind::k给好友打扫垃圾},
      {7, 33, 2, R"({"fuin":"10001","ruin":"0","x":0,"uin":)" + q + R"(,"y":1})",
       RequestKind::k给好友打扫垃圾},
      {7, 33, 2, R"({"fuin":)" + q + R"(,"ruin":"0","x":0,"uin":)" + q + R"(,"y":0})",
       RequestKind::k自己扫垃圾},
      {7, 55, 1, R"({"fuin":"20001","ruin":"0","x":0,"uin":)" + q + R"(,"y":1})",
       RequestKind::k蹭饭},
  };
  for (const Case& c : cases) {
    FrameParts parts;
    parts.service = c.service;
    parts.command = c.command;
    parts.site = c.site;
    parts.body = c.body;
    FrameCheck check = CheckFrame(BuildFrame(parts), Context());
    ASSERT_TRUE(check.ok()) << c.body << ": " << check.violation;
    EXPECT_EQ(check.request->kind, c.kind) << c.body;
    EXPECT_EQ(check.request->site, c.site);
  }
}

// The timestamp bytes and the session key may hold "{"; the body starts
// after the signature all the same. 2071690107 = 7B 7B 7B 7B ends in 7, so
// the signature drops the first 7 characters of the key.
TEST(FrameCheck, BracesInKeyAndTimestampDoNotMoveTheBody) {
  FrameParts parts;
  parts.key = "{ab{cd";
  parts.timestamp = 0x7B7B7B7B;
  FrameCheck check = CheckFrame(BuildFrame(parts), Context());
  ASSERT_TRUE(check.ok()) << check.violation;
  EXPECT_EQ(check.request->session_key, "{ab{cd");
  EXPECT_EQ(check.request->timestamp, 2071690107u);
}

TEST(FrameCheck, IssuedSessionsAreTheOnlyKeysAccepted) {
  CheckContext context = Context();
  context.sessions = {{sim_test::kQq, "issued-key"}};
  FrameParts parts;
  parts.key = "issued-key";
  EXPECT_TRUE(CheckFrame(BuildFrame(parts), context).ok());
  parts.key = sim_test::kSessionKey;
  FrameCheck check = CheckFrame(BuildFrame(parts), context);
  EXPECT_FALSE(check.ok());
  EXPECT_NE(check.violation.find("not issued"), std::string::npos) << check.violation;
}

TEST(FrameCheck, EachViolationIsRejectedWithItsReason) {
  struct Case {
    const char* name;
    std::function<std::string()> frame;
    const char* reason;  // a part of the expected reason
  };
  auto with = [](auto change) {
    return [change] {
      FrameParts parts;
      change(parts);
      return BuildFrame(parts);
    };
  };
  auto poke = [](size_t offset, char value) {
    return [=] {
      std::string f = BuildFrame(FrameParts{});
      f[offset] = value;
      return f;
    };
  };
  const Case cases[] = {
      {"first constant", poke(0, 0x02), "constant at offset 0 is 02, expected 03"},
      {"constant 00 00 00 01", poke(13, 0x02), "constant at offset 13"},
      {"constant 00 00 00 0A", poke(31, 0x0B), "constant at offset 31"},
      {"length byte", poke(27, 0x52), "length byte is 82, expected 83"},
      {"trailer", poke(112, 0x07), "trailer"},
      {"unknown service", with([](FrameParts& p) { p.service = 9; }), "unknown request"},
      {"site byte 3", with([](FrameParts& p) { p.site = 3; }), "unknown request"},
      {"own refresh on site 1", with([](FrameParts& p) { p.site = 1; }), "fits no request"},
      {"wrong QQ", with([](FrameParts& p) { p.qq = 987654321; }), "not the player's QQ"},
      {"signature of another timestamp",
       with([](FrameParts& p) { p.signature = sim_test::Signature(p.timestamp + 1); }),
       "bad signature"},
      // A timestamp ending in 7 must drop 7 characters of the key.
      {"signature over the whole key", with([](FrameParts& p) {
         p.timestamp = 1284000007;
         p.signature = sim_test::Md5Hex("1284000007" + std::string(sim_test::kSigningKey));
       }),
       "bad signature"},
      {"upper-case signature", with([](FrameParts& p) {
         std::string s = sim_test::Signature(p.timestamp);
         for (char& c : s) c = static_cast<char>(std::toupper(c));
         p.signature = s;
       }),
       "signature"},
      {"wrong key order",
       with([](FrameParts& p) { p.body = R"({"id":1,"qq":"123456789","cid":1})"; }),
       "key 2 is \"qq\", expected \"cid\""},
      {"string where a number belongs",
       with([](FrameParts& p) { p.body = R"({"id":"1","cid":1,"qq":"123456789"})"; }),
       "\"id\" is a string, expected a number"},
      {"number where a string belongs",
       with([](FrameParts& p) { p.body = R"({"id":1,"cid":1,"qq":123456789})"; }),
       "\"qq\" is a number, expected a string"},
      {"blank in the body",
       with([](FrameParts& p) { p.body = R"({"id":1, "cid":1,"qq":"123456789"})"; }),
       "not compact"},
      {"missing key", with([](FrameParts& p) { p.body = R"({"id":1,"cid":1})"; }),
       "\"qq\" is missing"},
      {"extra key",
       with([](FrameParts& p) { p.body = R"({"id":1,"cid":1,"qq":"123456789","x":0})"; }),
       "extra key \"x\""},
      {"constant value", with([](FrameParts& p) {
         p.service = 2;
         p.command = 14;
         p.site = 1;
         p.body = R"({"num":99,"start":1,"s":0,"id":1,"uin":"123456789"})";
       }),
       "\"num\" is 99, expected 100"},
      {"cleaning with y 2", with([](FrameParts& p) {
         p.service = 7;
         p.command = 33;
         p.body = R"({"fuin":"1","ruin":"0","x":0,"uin":"123456789","y":2})";
       }),
       "fits no request"},
      {"non-ASCII body",
       with([](FrameParts& p) { p.body = "{\"id\":1,\"cid\":1,\"qq\":\"\xC4\xE3\"}"; }),
       "not ASCII"},
  };
  for (const Case& c : cases) {
    FrameCheck check = CheckFrame(c.frame(), Context());
    EXPECT_FALSE(check.ok()) << c.name;
    EXPECT_NE(check.violation.find(c.reason), std::string::npos)
        << c.name << ": got \"" << check.violation << "\"";
  }
}

}  // namespace
}  // namespace sim
