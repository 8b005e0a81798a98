// SPDX-License-Identifier: GPL-3.0-or-later
// The friend visit end to end: a left click on a row of 超级列表框3 (filled
// by the friend lists) through the binding table, the channel 读好友 and
// the meal and cleanings it starts, against the practice world's friends,
// whose restaurants the meal and the cleanings change.
#include "friends/visit.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/bindings.h"
#include "app/game.h"
#include "app/operations.h"
#include "ladlewise_sim/test_world.h"
#include "ladlewise_sim/world_friends.h"
#include "platform/pump.h"
#include "support/practice_client.h"
#include "support/reply_watch.h"
#include "support/session_test.h"
#include "support/time_scale.h"

namespace {

using sim::RequestKind;

const std::string kMe = std::to_string(sim::kDefaultPlayerQq);

class VisitTest : public test_support::SessionTest {
 protected:
  void SetUp() override {
    sim::FriendsState state = sim::QuietFriends();
    // 小刚 (20001, 空间): fewer ingredients (39) than the least figure (40),
    // two counted pieces and one placed item.
    sim::FriendRestaurantState& r = state.friends[2].restaurant;
    r.name = "小刚饭庄";
    r.ingredients = 39;
    r.garbage = "0,2~12345678901,4,7~";
    friends_ = sim::InstallFriends(world_.replies(), state);
    StartSession();
    game_->window.按钮11.Click();
    ASSERT_TRUE(platform::PumpUntil([&] { return game_->log.LineCount() >= 2; }, 20000));
  }

  // Clicks the row of `name` and returns once the visit's reply has been
  // acted on and its last pause is over.
  void VisitRow(const std::string& name) {
    platform::ListView& list = game_->window.超级列表框3;
    int row = 0;
    while (row < list.RowCount() && list.Cell(row, 0) != name) ++row;
    ASSERT_LT(row, list.RowCount()) << name;
    const size_t visits = world_.log().Requests(RequestKind::k读好友).size();
    game_->window.标签12.SetText("");
    list.SetCurrentRow(row);
    list.on_left_click();
    ASSERT_TRUE(platform::PumpUntil([&] { return game_->window.标签12.text() != ""; }, 20000));
    ASSERT_GE(world_.log().Requests(RequestKind::k读好友).size(), visits + 1);
    // The handler runs to its end inside this wait (its steps are nested
    // in it); afterwards nothing more may come.
    const size_t after = world_.log().RequestCount();
    platform::PumpWait(3000000);
    EXPECT_EQ(world_.log().RequestCount(), after) << "the visit went on after it was over";
  }

  std::vector<RequestKind> VisitKinds() {
    std::vector<RequestKind> kinds;
    for (const sim::Request& r : world_.log().Requests()) {
      if (r.kind != RequestKind::k刷好友1 && r.kind != RequestKind::k刷好友2)
        kinds.push_back(r.kind);
    }
    return kinds;
  }

