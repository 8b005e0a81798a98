// SPDX-License-Identifier: GPL-3.0-or-later
// Every parser's numeric members against the numbers the game's types
// cannot hold: past int64 (with digits json-c keeps, and with digits it
// saturates and loses), a fraction, 1e308, and a plain figure beside them.
// A member that is only shown shows what the reply sent, or
// protocol::json::kOutOfRange where nothing of it is left; a member that is
// computed with (today's coins, the top-up, a purchase's cost, an id that
// a request carries) is refused, never read as another number.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "friends/friend_list_reply.h"
#include "friends/meal_reply.h"
#include "friends/visit_reply.h"
#include "platform/text.h"
#include "protocol/json_util.h"
#include "restaurant/ingredients_reply.h"
#include "restaurant/own_restaurant_reply.h"
#include "restaurant/recipe_list.h"
#include "restaurant/staff_row.h"
#include "staff/staff_replies.h"

namespace {

using protocol::json::kOutOfRange;

// The values, as JSON number texts, in this order.
const std::vector<std::string> kValues = {
    "123456789012345678901234567890",  // past uint64: saturated by json-c
    "18446744073709551615",            // uint64's end: saturated or not, no one can tell
    "-9223372036854775809",            // below int64: saturated at its end
    "9223372036854775808",             // past int64, digits kept
    "1e308",
    "1.5",
    "2",  // a figure the game's types hold
};

constexpr const char* kRefused = "refused";
constexpr const char* kSkipped = "skipped";  // the entry is left out

struct Member {
  const char* what;
  // What the parser makes of a reply that holds `value` at the member.
  std::function<std::string(const std::string& value)> read;
  std::vector<std::string> expected;  // one per kValues
};

// A member only shown: as sent, or kOutOfRange.
std::vector<std::string> Shown(const std::string& plain = "2") {
  return {kOutOfRange, kOutOfRange, kOutOfRange, "9223372036854775808", "1e308", "1.5", plain};
}
// A member computed with: refused unless whole.
std::vector<std::string> Computed(const std::string& plain = "2") {
  return {kRefused, kRefused, kRefused, kRefused, kRefused, kRefused, plain};
}

restaurant::OwnRestaurantReply Own(const std::string& json) {
  return restaurant::ParseOwnRestaurantReply(json, 1'000'000);
}
// A reply that holds every top-up figure, with `member` added.
std::string TopUpReply(const std::string& member) {
  return R"({"le":3,"tn":10,"td":"3,1,5,1,-1,0","sf":"7,3,25~")" + member + "}";
}

TEST(ReplyNumbers, EveryParsersNumericMembers) {
  const std::vector<Member> members = {
      // The own restaurant (刷自己).
      {"own coin", [](auto v) { return Own(R"({"coin":)" + v + "}").coins; }, Shown()},
      {"own le shown", [](auto v) { return Own(R"({"le":)" + v + "}").level; }, Shown()},
      {"own le as 我的等级",
       [](auto v) {
         const auto r = Own(TopUpReply(R"(,"le":)" + v));
         return r.level_is_whole && r.holds_top_up_figures ? r.level : kRefused;
       },
       Computed()},
      {"own cep", [](auto v) { return Own(R"({"cep":)" + v + "}").experience; }, Shown()},
      {"own uep", [](auto v) { return Own(R"({"uep":)" + v + "}").experience_next; }, Shown()},
      {"own s", [](auto v) { return Own(R"({"s":)" + v + "}").cuisine.value_or(kRefused); },
       Computed("鲁")},
      {"own tn",
       [](auto v) {
         const auto r = Own(TopUpReply(R"(,"tn":)" + v));
         return r.ingredients && r.holds_top_up_figures ? *r.ingredients : kRefused;
       },
       Computed()},
      {"own td portions",
       [](auto v) {
         const auto r = Own(R"({"td":"3,)" + v + R"(,5,80,-1,0"})");
         return r.dishes ? platform::IntText((*r.dishes)[1]) : kRefused;
       },
       Computed()},
      {"own td dish id",
       [](auto v) {
         const auto r = Own(R"({"td":"3,1,)" + v + R"(,80,-1,0"})");
         return r.dishes ? platform::IntText((*r.dishes)[2]) : kRefused;
       },
       Computed()},
      {"own sf least shown",
       [](auto v) { return Own(R"({"sf":"7,3,)" + v + R"(~"})").least_ingredient; }, Shown()},
      {"own sf least for the top-up",
       [](auto v) {
         const auto r = Own(TopUpReply(R"(,"sf":"7,3,)" + v + R"(~")"));
         return r.holds_top_up_figures ? r.least_ingredient : kRefused;
       },
       Computed()},
      // A staff entry's figures are texts, read by the text-to-number rule
      // (leading digits); past int64 the entry is skipped.
      {"own epl worked seconds",
       [](auto v) {
         const auto rows =
             restaurant::StaffRows("\"10001,2,0," + v + ",1000600,0,A,0\\t\"", 1'000'000);
         return rows.empty() ? kSkipped : rows[0][3];
       },
       {kSkipped, kSkipped, kSkipped, kSkipped, "86399(200%)", "86399(200%)", "86398(200%)"}},
      {"own epl stamina moment",
       [](auto v) {
         const auto rows = restaurant::StaffRows("\"10001,2,0,0," + v + ",0,A,0\\t\"", 0);
         return rows.empty() ? kSkipped : rows[0][7];
       },
       {kSkipped, kSkipped, kSkipped, kSkipped, "1", "1", "2"}},
      // A friend's restaurant (读好友): "tn" compares as a number, as sent.
      {"visit tn",
       [](auto v) {
         const auto r = friends::ParseVisitReply(R"({"tn":)" + v + "}");
         return r.ingredients ? std::to_string(*r.ingredients) : kRefused;
       },
       {kRefused, kRefused, kRefused, std::to_string(9223372036854775808.0), std::to_string(1e308),
        "1.500000", "2.000000"}},
      // A meal (蹭饭): both figures go into today's coins and the log's sums.
      {"meal num",
       [](auto v) {
         const auto m = friends::ParseMealReply(R"({"num":)" + v + R"(,"pr":150})");
         return m.figures_whole ? m.portions_text : kRefused + (" " + m.portions_text);
       },
       {"refused 超出范围", "refused 超出范围", "refused 超出范围", "refused 9223372036854775808",
        "refused 1e308", "refused 1.5", "2"}},
      {"meal pr",
       [](auto v) {
         const auto m = friends::ParseMealReply(R"({"num":3,"pr":)" + v + "}");
         return m.figures_whole ? platform::IntText(m.value) : kRefused + (" " + m.value_text);
       },
       {"refused 超出范围", "refused 超出范围", "refused 超出范围", "refused 9223372036854775808",
        "refused 1e308", "refused 1.5", "2"}},
      // The friend lists (刷好友1, 刷好友2).
      {"friend uin",
       [](auto v) {
         const auto l = friends::ParseFriendList(R"({"d":[{"uin":)" + v + R"(,"mz":"a"}]})", "1",
                                                 friends::Site::k校友);
         return l.rows.empty() ? kSkipped : l.rows[0][4];
       },
       {kSkipped, kSkipped, kSkipped, "9223372036854775808", "1e308", "1.5", "2"}},
      {"friend exp",
       [](auto v) {
         return friends::ParseFriendList(R"({"d":[{"uin":5,"exp":)" + v + "}]}", "1",
                                         friends::Site::k校友)
             .rows[0][2];
       },
       Shown()},
      {"friend coin",
       [](auto v) {
         return friends::ParseFriendList(R"({"d":[{"uin":5,"coin":)" + v + "}]}", "1",
                                         friends::Site::k校友)
             .rows[0][3];
       },
       Shown()},
      {"friend s",
       [](auto v) {
         const std::string cuisine = friends::ParseFriendList(R"({"d":[{"uin":5,"s":)" + v + "}]}",
                                                              "1", friends::Site::k校友)
                                         .rows[0][1];
         return cuisine.empty() ? kRefused : cuisine;
       },
       Computed("鲁")},
      {"friend totalnum",
       [](auto v) {
         return friends::ParseFriendList(R"({"totalnum":)" + v + "}", "1", friends::Site::k校友)
             .total;
       },
       Shown()},
      // The recipes (菜谱): an id goes into a top-up's request.
      {"recipe id",
       [](auto v) {
         const auto l = restaurant::ParseRecipeList(R"({"d":[)" + v + "]}");
         return l.empty() ? kSkipped : l[0].id_text;
       },
       {kSkipped, kSkipped, kSkipped, kSkipped, kSkipped, kSkipped, "2"}},
      // A purchase (购买食材): its cost goes into the day's sums.
      {"purchase coin",
       [](auto v) {
         const auto p = restaurant::ParsePurchaseReply(R"({"coin":)" + v + "}");
         if (!p.cost) return std::string("none");
         return p.cost_whole ? *p.cost : kRefused + (" " + *p.cost);
       },
       {"refused 超出范围", "refused 超出范围", "none", "refused 9223372036854775808",
        "refused 1e308", "refused 1.5", "2"}},
      {"farm crop num",
       [](auto v) {
         return restaurant::ParseFarmCrops(R"({"d":[{"num":)" + v + "}]}").any_crop ? "crops"
                                                                                    : "none";
       },
       {"crops", "crops", "none", "crops", "crops", "crops", "crops"}},
      // The talent market (好友市场): the uin goes into a hire's request.
      {"market uin",
       [](auto v) {
         const auto l = staff::ParseMarketList(R"({"d":[{"mz":"a","uin":)" + v + R"(,"pr":1}]})");
         return l.empty() ? kSkipped : l[0].qq;
       },
       {kSkipped, kSkipped, kSkipped, "9223372036854775808", "1e308", "1.5", "2"}},
      {"market pr",
       [](auto v) {
         return staff::ParseMarketList(R"({"d":[{"mz":"a","uin":5,"pr":)" + v + "}]}")[0].price;
       },
       Shown()},
  };
  for (const Member& m : members) {
    ASSERT_EQ(m.expected.size(), kValues.size()) << m.what;
    for (std::size_t i = 0; i < kValues.size(); ++i) {
      EXPECT_EQ(m.read(kValues[i]), m.expected[i]) << m.what << " of " << kValues[i];
    }
  }
}

// Members the lists read "as text" keep a string as the reply wrote it,
// digits past int64 and all.
TEST(ReplyNumbers, ATextMemberOfAListIsShownAsWritten) {
  const std::string big = "123456789012345678901234567890";
  const auto friends_list =
      friends::ParseFriendList(R"({"totalnum":")" + big + R"(","d":[{"uin":")" + big +
                                   R"(","exp":"1.5","coin":")" + big + R"("}]})",
                               "1", friends::Site::k校友);
  ASSERT_EQ(friends_list.rows.size(), 1u);
  EXPECT_EQ(friends_list.total, big);
  EXPECT_EQ(friends_list.rows[0][2], "1.5");
  EXPECT_EQ(friends_list.rows[0][3], big);
  EXPECT_EQ(friends_list.rows[0][4], big);
  const auto market =
      staff::ParseMarketList(R"({"d":[{"mz":"a","uin":"7","pr":")" + big + R"("}]})");
  ASSERT_EQ(market.size(), 1u);
  EXPECT_EQ(market[0].price, big);
}

}  // namespace
