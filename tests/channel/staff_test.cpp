// SPDX-License-Identifier: GPL-3.0-or-later
// The talent market, the hire with the arrangement that follows it, and the
// staff operations, through the binding table (按钮10, the menus "操作" and
// "员工操作") against the practice world's restaurant and market.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/bindings.h"
#include "app/game.h"
#include "app/operations.h"
#include "ladlewise_sim/test_world.h"
#include "ladlewise_sim/world_restaurant.h"
#include "platform/clock.h"
#include "platform/pump.h"
#include "platform/text.h"
#include "staff/staff_work.h"
#include "staff/talent_market.h"
#include "support/practice_client.h"
#include "support/session_test.h"
#include "support/time_scale.h"

namespace {

using sim::RequestKind;
using sim::RestaurantState;

const std::string kQq = std::to_string(sim::kDefaultPlayerQq);

class StaffTest : public test_support::SessionTest {
 protected:
  void SetUp() override {
    // Log lines end in the date-time text of their moment: a clock that
    // stands still keeps a second's turn-over from splitting them.
    world_.world().clock().Fix(now_);
    RestaurantState state;
    state.level = 12;
    state.staff = {{"10001", 2, 21600, 30000, "小明", 0}, {"10002", 1, 0, 30000, "小红", 0}};
    restaurant_ = sim::InstallRestaurant(world_.replies(), state);
    StartSession();
  }

  // The own refresh (level, staff list) and the market, as the user sees
  // them before acting.
  void Load() {
    game_->window.按钮2.Click();
    ASSERT_TRUE(
        platform::PumpUntil([&] { return game_->window.超级列表框2.RowCount() > 0; }, 20000));
    game_->window.按钮10.Click();
  }

  // The log line without its date-time text.
  std::string LogText(int line) const {
    const std::string& text = game_->log.Line(line);
    const std::string now = platform::DateTimeText(platform::EpochSecondsNow());
    return text.size() >= now.size() && text.ends_with(now)
               ? text.substr(0, text.size() - now.size())
               : "<no date-time: " + text + ">";
  }

  std::vector<std::string> StaffQqs() const {
    std::vector<std::string> qqs;
    for (const sim::StaffMember& m : restaurant_->State().staff) qqs.push_back(m.qq);
    return qqs;
  }

  const int64_t now_ = platform::EpochSecondsNow();
  platform::ScopedFixedClock clock_{now_};
  std::shared_ptr<sim::PlayerRestaurant> restaurant_;
};

TEST_F(StaffTest, MarketFillsTheListAndAnEmptyReplyEmptiesIt) {
  Load();
  const platform::ListView& market = game_->window.超级列表框5;
  ASSERT_EQ(market.RowCount(), 2);
  EXPECT_EQ(market.Cell(0, 0), "小王");
  EXPECT_EQ(market.Cell(0, 1), "30001");
  EXPECT_EQ(market.Cell(0, 2), "300");
  EXPECT_EQ(market.Cell(1, 0), "小李");
  const auto requests = world_.log().Requests(RequestKind::k好友市场);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].body, R"({"id":1,"start":0,"num":99999})");
  EXPECT_EQ(requests[0].site, 1);
  EXPECT_TRUE(game_->window.按钮10.enabled());

  for (const char* reply : {R"({"d":[]})", R"({"x":1})", "nothing"}) {
    SCOPED_TRACE(reply);
    world_.SetReply(RequestKind::k好友市场, reply);
    game_->window.按钮10.Click();
    EXPECT_EQ(market.RowCount(), 0);
  }
}

TEST_F(StaffTest, HireAsCookThenItsArrangementInsideTheHiresHandler) {
  Load();
  game_->window.超级列表框5.SetCurrentRow(0);
  game_->window.操作.Choose(1);  // "雇好友并安排为厨师"

  EXPECT_EQ(game_->session.安排选择, "厨师");
  const auto hires = world_.log().Requests(RequestKind::k雇佣好友);
  ASSERT_EQ(hires.size(), 1u);
  EXPECT_EQ(hires[0].body, R"({"id":1,"le":12,"num":1,"buin":"","fuin":"30001"})");
  EXPECT_EQ(hires[0].site, 1);
  const auto arranged = world_.log().Requests(RequestKind::k安排工作);
  ASSERT_EQ(arranged.size(), 1u);
  EXPECT_EQ(arranged[0].body, R"({"uin":")" + kQq + R"(","fuin":"30001","job":1})");
  EXPECT_EQ(arranged[0].site, 1);
  // The arrangement's line went in after the hire's, so it stands above.
  ASSERT_EQ(game_->log.LineCount(), 2);
  EXPECT_EQ(LogText(0), "安排工作为厨师成功！    ");
  EXPECT_EQ(LogText(1), "雇佣好友成功！    ");
  // The world took the candidate on as a cook.
  const RestaurantState s = restaurant_->State();
  ASSERT_EQ(s.staff.size(), 3u);
  EXPECT_EQ(s.staff[2].qq, "30001");
  EXPECT_EQ(s.staff[2].job, 1);
  EXPECT_EQ(s.coin, 12345 - 300);
}