  std::shared_ptr<sim::Friends> friends_;
};

TEST_F(VisitTest, EatsThenCleansEachPieceThenThePlacedItemOneAfterAnother) {
  VisitRow("小刚");
  using K = RequestKind;
  EXPECT_EQ(VisitKinds(), (std::vector<K>{K::k读好友, K::k蹭饭, K::k给好友打扫垃圾,
                                          K::k给好友打扫垃圾, K::k公共扫垃圾}));
  const auto requests = world_.log().Requests();
  for (const sim::Request& r : requests) {
    if (r.kind == K::k读好友) {
      EXPECT_EQ(r.body, R"({"cid":1,"id":1,"qq":"20001"})");
    }
    if (r.kind == K::k公共扫垃圾) {
      EXPECT_EQ(r.body,
                R"({"ruin":"12345678901","fuin":"20001","x":4,"uin":")" + kMe + R"(","y":7})");
    }
    if (r.kind != K::k刷好友1) {
      EXPECT_EQ(r.site, 1) << r.channel;
    }
  }
  // Each operation's reply was handled before the next one started: the
  // log holds their lines in order (newest on top).
  const shell::OperationsLog& log = game_->log;
  ASSERT_EQ(log.LineCount(), 6);
  EXPECT_TRUE(log.Line(3).starts_with("成功到好友小刚打包3份饭菜，价值150大洋   ")) << log.Line(3);
  EXPECT_TRUE(log.Line(2).starts_with("给好友小刚打扫垃圾成功经验+10！    ")) << log.Line(2);
  EXPECT_TRUE(log.Line(1).starts_with("给好友小刚打扫垃圾成功经验+10！    ")) << log.Line(1);
  EXPECT_TRUE(log.Line(0).starts_with("给好友小刚打扫垃圾成功,G经验+10！    ")) << log.Line(0);
  EXPECT_EQ(game_->session.今经验, "30");
  EXPECT_EQ(game_->session.今金币, "150");

  shell::MainWindow& w = game_->window;
  EXPECT_EQ(w.标签6.text(), "小刚");
  EXPECT_EQ(w.标签12.text(), "小刚饭庄");
  EXPECT_EQ(w.标签14.text(), "可以蹭饭");
  EXPECT_EQ(game_->session.标签11, "20001");
  EXPECT_EQ(game_->session.类型, "空间");
  EXPECT_EQ(game_->session.垃圾类型, "好友");
  EXPECT_EQ(game_->session.垃圾ID, "12345678901");

  // The world's restaurant has lost its garbage and three portions.
  const auto restaurant = friends_->Restaurant(20001);
  ASSERT_TRUE(restaurant);
  EXPECT_EQ(restaurant->garbage, "");
  EXPECT_EQ(restaurant->portions, 27);
}

TEST_F(VisitTest, AnyFailingEatingTestOrAnUntickedBoxGivesNoMeal) {
  struct Case {
    const char* what;
    std::function<void(sim::FriendRestaurantState&)> change;
    const char* label;
    bool untick = false;
  };
  const Case cases[] = {
      {"sf empty", [](auto& r) { r.figures = ""; }, "目前不可以蹭饭"},
      {"sf holds the user", [](auto& r) { r.figures = "7," + kMe + ",40~"; }, "目前不可以蹭饭"},
      {"two fields", [](auto& r) { r.figures = "7,40~"; }, "目前不可以蹭饭"},
      {"tn 0", [](auto& r) { r.ingredients = 0; }, "目前不可以蹭饭"},
      {"tn equals the least", [](auto& r) { r.ingredients = 40; }, "目前不可以蹭饭"},
      {"是否蹭饭 unticked", [](auto&) {}, "可以蹭饭", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    friends_->Update([&](sim::FriendsState& s) {
      s.friends[2].restaurant = {};
      s.friends[2].restaurant.ingredients = 39;
      c.change(s.friends[2].restaurant);
    });
    game_->window.选择框1.SetChecked(!c.untick);
    game_->window.标签14.SetText("是否可以蹭饭");
    VisitRow("小刚");
    EXPECT_EQ(game_->window.标签14.text(), c.label);
  }
  EXPECT_TRUE(world_.log().Requests(RequestKind::k蹭饭).empty());
  EXPECT_EQ(game_->session.今金币, "0");
}

TEST_F(VisitTest, AReplyInThreeChunksIsActedOnOnceWhenItsEndArrives) {
  world_.SetFault(RequestKind::k读好友, sim::Fault::Chunked(3, 300), 1);
  VisitRow("小刚");
  EXPECT_EQ(game_->session.连接超时, "完成");
  EXPECT_EQ(world_.log().Requests(RequestKind::k蹭饭).size(), 1u);
  EXPECT_EQ(world_.log().Requests(RequestKind::k公共扫垃圾).size(), 1u);
}

TEST_F(VisitTest, AVisitStartedInsideAnotherLeavesTheFirstCleaningItsOwnFriend) {
  // Right after the first friend cleaning's reply, a click on 小明 (校友)
  // starts a second visit nested in the first one's garbage loop.
  protocol::RequestChannel& channel = game_->channels.给好友打扫垃圾;
  bool clicked = false;
  test_support::WatchReplies(channel, [&](const std::string& text, const auto& handle) {
    handle(text);
    if (clicked) return;
    clicked = true;
    platform::ListView& list = game_->window.超级列表框3;
    for (int row = 0; row < list.RowCount(); ++row) {
      if (list.Cell(row, 0) == "小明") list.SetCurrentRow(row);
    }
    list.on_left_click();
  });
  VisitRow("小刚");
  ASSERT_TRUE(clicked);
  std::vector<std::string> cleanings;
  for (const sim::Request& r : world_.log().Requests()) {
    if (r.kind == RequestKind::k给好友打扫垃圾 || r.kind == RequestKind::k公共扫垃圾) {
      cleanings.push_back(r.Value("fuin") + "@" + std::to_string(r.site));
    }
  }
  EXPECT_EQ(cleanings, (std::vector<std::string>{"20001@1", "20001@1", "20001@1"}));
  const auto visits = world_.log().Requests(RequestKind::k读好友);
  ASSERT_EQ(visits.size(), 2u);
  EXPECT_EQ(visits[1].Value("qq"), "10001");
  EXPECT_EQ(visits[1].site, 2);
  EXPECT_EQ(game_->session.今经验, "30");
}

TEST_F(VisitTest, AClickInsideTheDataWaitLeavesTheFirstReplyItsOwnFriend) {
  // The click must land inside the 20 ms data wait of 小刚's reply (after
  // its end has arrived, before it is handed over): the program's own
  // durations, and a 1 ms timer that clicks 小明 the first time it finds
  // the complete reply in the buffer and nothing shown yet. A busy machine
  // may keep the timer from meeting that wait; the visit is then tried
  // again, on a restaurant set up afresh.
  test_support::ScopedTimeScale real_time(1);
  bool clicked = false;
  const int timer = platform::Loop().StartTimer(1, [&] {
    if (clicked || game_->session.visit_reply.find("}\x05\x06") == std::string::npos ||
        !game_->window.标签12.text().empty()) {
      return;
    }
    clicked = true;
    platform::ListView& list = game_->window.超级列表框3;
    for (int row = 0; row < list.RowCount(); ++row) {
      if (list.Cell(row, 0) == "小明") list.SetCurrentRow(row);
    }
    list.on_left_click();
  });
  std::size_t first = 0;
  for (int tries = 0; tries < 5 && !clicked; ++tries) {
    friends_->Update(
        [](sim::FriendsState& s) { s.friends[2].restaurant.garbage = "12345678901,4,7~"; });
    first = world_.log().RequestCount();
    VisitRow("小刚");
  }
  platform::Loop().StopTimer(timer);
  ASSERT_TRUE(clicked) << "the timer never met the data wait";

  // The requests of the last try: the newest ones since `first`.
  const std::vector<sim::Request> all = world_.log().Requests();
  const auto since = static_cast<std::ptrdiff_t>(world_.log().RequestCount() - first);
  ASSERT_LE(since, static_cast<std::ptrdiff_t>(all.size()));
  const std::vector<sim::Request> requests(all.end() - since, all.end());
  std::vector<std::string> visits;
  // 小明's visit ran to its end inside the wait; then 小刚's reply was
  // acted on in 小刚's name, on his site.
  std::vector<std::string> acts;
  for (const sim::Request& r : requests) {
    if (r.kind == RequestKind::k读好友) visits.push_back(r.Value("qq"));
    if (r.kind == RequestKind::k蹭饭 || r.kind == RequestKind::k公共扫垃圾) {
      acts.push_back(r.channel + " " + r.Value("fuin") + "@" + std::to_string(r.site));
    }
  }
  EXPECT_EQ(visits, (std::vector<std::string>{"20001", "10001"}));
  EXPECT_EQ(acts, (std::vector<std::string>{"蹭饭 20001@1", "公共扫垃圾 20001@1"}));
  const shell::OperationsLog& log = game_->log;
  ASSERT_GE(log.LineCount(), 2);
  EXPECT_TRUE(log.Line(1).starts_with("成功到好友小刚打包")) << log.Line(1);
  EXPECT_TRUE(log.Line(0).starts_with("给好友小刚打扫垃圾成功,G经验+10！")) << log.Line(0);
  EXPECT_EQ(game_->window.标签12.text(), "小刚饭庄");
  EXPECT_EQ(game_->window.标签6.text(), "小刚");
}

TEST_F(VisitTest, AGarbageItemItsCleaningCouldNotCarryIsSkippedAndTheRestCleaned) {
  friends_->Update([](sim::FriendsState& s) {
    s.friends[2].restaurant.garbage =
        "12345678901,-4,7~0,1~12345678902,4,99999999999~12345678903,4,7~";
  });
  VisitRow("小刚");
  using K = RequestKind;
  EXPECT_EQ(VisitKinds(),
            (std::vector<K>{K::k读好友, K::k蹭饭, K::k给好友打扫垃圾, K::k公共扫垃圾}));
  const auto pub = world_.log().Requests(K::k公共扫垃圾);
  ASSERT_EQ(pub.size(), 1u);
  EXPECT_EQ(pub[0].Value("ruin"), "12345678903");
}

TEST_F(VisitTest, AClickWithoutACurrentRowDoesNothing) {
  game_->window.超级列表框3.SetCurrentRow(-1);
  game_->window.超级列表框3.on_left_click();
  platform::PumpWait(500000);
  EXPECT_TRUE(world_.log().Requests(RequestKind::k读好友).empty());
  EXPECT_EQ(game_->session.标签6, "名称");
}

}  // namespace
