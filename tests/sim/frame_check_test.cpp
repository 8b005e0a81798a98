// SPDX-License-Identifier: GPL-3.0-or-later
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

// The player's number, 123456789, is both the QQ the frames are sent from and the player of the
// context, so a frame with default parts matches Context() without further setup.
constexpr uint32_t kQq = sim_test::kQq;

// The world the frames are checked against: the player signed in with the
// test's session key at the moment of the test's timestamp; friends on both
// sites; placed garbage in the own restaurant and at a 空间 friend's; the
// talent market; the staff.
CheckContext Context() {
  // Each call returns a fresh object, so a test may clear sessions, erase staff or move the clock
  // without touching what another test or row sees.
  CheckContext c;
  c.signing_key = sim_test::kSigningKey;
  c.player_qq = kQq;
  // Sessions map a QQ number to the key issued for it. A frame has to carry this very key, and
  // emptying the map makes even the default frame refused.
  c.sessions = {{kQq, sim_test::kSessionKey}};
  // The clock stands exactly at the default timestamp, so an untouched frame is 0 s away and an
  // offset given to Moment() is the whole distance that gets checked.
  c.now = sim_test::kTimestamp;
  // The second value is a set of site bits. 10001 can be reached on site 2 alone, 20001 on site 1
  // alone, and 40001 on either, which lets the rows below tell a wrong site from a stranger.
  c.friends = {{10001, kSite2}, {10002, kSite2}, {20001, kSite1}, {40001, kSite1 | kSite2}};
  // Each entry is id, owner, x and y. The ids are text: 12345678901 is larger than an unsigned
  // 32-bit number can hold.
  c.garbage = {{"12345678901", kQq, 5, 9}, {"123456", 20001, 4, 7}};
  c.candidates = {30001, 30002};
  // 10001 is a friend as well, 90001 is not, and the friend 20001 is missing here. Staff requests
  // can thus be shown to depend on this list and not on friendship.
  c.staff = {10001, 90001};
  c.dishes = {5, 12};
  c.level = 12;                 // a limit of 2100 portions
  c.slot_portions = {{5, 80}};  // dish 12 is a recipe, in no slot
  return c;
}

TEST(FrameCheck, WorkedExampleOfTheOwnRefreshIsAccepted) {
  const std::string frame = BuildFrame(FrameParts{});
  // An assertion that stops the test, because the substr calls below take fixed offsets and
  // std::string::substr throws when the offset lies past the end. The 113 bytes are 32 of head, 10
  // of key, 4 of timestamp, 32 of signature, 33 of body and 2 of trailer.
  ASSERT_EQ(frame.size(), 113u);
  // The explicit length of 32 is needed because the bytes include 00: built from the bare literal,
  // the string would end at the first zero, after 4 bytes. Offsets 14 to 17 hold the QQ number
  // with the high byte first, 07 5B CD 15 being 123456789, and 0x53 at offset 27 is the length
  // byte, 83.
  const std::string head(
      "\x03\x04\x01\x01\x00\x01\x00\x00\x00\x02\x00\x00\x00\x01"
      "\x07\x5B\xCD\x15"
      "\x00\x00\x00\x00\x02\x00\x00\x00\x00"
      "\x53"
      "\x00\x00\x00\x0A",
      32);
  ASSERT_EQ(frame.substr(0, 32), head);
  // The timestamp follows the 10-byte key at 32 to 41, high byte first: 4C 88 49 00 is 1284000000.
  // Its last byte is 00, so the length is given here too.
  ASSERT_EQ(frame.substr(42, 4), std::string("\x4C\x88\x49\x00", 4));
  // The signature takes the 32 bytes from 46 to 77, which puts the body at 78. Its 33 characters
  // end at 110, just before the two trailer bytes.
  ASSERT_EQ(frame.substr(78, 33), R"({"id":1,"cid":1,"qq":"123456789"})");

  FrameCheck check = CheckFrame(frame, Context());
  // This has to stop the test on failure, since the next line dereferences check.request, which is
  // there to read when the frame was accepted.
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
  // Without its last byte the same frame no longer counts as ended, so a reader that has received
  // 112 of the 113 bytes must go on waiting.
  EXPECT_FALSE(FrameEnds(frame.substr(0, 112)));
}

