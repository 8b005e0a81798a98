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

TEST_F(FriendListsTest, EachRefreshReplacesTheRowsOfItsOwnSite) {
  game_->window.按钮11.Click();
  WaitForLines(2);
  // Twice 按钮9: each 空间 friend once, in the new reply's order.
  world_.SetReply(RequestKind::k刷好友2, ListReply(2, {{20002, "小丽"}, {20001, "小刚"}}));
  game_->window.按钮9.Click();
  WaitForLines(3);
  game_->window.按钮9.Click();
  WaitForLines(4);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"小明/校友", "小红/校友", "小丽/空间", "小刚/空间"}));
  // 按钮3 alone: the 空间 rows stay below the new 校友 rows.
  world_.SetReply(RequestKind::k刷好友1, ListReply(1, {{10003, "阿福"}}));
  game_->window.按钮3.Click();
  WaitForLines(5);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"阿福/校友", "小丽/空间", "小刚/空间"}));
  // An empty 校友 reply leaves the 空间 rows alone.
  world_.SetReply(RequestKind::k刷好友1, R"({"x":1})");
  game_->window.按钮3.Click();
  WaitForLines(6);
  EXPECT_TRUE(game_->log.Line(0).starts_with("共刷新出校友好友0人   ")) << game_->log.Line(0);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"小丽/空间", "小刚/空间"}));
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