TEST_F(StaffTest, ArrangementLogNamesTheJobItsRequestSent) {
  Load();
  game_->window.超级列表框5.SetCurrentRow(1);
  game_->window.操作.Choose(1);  // hire 小李 as a cook: arranged as a cook
  // Arranging again, late; the job is chosen anew meanwhile (as the menu
  // of another hire would). The line names the job that was sent.
  test_support::ScopedTimeScale real_time(1);
  world_.SetFault(RequestKind::k安排工作, sim::Fault::Late(500), 1);
  platform::Timer rechosen("rechosen");
  rechosen.on_tick = [&] {
    rechosen.SetPeriod(0);
    game_->session.安排选择 = "服务员";
  };
  rechosen.SetPeriod(1250);  // after the 1 s pause and the body, before the reply
  game_->window.操作.Choose(2);  // "安排"
  const auto arranged = world_.log().Requests(RequestKind::k安排工作);
  ASSERT_EQ(arranged.size(), 2u);
  EXPECT_EQ(arranged[1].Value("job"), "1");
  EXPECT_EQ(game_->session.安排选择, "服务员");
  EXPECT_EQ(LogText(0), "安排工作为厨师成功！    ");
}

TEST_F(StaffTest, HireWithoutARowOrTurnedDownArrangesNothing) {
  Load();
  game_->window.超级列表框5.SetCurrentRow(-1);
  game_->window.操作.Choose(1);
  EXPECT_EQ(game_->session.安排选择, "厨师") << "the menu entry sets the job even so";
  EXPECT_TRUE(world_.log().Requests(RequestKind::k雇佣好友).empty());

  world_.SetReply(RequestKind::k雇佣好友, R"({"e":1})");
  game_->window.超级列表框5.SetCurrentRow(1);
  game_->window.操作.Choose(0);
  EXPECT_EQ(game_->session.安排选择, "服务员");
  EXPECT_EQ(world_.log().Requests(RequestKind::k雇佣好友).size(), 1u);
  EXPECT_TRUE(world_.log().Requests(RequestKind::k安排工作).empty());
  EXPECT_EQ(game_->log.LineCount(), 0);
}

// The server answers nothing to work for someone who is not staff, and the
// start would retry that without end: "安排" on a market row never hired
// sends nothing, opens no connection and says why, once; one on the staff
// list goes out.
TEST_F(StaffTest, ArrangeOnlyForStaffOrAMemberHiredSince) {
  Load();
  const size_t connections = world_.server().accepted_connections();
  platform::ListView& market = game_->window.超级列表框5;
  market.SetCurrentRow(0);
  game_->window.操作.Choose(2);  // "安排" for 小王, never hired
  EXPECT_TRUE(world_.log().Requests(RequestKind::k安排工作).empty());
  ASSERT_EQ(game_->log.LineCount(), 1);
  EXPECT_EQ(LogText(0), "请求未发送（安排工作）：fuin " + market.Cell(0, 1) + " 不是本店员工，请先雇佣   ");

  // A member of the staff who stands in the market list as well.
  market.SetCell(0, 1, "10001");
  game_->window.操作.Choose(2);
  const auto arranged = world_.log().Requests(RequestKind::k安排工作);
  ASSERT_EQ(arranged.size(), 1u);
  EXPECT_EQ(arranged[0].Value("fuin"), "10001");
  // Accepted in the order of the connects: the refused one's, had it
  // opened one, came before this.
  EXPECT_EQ(world_.server().accepted_connections() - connections, 1u);
}

TEST_F(StaffTest, ArrangeSendsTheLastJobChosenForTheCurrentMarketRow) {
  Load();
  // Hire 小李 as a waiter, then arrange again as chosen last.
  game_->window.超级列表框5.SetCurrentRow(1);
  game_->window.操作.Choose(0);
  game_->window.操作.Choose(2);  // "安排"
  const auto arranged = world_.log().Requests(RequestKind::k安排工作);
  ASSERT_EQ(arranged.size(), 2u);
  for (const sim::Request& r : arranged) {
    EXPECT_EQ(r.body, R"({"uin":")" + kQq + R"(","fuin":"30002","job":2})");
  }
  EXPECT_EQ(LogText(0), "安排工作为服务员成功！    ");
  // Any other text than "厨师" sends 2 as well.
  EXPECT_EQ(staff::StaffAction::RequestBody(staff::StaffWork::kArrange, game_->session, "1").text(),
            R"({"uin":")" + kQq + R"(","fuin":"1","job":2})");
}

