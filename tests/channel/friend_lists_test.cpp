// SPDX-License-Identifier: GPL-3.0-or-later
// Both friend lists end to end: 按钮11, 按钮3 and 按钮9 through the binding
// table, the channels 刷好友1 and 刷好友2 over loopback TCP against the
// practice world, the rows of 超级列表框3 and the log lines.
#include "friends/friend_lists.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/bindings.h"
#include "app/game.h"
#include "app/operations.h"
#include "ladlewise_sim/test_world.h"
#include "platform/pump.h"
#include "platform/text.h"
#include "support/practice_client.h"
#include "support/session_test.h"

namespace {

using sim::RequestKind;

// A list reply: "totalnum" and one friend per (QQ, name), the player first.
std::string ListReply(int total, const std::vector<std::pair<int, std::string>>& friends) {
  std::string d = R"({"uin":123456789,"mz":"我自己","s":1,"exp":1,"coin":1,"ts":1,"es":1})";
  for (const auto& [qq, name] : friends) {
    d += R"(,{"uin":)" + std::to_string(qq) + R"(,"mz":")" + name +
         R"(","s":2,"exp":10,"coin":20,"ts":1,"es":0})";
  }
  return R"({"totalnum":)" + std::to_string(total) + R"(,"d":[)" + d + "]}";
}

class FriendListsTest : public test_support::SessionTest {
 protected:
  void SetUp() override {
    world_.SetReply(RequestKind::k刷好友1, ListReply(3, {{10001, "小明"}, {10002, "小红"}}));
    world_.SetReply(RequestKind::k刷好友2, ListReply(57, {{20001, "小刚"}}));
    StartSession();
  }

  // Column 0 and column 7 of every row, as "name/site".
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    const platform::ListView& list = game_->window.超级列表框3;
    for (int r = 0; r < list.RowCount(); ++r)
      rows.push_back(list.Cell(r, 0) + "/" + list.Cell(r, 7));
    return rows;
  }

  // Pumps until the log has `lines` lines (each complete reply writes one).
  void WaitForLines(int lines) {
    ASSERT_TRUE(platform::PumpUntil([&] { return game_->log.LineCount() >= lines; }, 20000))
        << "only " << game_->log.LineCount() << " log lines";
  }
};

TEST_F(FriendListsTest, BothListsGiveThePengyouRowsThenTheQzoneRows) {
  const int64_t before = platform::EpochSecondsNow();
  game_->window.按钮11.Click();
  EXPECT_TRUE(game_->window.按钮11.enabled());
  WaitForLines(2);
  const int64_t after = platform::EpochSecondsNow();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"小明/校友", "小红/校友", "小刚/空间"}));
  const platform::ListView& list = game_->window.超级列表框3;
  EXPECT_EQ(list.Cell(2, 1), "鲁");
  EXPECT_EQ(list.Cell(2, 2), "10") << "exp under 经验";
  EXPECT_EQ(list.Cell(2, 3), "20") << "coin under 金币";
  EXPECT_EQ(list.Cell(2, 4), "20001");
  EXPECT_EQ(list.Cell(2, 6), "可以蹭饭了");

  // The 校友 line first, so it is below the 空间 line.
  bool stamped = false;
  for (int64_t t = before; t <= after; ++t) {
    stamped |= game_->log.Line(1) == "共刷新出校友好友3人   " + platform::DateTimeText(t) &&
               game_->log.Line(0).starts_with("共刷新出空间好友57人   ");
  }
  EXPECT_TRUE(stamped) << game_->log.Line(1) << " / " << game_->log.Line(0);

  const auto pengyou = world_.log().Requests(RequestKind::k刷好友1);
  const auto qzone = world_.log().Requests(RequestKind::k刷好友2);
  ASSERT_EQ(pengyou.size(), 1u);
  ASSERT_EQ(qzone.size(), 1u);
  for (const sim::Request& r : {pengyou[0], qzone[0]}) {
    EXPECT_EQ(r.body, R"({"num":0,"series":1,"ff":1,"id":1,"start":0})");
  }
  EXPECT_EQ(pengyou[0].site, 2);
  EXPECT_EQ(qzone[0].site, 1);
}