// Every request in every form the client may send it, told apart on the
// shared triples by site byte, key order and the "y" of the cleanings.
TEST(FrameCheck, EveryRequestFormIsRecognised) {
  // The body is a std::string and not a C string because one case carries a 00 byte in its middle,
  // where a C string would be cut off.
  struct Case {
    uint8_t service, command, site;
    std::string body;
    RequestKind kind;
  };
  // The quotes belong to the text, so q can be spliced straight after a key's colon as a complete
  // JSON string.
  const std::string q = R"("123456789")";
  // Neighbouring cases differ in what decides the kind. On 1/2/2, "id" before "cid" is the own
  // refresh and "cid" first is a friend's. On 1/5 the bodies are equal and the site alone decides.
  // On 7/33, "ruin" first means public cleaning, while with "fuin" first "y":1 means a friend's
  // restaurant and "y":0 the own one.
  const Case cases[] = {
      {1, 2, 2, R"({"id":1,"cid":1,"qq":)" + q + "}", RequestKind::k刷自己},
      // The player's QQ number as the login box held it, blanks included.
      {1, 2, 2, R"({"id":1,"cid":1,"qq":"  123456789 "})", RequestKind::k刷自己},
      {1, 2, 1, R"({"cid":1,"id":1,"qq":"20001"})", RequestKind::k读好友},
      {1, 2, 2, R"({"cid":1,"id":1,"qq":"10001"})", RequestKind::k读好友},
      {1, 4, 2, R"({"uin":)" + q + R"(,"nf":0,"n":2020,"id":1,"did":5,"pos":0})",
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
      {3, 37, 1, R"({"uin":)" + q + R"(,"fuin":"10001","job":2})", RequestKind::k安排工作},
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
      // A friend on both sites may be visited on either.
      {7, 55, 2, R"({"fuin":"40001","ruin":"0","x":0,"uin":)" + q + R"(,"y":1})",
       RequestKind::k蹭饭},
  };
  for (const Case& c : cases) {
    // QQ, key and timestamp keep their defaults, which Context() accepts, so each case varies just
    // the three request bytes and the body.
    FrameParts parts;
    parts.service = c.service;
    parts.command = c.command;
    parts.site = c.site;
    parts.body = c.body;
    FrameCheck check = CheckFrame(BuildFrame(parts), Context());
    // A refused case ends the whole test here, so the kind and site below are read from an
    // accepted request. The body is printed to show which case it was.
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
  // With this 6-byte key the timestamp starts at 38, the signature at 42 and the body at 74.
  // Looking for the first "{" would stop at 32, inside the key.
  parts.key = "{ab{cd";
  parts.timestamp = 0x7B7B7B7B;
  CheckContext context = Context();
  // The world has to know the new key and, below, the new moment. With the values from Context()
  // the frame would be refused for its session or its clock, and the body's position would go
  // untested.
  context.sessions = {{kQq, "{ab{cd"}};
  context.now = parts.timestamp;
  FrameCheck check = CheckFrame(BuildFrame(parts), context);
  ASSERT_TRUE(check.ok()) << check.violation;
  EXPECT_EQ(check.request->session_key, "{ab{cd");
  EXPECT_EQ(check.request->timestamp, 2071690107u);
}

// The context is the same for all the cases here, so what is refused lies in the frame itself: its
// constants, length, signature, or the form of its body.
TEST(FrameCheck, EachViolationIsRejectedWithItsReason) {
  struct Case {
    const char* name;
    // A function rather than a finished string, so that the closures of both `with` and `poke` fit
    // the column. The frame is built when the loop calls it.
    std::function<std::string()> frame;
    const char* reason;  // a part of the expected reason
  };
  // Changes the parts before the frame is built. BuildFrame then works out length and signature
  // from the changed values, so a new body or site is refused for its own sake, unless the case
  // sets p.signature itself. The inner lambda copies `change` because it outlives this call.
  auto with = [](auto change) {
    return [change] {
      FrameParts parts;
      change(parts);
      return BuildFrame(parts);
    };
  };
  // Overwrites one byte of the finished default frame, after length and signature were computed,
  // so nothing else adapts to it. The offset must stay below that frame's 113 bytes; 112 is the
  // last trailer byte.
  auto poke = [](size_t offset, char value) {
    return [=] {
      std::string f = BuildFrame(FrameParts{});
      f[offset] = value;
      return f;
    };
  };
  // "Unknown request" means that no request has these service, command and site bytes, as with
  // service 9 or site 3. "Fits no request" means that the bytes are known but the body has none of
  // their forms: 1/2/1 exists for reading a friend, yet not with the key order of the own refresh.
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
         // Seven seconds after the context's now, well within the accepted 120 s, so the clock
         // check cannot be what refuses this frame.
         p.timestamp = 1284000007;
         // Signs the decimal timestamp followed by the complete key, where the right signature
         // leaves out the key's first 7 characters for this timestamp.
         p.signature = sim_test::Md5Hex("1284000007" + std::string(sim_test::kSigningKey));
       }),
       "bad signature"},
      {"upper-case signature", with([](FrameParts& p) {
         std::string s = sim_test::Signature(p.timestamp);
         // toupper is defined for values of unsigned char and EOF. Hex digits are ASCII and so
         // within that range, and the digits 0 to 9 come back unchanged.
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
         // The default request is replaced by the recipe request because its body has a "num" that
         // must be 100. The other values are right, which leaves 99 as the one thing to refuse.
         p.service = 2;
         p.command = 14;
         p.site = 1;
         p.body = R"({"num":99,"start":1,"s":0,"id":1,"uin":"123456789"})";
       }),
       "\"num\" is 99, expected 100"},
      {"fraction for a constant",
       with([](FrameParts& p) { p.body = R"({"id":1.0,"cid":1,"qq":"123456789"})"; }),
       "\"id\" is 1.0, expected 1"},
      {"cleaning with y 2", with([](FrameParts& p) {
         p.service = 7;
         p.command = 33;
         // "fuin" 1 is no friend either, but the expected reason is about the form: a "y" that is
         // neither 0 nor 1 leaves no kind of cleaning whose friend rule could be applied.
         p.body = R"({"fuin":"1","ruin":"0","x":0,"uin":"123456789","y":2})";
       }),
       "fits no request"},
      {"non-ASCII body",
       with([](FrameParts& p) { p.body = "{\"id\":1,\"cid\":1,\"qq\":\"\xC4\xE3\"}"; }),
       "not ASCII"},
  };
  // The checks in this loop do not stop the test, so one run reports all the cases that went
  // wrong.
  for (const Case& c : cases) {
    FrameCheck check = CheckFrame(c.frame(), Context());
    EXPECT_FALSE(check.ok()) << c.name;
    EXPECT_NE(check.violation.find(c.reason), std::string::npos)
        << c.name << ": got \"" << check.violation << "\"";
  }
}

