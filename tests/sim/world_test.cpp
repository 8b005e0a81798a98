// SPDX-License-Identifier: GPL-3.0-or-later
// What the world knows of the people and things a request may name, and
// how its replies keep that up to date.
#include "ladlewise_sim/world.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "ladlewise_sim/reply_table.h"
#include "ladlewise_sim/world_restaurant.h"
#include "support/frames.h"

namespace sim {
namespace {

TEST(WorldKnows, FriendsBySiteWithTheirSites) {
  World world;
  world.AddFriend(40001, kSite1);
  world.AddFriend(40001, kSite2);
  world.SetFriends(kSite2, {10001, 10002});
  EXPECT_EQ(world.friends(),
            (std::map<uint32_t, uint8_t>{{10001, kSite2}, {10002, kSite2}, {40001, kSite1}}));
  // A new list of one site leaves the other site's friends alone.
  world.SetFriends(kSite1, {20001});
  world.SetFriends(kSite2, {10002});
  EXPECT_EQ(world.friends(), (std::map<uint32_t, uint8_t>{{10002, kSite2}, {20001, kSite1}}));
}

TEST(WorldKnows, GarbageIsReplacedPerOwner) {
  World world;
  world.AddGarbage({"123456", 20001, 4, 7});
  world.SetGarbage(world.player_qq(), {{"12345678901", 0, 5, 9}});
  world.SetGarbage(world.player_qq(), {{"12345678902", 0, 1, 2}});
  const auto garbage = world.garbage();
  ASSERT_EQ(garbage.size(), 2u);
  EXPECT_EQ(garbage[0].id, "123456");
  EXPECT_EQ(garbage[1].id, "12345678902");
  EXPECT_EQ(garbage[1].owner, world.player_qq());
}

TEST(WorldKnows, TheCheckContextIsASnapshotOfItAll) {
  World world;
  world.clock().Fix(1700000000);
  world.IssueSession(world.player_qq(), "@AbCdEfGhI");
  world.AddFriend(20001, kSite1);
  world.AddGarbage({"123456", 20001, 4, 7});
  world.SetCandidates({30001});
  world.SetStaff({10001});
  const CheckContext c = world.MakeCheckContext();
  EXPECT_EQ(c.player_qq, kDefaultPlayerQq);
  EXPECT_EQ(c.signing_key, kDefaultSigningKey);
  EXPECT_EQ(c.now, 1700000000);
  EXPECT_EQ(c.sessions.size(), 1u);
  EXPECT_EQ(c.friends.at(20001), kSite1);
  ASSERT_EQ(c.garbage.size(), 1u);
  EXPECT_EQ(c.garbage[0].x, 4);
  EXPECT_EQ(c.candidates, std::set<uint32_t>{30001});
  EXPECT_EQ(c.staff, std::set<uint32_t>{10001});
}

// A session key lives its lifetime by the world's clock from its sign-in;
// after that its frames are refused as a dead session's, while a key
// issued later still works. Lifetime 0 keeps every key.
TEST(WorldKnows, ASessionPastItsLifetimeIsRefusedAsExpired) {
  World world({.session_lifetime_s = 600});
  world.clock().Fix(1700000000);
  world.IssueSession(world.player_qq(), "@OldKey123");
  world.clock().Advance(300);
  world.IssueSession(world.player_qq(), "@NewKey456");

  const auto frame_with = [&](const std::string& key) {
    sim_test::FrameParts parts;
    parts.key = key;
    parts.timestamp = static_cast<uint32_t>(world.Now());
    return sim_test::BuildFrame(parts);
  };
  world.clock().Advance(299);  // the old key's 599th second
  EXPECT_TRUE(CheckFrame(frame_with("@OldKey123"), world.MakeCheckContext()).ok());
  world.clock().Advance(1);
  const FrameCheck old_key = CheckFrame(frame_with("@OldKey123"), world.MakeCheckContext());
  ASSERT_FALSE(old_key.ok());
  EXPECT_EQ(old_key.violation.rfind(kExpiredSession, 0), 0u) << old_key.violation;
  EXPECT_TRUE(CheckFrame(frame_with("@NewKey456"), world.MakeCheckContext()).ok());
  EXPECT_EQ(world.sessions().size(), 1u);

  world.SetSessionLifetime(0);
  EXPECT_TRUE(CheckFrame(frame_with("@OldKey123"), world.MakeCheckContext()).ok());
}

// The own refresh tells the world whom "epl" lists and which placed garbage
// "ru" shows (items whose id is longer than 10 bytes, with an X and a Y);
// raw member text set by a test counts as much as the state's fields.
TEST(WorldKnows, TheOwnRefreshPublishesItsStaffAndPlacedGarbage) {
  World world;
  RestaurantState state;
  state.staff = {{"10001", 2, 0, 300, "小明", 0}, {"90001", 1, 0, 300, "阿福", 1}};
  state.garbage = "1,2~12345678901,5,9~1234567890,1,1~12345678902,x,1~";
  PlayerRestaurant restaurant(state);
  restaurant.RefreshReply(world);
  EXPECT_EQ(world.staff(), (std::set<uint32_t>{10001, 90001}));
  auto garbage = world.garbage();
  ASSERT_EQ(garbage.size(), 1u);
  EXPECT_EQ(garbage[0].id, "12345678901");
  EXPECT_EQ(garbage[0].owner, world.player_qq());
  EXPECT_EQ(garbage[0].x, 5);
  EXPECT_EQ(garbage[0].y, 9);

  restaurant.Update([](RestaurantState& s) {
    s.SetText("epl", "10002,1,0,0,1700000000,0,小红,0\t");
    s.Omit("ru");
  });
  restaurant.RefreshReply(world);
  EXPECT_EQ(world.staff(), std::set<uint32_t>{10002});
  EXPECT_TRUE(world.garbage().empty());
}

TEST(WorldKnows, TheDefaultListsAndMarketPublishWhomTheyList) {
  World world;
  ReplyTable replies;
  Request request;
  for (RequestKind kind : {RequestKind::k刷好友1, RequestKind::k刷好友2, RequestKind::k好友市场}) {
    request.kind = kind;
    replies.Produce(request, world);
  }
  EXPECT_EQ(world.friends(),
            (std::map<uint32_t, uint8_t>{
                {10001, kSite2}, {10002, kSite2}, {20001, kSite1}, {20002, kSite1}}));
  EXPECT_EQ(world.candidates(), (std::set<uint32_t>{30001, 30002}));
}

Request Asking(RequestKind kind, std::vector<BodyField> fields) {
  Request r;
  r.kind = kind;
  r.fields = std::move(fields);
  return r;
}

// What the checker is given follows the world's state as the game changes
// it: the dishes are those the last replies showed, a top-up fills its
// slot, a dismissal takes the member off the staff.
TEST(WorldKnows, WhatTheLastRepliesShowedAndTheRequestsSinceChanged) {
  World world;
  ReplyTable replies;
  auto restaurant = InstallRestaurant(replies, RestaurantState{});  // slots 3: 120, 5: 80
  replies.Produce(Asking(RequestKind::k刷自己, {}), world);
  CheckContext c = world.MakeCheckContext();
  EXPECT_EQ(c.level, 12);
  EXPECT_EQ(c.slot_portions, (std::map<int64_t, int64_t>{{3, 120}, {5, 80}}));
  EXPECT_EQ(c.dishes, (std::set<int64_t>{3, 5}));

  const std::string q = std::to_string(world.player_qq());
  replies.Produce(Asking(RequestKind::k加食材, {{"uin", q, JsonType::kString},
                                                {"nf", "0", JsonType::kNumber},
                                                {"n", "2020", JsonType::kNumber},
                                                {"id", "1", JsonType::kNumber},
                                                {"did", "5", JsonType::kNumber},
                                                {"pos", "0", JsonType::kNumber}}),
                  world);
  EXPECT_EQ(world.MakeCheckContext().slot_portions.at(5), 2100);

  replies.Produce(Asking(RequestKind::k菜谱, {}), world);
  EXPECT_EQ(world.dishes(), (std::set<int64_t>{3, 5, 7, 10, 12}));
  // Dish 3 leaves the slots and 10 and 12 the recipes: no longer known.
  restaurant->Update([](RestaurantState& s) {
    s.dishes[0] = {-1, 0};
    s.recipes = {7};
  });
  replies.Produce(Asking(RequestKind::k刷自己, {}), world);
  replies.Produce(Asking(RequestKind::k菜谱, {}), world);
  EXPECT_EQ(world.dishes(), (std::set<int64_t>{5, 7}));

  EXPECT_TRUE(world.staff().count(10001));
  replies.Produce(Asking(RequestKind::k解除,
                         {{"fuin", "10001", JsonType::kString}, {"uin", q, JsonType::kString}}),
                  world);
  EXPECT_FALSE(world.staff().count(10001));
}

}  // namespace
}  // namespace sim