TEST_F(FriendListsTest, TheRowsAfterEachOrderOfRefreshesAndOfTheirReplies) {
  // Each case clicks its buttons in turn, each click's replies shown before
  // the next ("slow 校友": the 校友 reply's end comes well after the 空间
  // reply is complete). The cases run one after another on the same list;
  // each begins with a refresh that sets the whole list, so none depends on
  // the one before.
  struct Case {
    const char* what;
    std::vector<const char*> clicks;  // "11", "3", "9"
    bool slow_pengyou;
    std::vector<std::string> rows;
    const char* last_line;  // the log line of the reply shown last
  };
  const std::vector<std::string> both{"小明/校友", "小红/校友", "小刚/空间"};
  const std::vector<std::string> pengyou{"小明/校友", "小红/校友"};
  const Case cases[] = {
      {"按钮11, 校友 first", {"11"}, false, both, "共刷新出空间好友"},
      {"按钮11, 空间 first", {"11"}, true, both, "共刷新出校友好友"},
      {"按钮11 twice", {"11", "11"}, false, both, "共刷新出空间好友"},
      {"按钮11 then 按钮3 alone", {"11", "3"}, false, pengyou, "共刷新出校友好友"},
      {"按钮11 then 按钮9 twice", {"11", "9", "9"}, false, both, "共刷新出空间好友"},
      {"按钮9 then 按钮3", {"9", "3"}, false, pengyou, "共刷新出校友好友"},
      {"按钮3 then 按钮9", {"3", "9"}, false, both, "共刷新出空间好友"},
      {"按钮3 then 按钮11, 空间 first", {"3", "11"}, true, both, "共刷新出校友好友"},
  };
  int lines = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string click : c.clicks) {
      const bool both_lists = click == "11";
      if (c.slow_pengyou && both_lists) {
        world_.SetFault(RequestKind::k刷好友1, sim::Fault::Chunked(3, 400), 1);
      }
      (click == "11"  ? game_->window.按钮11
       : click == "3" ? game_->window.按钮3
                      : game_->window.按钮9)
          .Click();
      lines += both_lists ? 2 : 1;
      WaitForLines(lines);
    }
    EXPECT_EQ(Rows(), c.rows);
    EXPECT_TRUE(game_->log.Line(0).starts_with(c.last_line)) << game_->log.Line(0);
  }
  // The replies replace rows in their own order.
  world_.SetReply(RequestKind::k刷好友2, ListReply(2, {{20002, "小丽"}, {20001, "小刚"}}));
  game_->window.按钮9.Click();
  WaitForLines(lines + 1);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"小明/校友", "小红/校友", "小丽/空间", "小刚/空间"}));
  // An empty 校友 reply, alone, leaves the list empty.
  world_.SetReply(RequestKind::k刷好友1, R"({"x":1})");
  game_->window.按钮3.Click();
  WaitForLines(lines + 2);
  EXPECT_TRUE(game_->log.Line(0).starts_with("共刷新出校友好友0人   ")) << game_->log.Line(0);
  EXPECT_EQ(Rows(), std::vector<std::string>{});
}

TEST_F(FriendListsTest, AQzoneReplyThatCompletesFirstIsNotWipedByThePengyouReply) {
  // The 校友 reply's end arrives well after the 空间 reply is complete.
  world_.SetFault(RequestKind::k刷好友1, sim::Fault::Chunked(3, 400), 1);
  game_->window.按钮11.Click();
  WaitForLines(1);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"小刚/空间"}));
  EXPECT_TRUE(game_->log.Line(0).starts_with("共刷新出空间好友")) << game_->log.Line(0);
  WaitForLines(2);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"小明/校友", "小红/校友", "小刚/空间"}));
}

TEST_F(FriendListsTest, AChunkedReplyIsShownOnceWhenItsEndArrives) {
  world_.SetFault(RequestKind::k刷好友2, sim::Fault::Chunked(3, 300), 1);
  game_->window.按钮9.Click();
  // The start returns at the first chunk; nothing is shown yet.
  EXPECT_EQ(game_->session.刷列表超时2, "完成");
  EXPECT_TRUE(game_->window.按钮9.enabled());
  EXPECT_EQ(game_->window.超级列表框3.RowCount(), 0);
  EXPECT_EQ(game_->log.LineCount(), 0);
  WaitForLines(1);
  platform::PumpWait(1000000);
  EXPECT_EQ(game_->log.LineCount(), 1);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"小刚/空间"}));
}

TEST_F(FriendListsTest, APengyouConnectionTheServerClosesIsClosedAndTriedAgain) {
  world_.SetFault(RequestKind::k刷好友1, sim::Fault::CloseEarly(), 1);
  game_->window.按钮3.Click();
  WaitForLines(1);
  EXPECT_EQ(world_.log().Requests(RequestKind::k刷好友1).size(), 2u);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"小明/校友", "小红/校友"}));
}

}  // namespace