// Builds parts that differ from the defaults in request bytes and body alone. Sender, key and
// timestamp stay those that Context() accepts, and the signature is left for BuildFrame to work
// out.
FrameParts Frame(uint8_t service, uint8_t command, uint8_t site, std::string body) {
  FrameParts p;
  p.service = service;
  p.command = command;
  p.site = site;
  p.body = std::move(body);
  return p;
}

// The frame with `from` replaced by `to` in its body.
std::function<void(FrameParts&, CheckContext&)> Swap(std::string from, std::string to) {
  // The strings are captured by value because the returned function is kept in the table and runs
  // after Swap has returned.
  return [from, to](FrameParts& p, CheckContext&) {
    const size_t at = p.body.find(from);
    // Guards against a row whose text is not in its body: replace would throw at npos. The
    // assertion leaves this lambda alone, not the test, so the loop carries on with an unspoilt
    // frame.
    ASSERT_NE(at, std::string::npos) << from << " in " << p.body;
    // Replaces the first occurrence. In a body that names the player twice, the later one keeps
    // its value. The new text may be longer or shorter, since the frame is built afterwards.
    p.body.replace(at, from.size(), to);
  };
}

// Moves a request to the other site with the same body, to show that a friend or a piece of
// garbage is accepted on its own site and refused on the other.
std::function<void(FrameParts&, CheckContext&)> Site(uint8_t site) {
  return [site](FrameParts& p, CheckContext&) { p.site = site; };
}

std::function<void(FrameParts&, CheckContext&)> Moment(int64_t from_now) {
  return [from_now](FrameParts& p, CheckContext& c) {
    // The offset is signed and counted from the world's now: 121 gives 1284000121, and minus the
    // whole timestamp gives 0. The frame is signed for the new moment, so the distance is what
    // gets judged.
    p.timestamp = static_cast<uint32_t>(c.now + from_now);
  };
}

