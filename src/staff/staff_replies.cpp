// SPDX-License-Identifier: GPL-3.0-or-later
#include "staff/staff_replies.h"

#include <algorithm>

#include "protocol/json_util.h"
#include "protocol/reply_text.h"

namespace staff {

namespace json = protocol::json;

MarketList ParseMarketList(std::string_view reply_text) {
  const json::Document reply(protocol::CutJson(reply_text));
  const json::Document candidates(json::MemberJsonText(reply.root(), "d"));
  MarketList list;
  const std::size_t count = std::min(json::Length(candidates.root()), json::kMostListElements);
  for (std::size_t i = 0; i < count; ++i) {
    json_object* c = json::Element(candidates.root(), i);
    // A number whose digits json-c kept nothing of names no one to hire.
    std::string qq = json::ShownText(json::Member(c, "uin"));
    if (qq == json::kOutOfRange) continue;
    list.push_back(
        {json::MemberText(c, "mz"), std::move(qq), json::ShownText(json::Member(c, "pr"))});
  }
  return list;
}

// The whole text has to match: "服务员" and an empty choice both give 2.
int JobCode(std::string_view choice) { return choice == "厨师" ? 1 : 2; }

}  // namespace staff
