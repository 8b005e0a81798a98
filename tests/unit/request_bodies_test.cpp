// SPDX-License-Identifier: GPL-3.0-or-later
// The request bodies of the own restaurant, the recipes and the staff, byte
// for byte as the game reads them, and the values each refuses to send.
#include <gtest/gtest.h>

#include <string>

#include "protocol/body_writer.h"
#include "restaurant/add_ingredients.h"
#include "restaurant/buy_ingredients.h"
#include "restaurant/own_refresh.h"
#include "restaurant/recipes.h"
#include "shell/session_state.h"
#include "staff/staff_work.h"
#include "staff/talent_market.h"

namespace {

using protocol::Body;
using restaurant::AddIngredients;
using restaurant::BuyIngredients;
using staff::Hiring;
using staff::StaffAction;
using staff::StaffWork;

// A session from which the bodies below can be built. The refusal cases start from it and spoil
// one field each, so the reason they get can come from that field alone.
shell::SessionState Session() {
  shell::SessionState s;
  s.我的求求 = "123456789";
  s.我的等级 = "12";
  s.待添加ID = "5";
  s.待添加数量 = "80";
  s.purchase_dish_id = "3";
  s.安排选择 = "厨师";
  return s;
}

TEST(RequestBodies, AsTheGameReadsThem) {
  const shell::SessionState s = Session();
  struct Case {
    const char* what;
    Body body;
    const char* text;
  };
  // The bodies are compared as text, so the order of members and the quoting count: uin goes out
  // quoted, did as a bare number. In the top-up, n is what the dish lacks of 2100: with 80 left,
  // 2100 - 80 = 2020. The purchase amount "0012" is written as 12, since JSON numbers cannot start
  // with zeros.
  const Case cases[] = {
      {"own refresh", restaurant::OwnRefresh::RequestBody(s), R"({"id":1,"cid":1,"qq":"123456789"})"},
      {"recipes", restaurant::Recipes::RequestBody(s),
       R"({"num":100,"start":1,"s":0,"id":1,"uin":"123456789"})"},
      {"top-up", AddIngredients::RequestBody(s),
       R"({"uin":"123456789","nf":0,"n":2020,"id":1,"did":5,"pos":0})"},
      {"farm crops", BuyIngredients::FarmCropsBody(s), R"({"uin":"123456789","did":3})"},
      {"purchase with crops", BuyIngredients::PurchaseBody(s, "1050", true),
       R"({"id":1,"n":1050,"did":3,"nf":1,"uin":"123456789"})"},
      {"purchase, leading zeros dropped", BuyIngredients::PurchaseBody(s, "0012", false),
       R"({"id":1,"n":12,"did":3,"nf":0,"uin":"123456789"})"},
      {"market", staff::TalentMarket::RequestBody(), R"({"id":1,"start":0,"num":99999})"},
      {"hire", Hiring::RequestBody(s, "30002"),
       R"({"id":1,"le":12,"num":1,"buin":"","fuin":"30002"})"},
      {"arrange as cook", StaffAction::RequestBody(StaffWork::kArrange, s, "30002"),
       R"({"uin":"123456789","fuin":"30002","job":1})"},
      {"replenish", StaffAction::RequestBody(StaffWork::kReplenish, s, "30003"),
       R"({"fuin":"30003","uin":"123456789","fid":1})"},
      {"dismiss", StaffAction::RequestBody(StaffWork::kDismiss, s, "30003"), R"({"fuin":"30003","uin":"123456789"})"},
  };
  for (const Case& c : cases) {
    // The reason is printed on failure, which tells which member was refused.
    EXPECT_FALSE(c.body.refused()) << c.what << ": " << c.body.reason();
    EXPECT_EQ(c.body.text(), c.text) << c.what;
  }
}

TEST(RequestBodies, RefuseWhatCannotStandInThem) {
  struct Case {
    const char* what;
    Body body;
    const char* reason;
  };
  // Gives each case a fresh session with one change applied; it is returned by value, so no case
  // sees another's change.
  const auto with = [](auto change) {
    shell::SessionState s = Session();
    change(s);
    return s;
  };
  // The reason names the member and then what is wrong with it. A did of "0" is an integer but out
  // of range, while an empty one is no integer. A full dish, 2100 left, would make n 0. The
  // garbled id shows why ids are parsed and not pasted in: its comma and quotes would add a second
  // member to the JSON.
  const Case cases[] = {
      // The top-up's guard, as the connection is up: no dish, a full one.
      {"top-up without a dish", AddIngredients::RequestBody(with([](auto& s) { s.待添加ID = "0"; })),
       "did 超出范围"},
      {"top-up of a full dish",
       AddIngredients::RequestBody(with([](auto& s) { s.待添加数量 = "2100"; })), "n 超出范围"},
      {"top-up of a garbled id",
       AddIngredients::RequestBody(with([](auto& s) { s.待添加ID = "5,\"x\":1"; })), "did 不是整数"},
      {"purchase emptied", BuyIngredients::PurchaseBody(Session(), "", false),
       "n 不是大于0的整数"},
      {"purchase of 0", BuyIngredients::PurchaseBody(Session(), "0", false), "n 不是大于0的整数"},
      {"farm crops without a recipe",
       BuyIngredients::FarmCropsBody(with([](auto& s) { s.purchase_dish_id = ""; })),
       "did 不是整数"},
      {"hire before the level is known",
       Hiring::RequestBody(with([](auto& s) { s.我的等级 = "0"; }), "30002"), "le 超出范围"},
      // A member of staff or a candidate is named by a QQ number.
      {"hire of a cell with a quote", Hiring::RequestBody(Session(), "300\"02"),
       "fuin 不是QQ号码"},
      {"arrange with no row current", StaffAction::RequestBody(StaffWork::kArrange, Session(), ""),
       "fuin 不是QQ号码"},
      {"dismissal of a name", StaffAction::RequestBody(StaffWork::kDismiss, Session(), "阿福"),
       "fuin 不是QQ号码"},
      {"replenish of a non-ASCII cell", StaffAction::RequestBody(StaffWork::kReplenish, Session(), "好友"),
       "fuin 不是QQ号码"},
      {"refresh before the login", restaurant::OwnRefresh::RequestBody(shell::SessionState()),
       "qq 含有不能发送的字符"},
  };
  // Checking the reason as well as the refusal catches a body turned down over the wrong member,
  // which refused() alone would let pass.
  for (const Case& c : cases) {
    EXPECT_TRUE(c.body.refused()) << c.what;
    EXPECT_EQ(c.body.reason(), c.reason) << c.what;
  }
}

}  // namespace