// Values the real server would refuse because of what it knows: each row
// is a frame that passes, and the same frame spoilt in one value.
TEST(FrameCheck, EachValueOutOfPlaceIsRefusedAndTheRightOneAccepted) {
  // Includes the quotes, so Swap(q, ...) exchanges the complete JSON value and can turn it into
  // one of any length.
  const std::string q = R"("123456789")";
  const FrameParts own_refresh;
  const FrameParts recipes =
      Frame(2, 14, 1, R"({"num":100,"start":1,"s":0,"id":1,"uin":)" + q + "}");
  // The portions must fill the slot exactly to the level's limit: 2100 at level 12 less the 80 in
  // the slot of dish 5 is 2020. At level 13 the limit is 2200, so the same frame would have to say
  // 2120.
  const FrameParts add =
      Frame(1, 4, 2, R"({"uin":)" + q + R"(,"nf":0,"n":2020,"id":1,"did":5,"pos":0})");
  const FrameParts buy = Frame(1, 4, 1, R"({"id":1,"n":1050,"did":12,"nf":1,"uin":)" + q + "}");
  const FrameParts visit = Frame(1, 2, 2, R"({"cid":1,"id":1,"qq":"10001"})");
  const FrameParts own_clean =
      Frame(7, 33, 2, R"({"fuin":)" + q + R"(,"ruin":"0","x":0,"uin":)" + q + R"(,"y":0})");
  const FrameParts friend_clean =
      Frame(7, 33, 2, R"({"fuin":"10001","ruin":"0","x":0,"uin":)" + q + R"(,"y":1})");
  const FrameParts eat =
      Frame(7, 55, 1, R"({"fuin":"20001","ruin":"0","x":0,"uin":)" + q + R"(,"y":1})");
  // Garbage in the player's own restaurant, which is cleaned on site 2. Id, owner, x 5 and y 9
  // must all agree with the entry in Context().
  const FrameParts public_home = Frame(
      7, 33, 2, R"({"ruin":"12345678901","fuin":)" + q + R"(,"x":5,"uin":)" + q + R"(,"y":9})");
  // Garbage at 20001, a friend on site 1 alone, so the request has to go out on site 1.
  const FrameParts public_friend =
      Frame(7, 33, 1, R"({"ruin":"123456","fuin":"20001","x":4,"uin":)" + q + R"(,"y":7})");
  // "le" has to repeat the level in the context, and "fuin" has to be one of its candidates.
  const FrameParts hire = Frame(3, 35, 1, R"({"id":1,"le":12,"num":1,"buin":"","fuin":"30001"})");
  const FrameParts dismiss = Frame(3, 36, 1, R"({"fuin":"10001","uin":)" + q + "}");
  const FrameParts arrange = Frame(3, 37, 1, R"({"uin":)" + q + R"(,"fuin":"10001","job":2})");
  // 90001 is on the staff without being a friend, so this frame passes only as long as
  // replenishment asks for staff membership alone.
  const FrameParts replenish = Frame(3, 38, 1, R"({"fuin":"90001","uin":)" + q + R"(,"fid":1})");

  struct Row {
    const char* name;
    FrameParts good;
    // Takes the context as well as the frame, because some rows leave the frame as it is and
    // change what the world knows, such as a dismissed member or a slot already filled.
    std::function<void(FrameParts&, CheckContext&)> spoil;
    const char* reason;  // a part of the expected reason
  };
  // A new row should spoil one value and keep the rest right, so that its reason names the check
  // under test. The kind may change with the value: own cleaning with "y":1 is read as a friend's
  // cleaning and refused because "fuin" is the player.
  const Row rows[] = {
      // The clock.
      {"timestamp 0, signed", own_refresh, Moment(-int64_t{sim_test::kTimestamp}),
       "from the world's clock"},
      {"timestamp 121 s ahead", own_refresh, Moment(121), "is 121 s from the world's clock"},
      {"timestamp 121 s behind", own_refresh, Moment(-121), "is -121 s from"},
      {"timestamp 120 s ahead is the last accepted", own_refresh, Moment(120), "is 120 s"},
      // The session.
      {"no session issued", own_refresh, [](FrameParts&, CheckContext& c) { c.sessions.clear(); },
       "no session was issued"},
      {"a key the login did not issue", own_refresh,
       [](FrameParts& p, CheckContext&) { p.key = "@Other1234"; }, "was not issued for QQ"},
      // The player's QQ number in the body.
      {"refresh of another QQ", own_refresh, Swap(q, R"("987654321")"),
       "\"qq\" 987654321 is not the player's QQ 123456789"},
      {"QQ with a blank inside", own_refresh, Swap(q, R"("1234 56789")"), "not a QQ number"},
      {"QQ with a letter", own_refresh, Swap(q, R"("12345678x")"), "not a QQ number"},
      {"QQ with a leading zero", own_refresh, Swap(q, R"("0123456789")"), "not a QQ number"},
      {"recipes of another QQ", recipes, Swap(q, R"("5")"), "\"uin\" 5 is not the player's"},
      {"dismissal by another QQ", dismiss, Swap(q, R"("10002")"), "\"uin\" 10002 is not the"},
      // Friends and their sites.
      {"own cleaning with \"y\":1", own_clean, Swap(R"("y":0)", R"("y":1)"),
       "is the player, not a friend"},
      {"friend cleaning of a stranger", friend_clean, Swap("10001", "55555"),
       "\"fuin\" 55555 is no friend of the player"},
      {"visit on the other site", visit, Site(1), "is a friend on site 2 (校友)"},
      {"eating on the other site", eat, Site(2), "is a friend on site 1 (空间)"},
      {"visit of a stranger", visit, Swap("10001", "10003"), "is no friend"},
      // Garbage: id, owner, place and site.
      {"public cleaning at home on site 1", public_home, Site(1), "cleaned on site 2"},
      {"public cleaning of unknown garbage", public_home, Swap("12345678901", "12345678902"),
       "\"ruin\" \"12345678902\" is no garbage the world knows"},
      {"public cleaning naming another owner", public_friend, Swap("123456\"", "12345678901\""),
       "lies in the restaurant of 123456789, not of \"fuin\" 20001"},
      {"public cleaning at a friend's on the other site", public_friend, Site(2),
       "is a friend on site 1"},
      {"public cleaning at another X", public_home, Swap(R"("x":5)", R"("x":6)"),
       "lies at x 5, y 9"},
      {"public cleaning at another Y", public_friend, Swap(R"("y":7)", R"("y":8)"),
       "lies at x 4, y 7"},
      // The talent market and the staff.
      {"hire of someone not in the market", hire, Swap("30001", "10002"),
       "\"fuin\" 10002 is not in the talent market"},
      {"dismissal of someone not on the staff", dismiss, Swap("10001", "30001"),
       "\"fuin\" 30001 is not on the player's staff"},
      {"replenishment of a friend not on the staff", replenish, Swap("90001", "20001"),
       "not on the player's staff"},
      {"arrangement of a stranger", arrange, Swap("10001", "20001"),
       "\"fuin\" 20001 is not on the player's staff"},
      {"arrangement of a candidate never hired", arrange, Swap("10001", "30002"),
       "\"fuin\" 30002 is not on the player's staff"},
      {"dismissal of a member already dismissed", dismiss,
       [](FrameParts&, CheckContext& c) { c.staff.erase(10001); }, "not on the player's staff"},
      {"hire at another level than the player's", hire, Swap(R"("le":12)", R"("le":5)"),
       "\"le\" is 5, but the player is at level 12"},
      {"top-up short of the level's limit", add, Swap(R"("n":2020)", R"("n":1020)"),
       "\"n\" is 1020, but dish 5 takes 2020 to the limit 2100 of level 12 (80 in its slot)"},
      {"top-up reckoned from another level", add,
       [](FrameParts&, CheckContext& c) { c.level = 13; }, "takes 2120 to the limit 2200"},
      {"second top-up of a slot already filled", add,
       [](FrameParts&, CheckContext& c) { c.slot_portions[5] = 2100; }, "takes 0 to the limit"},
      {"top-up of a dish no longer shown", add,
       [](FrameParts&, CheckContext& c) { c.dishes.erase(5); },
       "a dish neither on sale nor among the recipes shown"},
      // Whole numbers, written plainly, in range.
      {"fraction", add, Swap(R"("n":2020)", R"("n":1.5)"), "\"n\" is 1.5, not a plain whole"},
      {"exponent", add, Swap(R"("did":5)", R"("did":7e0)"), "\"did\" is 7e0, not a plain"},
      {"plus sign", add, Swap(R"("n":2020)", R"("n":+2020)"), "is +2020, not a plain"},
      {"leading zero", buy, Swap(R"("did":12)", R"("did":012)"), "is 012, not a plain"},
      {"minus zero", add, Swap(R"("n":2020)", R"("n":-0)"), "is -0, not a plain"},
      {"negative count", add, Swap(R"("n":2020)", R"("n":-8999)"),
       "\"n\" is -8999, outside 0..2147483647"},
      {"count beyond 32 bits", buy, Swap(R"("n":1050)", R"("n":2147483648)"), "outside 0.."},
      {"dish 0", add, Swap(R"("did":5)", R"("did":0)"), "\"did\" is 0, outside 1.."},
      {"a dish never shown", add, Swap(R"("did":5)", R"("did":6)"),
       "\"did\" is 6, a dish neither on sale nor among the recipes shown"},
      {"a purchase of a dish never shown", buy, Swap(R"("did":12)", R"("did":13)"),
       "neither on sale nor among the recipes"},
      {"job 3", arrange, Swap(R"("job":2)", R"("job":3)"), "\"job\" is 3, outside 1..2"},
      {"job 0", arrange, Swap(R"("job":2)", R"("job":0)"), "outside 1..2"},
      {"farm crops flag 2", buy, Swap(R"("nf":1)", R"("nf":2)"), "\"nf\" is 2, outside 0..1"},
      {"level 0", hire, Swap(R"("le":12)", R"("le":0)"), "\"le\" is 0, outside 1.."},
      {"negative position", public_friend, Swap(R"("x":4)", R"("x":-4)"), "outside 0.."},
  };
  for (const Row& row : rows) {
    CheckContext context = Context();
    // The right frame is checked first, against the unchanged context. Without this, a row whose
    // frame was never acceptable could pass by being refused for the wrong cause.
    FrameCheck good = CheckFrame(BuildFrame(row.good), context);
    EXPECT_TRUE(good.ok()) << row.name << ": the right frame is refused: " << good.violation;
    // Spoils a copy, as the rows are const.
    FrameParts bad = row.good;
    row.spoil(bad, context);
    // The row for the edge of the clock's range is picked out by these words in its name. Renamed
    // without them, it would fall through to the refusal check below and fail, because a frame 120
    // s ahead is accepted.
    if (std::string_view(row.name).find("last accepted") != std::string_view::npos) {
      FrameCheck edge = CheckFrame(BuildFrame(bad), context);
      EXPECT_TRUE(edge.ok()) << row.name << ": " << edge.violation;
      // One second further, from 120 to 121, is the first distance refused, which pins the limit
      // from both sides.
      bad.timestamp += 1;
      EXPECT_NE(CheckFrame(BuildFrame(bad), context).violation.find("is 121 s"), std::string::npos);
      continue;
    }
    FrameCheck check = CheckFrame(BuildFrame(bad), context);
    EXPECT_FALSE(check.ok()) << row.name;
    EXPECT_NE(check.violation.find(row.reason), std::string::npos)
        << row.name << ": got \"" << check.violation << "\"";
  }
}