TEST_F(StaffTest, ReplenishAndDismissActOnTheStaffListsCurrentRow) {
  Load();
  restaurant_->Update([](RestaurantState& s) { s.staff[1].stamina_left = 100; });
  platform::ListView& staff = game_->window.超级列表框2;
  staff.SetCurrentRow(1);
  game_->window.员工操作.Choose(0);  // "补充体力"
  const auto replenished = world_.log().Requests(RequestKind::k补充);
  ASSERT_EQ(replenished.size(), 1u);
  EXPECT_EQ(replenished[0].body, R"({"fuin":"10002","uin":")" + kQq + R"(","fid":1})");
  EXPECT_EQ(replenished[0].site, 1);
  EXPECT_EQ(LogText(0), "补充好友成功！    ");
  EXPECT_EQ(restaurant_->State().staff[1].stamina_left, 43200);

  staff.SetCurrentRow(0);
  game_->window.员工操作.Choose(1);  // "解雇"
  const auto dismissed = world_.log().Requests(RequestKind::k解除);
  ASSERT_EQ(dismissed.size(), 1u);
  EXPECT_EQ(dismissed[0].body, R"({"fuin":"10001","uin":")" + kQq + R"("})");
  EXPECT_EQ(LogText(0), "解雇好友成功！    ");
  EXPECT_EQ(StaffQqs(), std::vector<std::string>{"10002"});
  EXPECT_EQ(game_->log.LineCount(), 2);
  // The list itself changes only with the next refresh.
  EXPECT_EQ(staff.RowCount(), 2);
}

TEST_F(StaffTest, TheRowCurrentWhenTheConnectionIsMadeIsTheOneActedOn) {
  Load();
  platform::ListView& staff = game_->window.超级列表框2;
  staff.SetCurrentRow(0);
  // During the start's 1 s pause the user picks the other row.
  platform::Timer pick("pick");
  pick.on_tick = [&] {
    pick.SetPeriod(0);
    staff.SetCurrentRow(1);
  };
  pick.SetPeriod(300);  // well inside the 1 s pause
  game_->window.员工操作.Choose(0);
  const auto replenished = world_.log().Requests(RequestKind::k补充);
  ASSERT_EQ(replenished.size(), 1u);
  EXPECT_EQ(replenished[0].Value("fuin"), "10002");
}

TEST_F(StaffTest, WithoutACurrentRowNothingIsSentAfterThePause) {
  Load();
  game_->window.超级列表框2.SetCurrentRow(-1);
  game_->window.超级列表框5.SetCurrentRow(-1);
  const uint64_t start = platform::TickCount();
  game_->window.员工操作.Choose(0);
  game_->window.员工操作.Choose(1);
  game_->window.操作.Choose(2);
  // Three 1 s pauses, scaled by 10.
  EXPECT_GE(platform::TickCount() - start, 3 * 100u - 5);
  for (RequestKind kind : {RequestKind::k补充, RequestKind::k解除, RequestKind::k安排工作}) {
    EXPECT_TRUE(world_.log().Requests(kind).empty());
  }
  EXPECT_EQ(game_->log.LineCount(), 0);
}

TEST_F(StaffTest, RepliesWithoutTheirMarkAreSilent) {
  Load();
  // "r" for an arrangement or a dismissal, "pr" for a replenishment: a
  // replenishment reply with only "r" in it fails.
  world_.SetReply(RequestKind::k补充, R"({"r":1})");
  world_.SetReply(RequestKind::k解除, R"({"e":1})");
  game_->window.超级列表框2.SetCurrentRow(0);
  game_->window.员工操作.Choose(0);
  game_->window.员工操作.Choose(1);
  EXPECT_EQ(world_.log().Requests(RequestKind::k补充).size(), 1u);
  EXPECT_EQ(world_.log().Requests(RequestKind::k解除).size(), 1u);
  EXPECT_EQ(game_->log.LineCount(), 0);
}

TEST_F(StaffTest, RightClicksPopTheirMenus) {
  game_->window.超级列表框5.on_right_click();
  game_->window.超级列表框2.on_right_click();
  game_->window.超级列表框2.on_right_click();
  EXPECT_EQ(game_->window.操作.popup_count(), 1);
  EXPECT_EQ(game_->window.员工操作.popup_count(), 2);
}

}  // namespace
