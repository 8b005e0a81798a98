// SPDX-License-Identifier: GPL-3.0-or-later
// The friends' reply parsers on arbitrary text: the friend lists (both
// sites), the visit with its eating decision and garbage steps, and the
// meal, each given the input as it stands and as the channel decodes reply
// bytes (00 bytes dropped, then read as GBK text). The public cleaning a
// garbage step prepares must make a body that is written (not refused) and
// is JSON. Pure functions: no event loop, no window.
#include <cstdint>
#include <string>
#include <string_view>

#include "friends/cleaning.h"
#include "friends/friend_list_reply.h"
#include "friends/meal_reply.h"
#include "friends/visit_reply.h"
#include "fuzz_check.h"
#include "game/garbage_list.h"
#include "platform/text.h"
#include "protocol/json_util.h"
#include "protocol/reply_text.h"
#include "shell/session_state.h"

namespace {

namespace json = protocol::json;

constexpr char kOwnQq[] = "123456789";

void FriendLists(const std::string& json_text) {
  for (friends::Site site : {friends::Site::k校友, friends::Site::k空间}) {
    const friends::FriendList list = friends::ParseFriendList(json_text, kOwnQq, site);
    FUZZ_CHECK(list.rows.size() <= json_text.size());
    for (const friends::FriendColumns& row : list.rows) {
      FUZZ_CHECK(row[4] != kOwnQq);
      FUZZ_CHECK(row[5].empty());
      FUZZ_CHECK(row[6].empty() || row[6] == friends::kCanEat || row[6] == friends::kCanPoach);
      FUZZ_CHECK(row[1].empty() || row[1] == "川" || row[1] == "鲁" || row[1] == "粤" ||
                 row[1] == "湘");
      FUZZ_CHECK(row[7] == friends::SiteName(site));
    }
  }
}

void Visit(const std::string& json_text) {
  const friends::VisitReply reply = friends::ParseVisitReply(json_text);
  if (friends::AllowsEating(reply, kOwnQq)) {
    FUZZ_CHECK(!reply.figures.empty());
    FUZZ_CHECK(reply.figures.find(kOwnQq) == std::string::npos);
    FUZZ_CHECK(reply.ingredients && *reply.ingredients > 0);
  }
  std::size_t items = 1;
  for (char c : reply.garbage) items += c == '~';
  const auto steps = game::GarbageSteps(reply.garbage, game::kFriendGarbage);
  FUZZ_CHECK(steps.size() <= items);
  shell::SessionState session;
  session.我的求求 = kOwnQq;
  session.标签11 = "20001";
  session.垃圾类型 = "好友";
  for (const game::GarbageStep& step : steps) {
    if (step.kind == game::GarbageStep::Kind::kCounted) {
      FUZZ_CHECK(step.count >= 1);
      continue;
    }
    FUZZ_CHECK(platform::GbkLength(step.id) >= 5);
    session.垃圾ID = step.id;
    session.X坐标 = step.x;
    session.Y坐标 = step.y;
    // The body the step prepares is written, and is one JSON object of
    // five members.
    const protocol::Body written = friends::WriteBody(*friends::kPublicCleaning.body, session);
    FUZZ_CHECK(!written.refused());
    const json::Document body(written.text());
    FUZZ_CHECK(body.ok());
    FUZZ_CHECK(json::MemberText(body.root(), "ruin") == platform::Utf8ToGbk(step.id));
    FUZZ_CHECK(json::IsNumber(json::Member(body.root(), "x")));
    FUZZ_CHECK(json::IsNumber(json::Member(body.root(), "y")));
  }
}

void Singles(const std::string& text) {
  const friends::MealReply meal = friends::ParseMealReply(text);
  if (protocol::CutJson(text).empty()) FUZZ_CHECK(meal.portions == 0 && meal.value == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string raw(reinterpret_cast<const char*>(data), size);
  // As the channel hands a reply over: zero bytes gone, GBK text.
  const std::string decoded = platform::Utf8ToGbk(protocol::WithoutZeroBytes(raw));
  for (const std::string* text : {&decoded, &raw}) {
    const std::string json_text = protocol::CutJson(*text);
    FriendLists(json_text);
    Visit(json_text);
    Singles(*text);
  }
  return 0;
}