// One rule for every QQ field: blanks at either end leave the number as it
// is (the client sends the player's number as the login box held it).
TEST(FrameCheck, BlanksAroundAQqNumberCountAlikeInEveryQqField) {
  // The blanks lie inside the quotes and are part of the value. A blank between the JSON tokens is
  // refused as not compact, and one between the digits as not a QQ number.
  const std::string q = R"(" 123456789 ")";
  // The blanks stand before, after or on both sides of the number, and between them the frames
  // cover "qq", "uin" and "fuin", for the player, friends, a candidate and a staff member. Each
  // number must still be found in the context once its blanks are ignored.
  const FrameParts frames[] = {
      Frame(1, 2, 2, R"({"id":1,"cid":1,"qq":)" + q + "}"),
      Frame(7, 33, 2,
            R"({"ruin":"12345678901","fuin":)" + q + R"(,"x":5,"uin":)" + q + R"(,"y":9})"),
      Frame(7, 33, 2, R"({"fuin":" 10001","ruin":"0","x":0,"uin":)" + q + R"(,"y":1})"),
      Frame(7, 33, 2, R"({"fuin":)" + q + R"(,"ruin":"0","x":0,"uin":)" + q + R"(,"y":0})"),
      Frame(1, 2, 1, R"({"cid":1,"id":1,"qq":"20001  "})"),
      Frame(3, 35, 1, R"({"id":1,"le":12,"num":1,"buin":"","fuin":" 30001 "})"),
      Frame(3, 36, 1, R"({"fuin":"10001 ","uin":)" + q + "}"),
  };
  for (const FrameParts& frame : frames) {
    const FrameCheck check = CheckFrame(BuildFrame(frame), Context());
    EXPECT_TRUE(check.ok()) << frame.body << ": " << check.violation;
  }
}

}  // namespace
}  // namespace sim
