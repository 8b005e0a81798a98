// SPDX-License-Identifier: GPL-3.0-or-later
// Request channels over real loopback TCP against the in-process practice
// world, on the real Qt event loop.
#include "protocol/request_channel.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "ladlewise_sim/test_world.h"
#include "platform/controls.h"
#include "platform/pump.h"
#include "platform/text.h"
#include "support/practice_client.h"
#include "support/time_scale.h"

namespace {

using sim::Fault;
using sim::RequestKind;

constexpr double kScale = 20;

using protocol::ChannelId;

// A client of the protocol layer alone, as the program's own binding would
// set it up: the texts a session holds (one flag and one reply buffer per
// channel, identity, endpoint, the site-rule texts), the buttons and lists
// that channels drive, and every channel bound to them.
class ProtocolClient {
 public:
  explicit ProtocolClient(test_support::PracticeWorld& world) : port_(world.port()) {
    signing_key_ = world.world().signing_key();
    qq = std::to_string(world.world().player_qq());
    session_key = test_support::SignIn(world);
    for (const protocol::ChannelTraits& traits : protocol::ChannelTable()) {
      const int i = static_cast<int>(traits.id);
      flags_[i] = "initial";
      protocol::ChannelBinding b;
      b.flag = &flags_[i];
      if (traits.reply_kind == protocol::ReplyKind::kAccumulating) b.reply_buffer = &buffers_[i];
      b.button = ButtonOf(traits.id);
      if (traits.requires_selection) b.selection = &list_;
      b.garbage_owner = &garbage_owner;
      b.friend_site = &friend_site;
      b.endpoint = {&host, port_, &signing_key_};
      b.identity = {&qq, &session_key};
      b.report_refused = [this](const char* channel, const std::string& reason) {
        refusals.push_back(std::string(channel) + ": " + reason);
      };
      b.report_too_long = [this](const char* channel) { too_long.push_back(channel); };
      channels_[i] = std::make_unique<protocol::RequestChannel>(traits, b);
    }
  }

  protocol::RequestChannel& operator[](ChannelId id) { return *channels_[Index(id)]; }
  const std::string& flag(ChannelId id) const { return flags_[Index(id)]; }
  const std::string& buffer(ChannelId id) const { return buffers_[Index(id)]; }
  void EndAll() {
    for (auto& channel : channels_) channel->End();
  }

  std::string host = "127.0.0.1";
  std::string qq;
  std::string session_key;
  std::string garbage_owner = "垃圾类型";
  std::string friend_site = "空间";
  platform::Button 按钮2{"按钮2"};
  platform::Button 按钮3{"按钮3"};
  platform::Button 按钮12{"按钮12"};
  std::vector<std::string> refusals;
  std::vector<std::string> too_long;

 private:
  static int Index(ChannelId id) { return static_cast<int>(id); }
  platform::Button* ButtonOf(ChannelId id) {
    switch (id) {
      case ChannelId::刷自己:
        return &按钮2;
      case ChannelId::刷好友1:
        return &按钮3;
      case ChannelId::菜谱:
        return &按钮12;
      default:
        return nullptr;
    }
  }

  uint16_t port_;
  std::string signing_key_;
  // A list without rows: the channels that need a current row find none.
  platform::ListView list_{"list"};
  std::array<std::string, protocol::kChannelCount> flags_;
  std::array<std::string, protocol::kChannelCount> buffers_;
  std::array<std::unique_ptr<protocol::RequestChannel>, protocol::kChannelCount> channels_;
};

class RequestChannelTest : public testing::Test {
 protected:
  void SetUp() override {
    client_ = std::make_unique<ProtocolClient>(world_);
    // The top-ups below name dish 7, as if a refresh had shown it.
    world_.world().AddDishes({7});
  }

  void TearDown() override {
    // Every frame the client sent passed the practice world's checker.
    test_support::ExpectNoViolations(world_);
  }

  std::string OwnQq() const { return client_->qq; }

  // Gives a channel a valid body for its kind and records its replies.
  void Own(protocol::RequestChannel& channel, std::string body) {
    protocol::Bind(
        channel, [body] { return body; },
        [this](const std::string& text) {
          ++replies_;
          last_reply_ = text;
        });
  }
  std::string RefreshBody() const { return R"({"id":1,"cid":1,"qq":")" + OwnQq() + R"("})"; }
  std::string AddBody() const {
    return R"({"uin":")" + OwnQq() + R"(","nf":0,"n":5,"id":1,"did":7,"pos":0})";
  }
  std::string RecipeBody() const {
    return R"({"num":100,"start":1,"s":0,"id":1,"uin":")" + OwnQq() + R"("})";
  }

  bool WaitForReplies(int n, int64_t limit_ms = 20000) {
    return platform::PumpUntil([&] { return replies_ >= n; }, limit_ms);
  }

  const test_support::ScopedTimeScale scale_{kScale};
  test_support::PracticeWorld world_;
  std::unique_ptr<ProtocolClient> client_;
  int replies_ = 0;
  std::string last_reply_;
};

TEST_F(RequestChannelTest, ReplyWithinTheLimitEndsTheWaitAndEnablesTheButton) {
  auto& channel = (*client_)[ChannelId::刷自己];
  Own(channel, RefreshBody());
  world_.SetReply(RequestKind::k刷自己, R"({"mz":"小店","coin":5})");

  channel.StartRequest();

  EXPECT_EQ(client_->flag(ChannelId::刷自己), "完成");
  EXPECT_TRUE(client_->按钮2.enabled());
  EXPECT_EQ(client_->garbage_owner, "自己");
  EXPECT_EQ(channel.attempts(), 1);
  ASSERT_TRUE(WaitForReplies(1));
  EXPECT_EQ(last_reply_, R"({"mz":"小店","coin":5})");
  ASSERT_EQ(world_.log().Requests(RequestKind::k刷自己).size(), 1u);
  EXPECT_EQ(world_.log().Requests(RequestKind::k刷自己)[0].session_key, client_->session_key);
}

TEST_F(RequestChannelTest, SilentServerRepeatsAtEveryWaitLimitUntilItAnswers) {
  // 菜谱 pauses 1 s before every attempt, then waits 2 s for the reply.
  auto& channel = (*client_)[ChannelId::菜谱];
  Own(channel, RecipeBody());
  world_.SetReply(RequestKind::k菜谱, R"({"d":[7]})");
  world_.SetFault(RequestKind::k菜谱, Fault::NoReply(), /*times=*/3);

  const auto start = std::chrono::steady_clock::now();
  channel.StartRequest();
  const double elapsed_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() *
      kScale;

  EXPECT_EQ(channel.attempts(), 4);
  EXPECT_EQ(world_.log().Requests(RequestKind::k菜谱).size(), 4u);
  EXPECT_EQ(client_->flag(ChannelId::菜谱), "完成");
  EXPECT_TRUE(client_->按钮12.enabled());
  // Three silent attempts of 1 s + 2 s, then the answered one's 1 s pause.
  EXPECT_GE(elapsed_ms, 3 * 3000 + 1000 - 300);
  EXPECT_LT(elapsed_ms, 3 * 3000 + 1000 + 6000);
  ASSERT_TRUE(WaitForReplies(1));
  EXPECT_NE(last_reply_.find(R"("d":[7])"), std::string::npos);
}

TEST_F(RequestChannelTest, ChunkedReplyIsParsedOnceAndTheFlagIsDoneFromTheFirstChunk) {
  auto& channel = (*client_)[ChannelId::刷好友1];
  Own(channel, R"({"num":0,"series":1,"ff":1,"id":1,"start":0})");
  world_.SetReply(RequestKind::k刷好友1, R"({"fl":[{"uin":1,"mz":"好友甲"}],"n":1})");
  // Gaps far longer than the scaled first-chunk wait, so the start returns
  // between the chunks.
  world_.SetFault(RequestKind::k刷好友1, Fault::Chunked(3, 150));

  channel.StartRequest();
  EXPECT_EQ(client_->flag(ChannelId::刷好友1), "完成");
  EXPECT_TRUE(client_->按钮3.enabled());
  EXPECT_EQ(replies_, 0) << "the caller does not wait for the whole reply";

  ASSERT_TRUE(WaitForReplies(1));
  platform::PumpWait(400000 * kScale);  // nothing else may arrive
  EXPECT_EQ(replies_, 1);
  EXPECT_EQ(last_reply_, R"({"fl":[{"uin":1,"mz":"好友甲"}],"n":1})");
}

TEST_F(RequestChannelTest, CharacterSplitAcrossChunksSurvives) {
  auto& channel = (*client_)[ChannelId::刷好友2];
  Own(channel, R"({"num":0,"series":1,"ff":1,"id":1,"start":0})");
  const std::string names = "好友甲乙丙丁戊己庚辛壬癸子丑寅卯辰巳午未申酉戌亥";
  world_.SetReply(RequestKind::k刷好友2, R"({"mz":")" + names + R"("})");
  world_.SetFault(RequestKind::k刷好友2, Fault::Chunked(7, 20));

  channel.StartRequest();
  ASSERT_TRUE(WaitForReplies(1));
  EXPECT_EQ(last_reply_, R"({"mz":")" + names + R"("})");
}

TEST_F(RequestChannelTest, ReplyDrippedAByteAtATimeReadsAsTheWholeDecodedAtOnce) {
  auto& channel = (*client_)[ChannelId::刷好友1];
  Own(channel, R"({"num":0,"series":1,"ff":1,"id":1,"start":0})");
  // Every cut falls somewhere: inside 好, inside the four bytes of an emoji
  // GBK lacks, inside the invalid bytes, between "}" 05 and 06.
  const std::string json = R"({"mz":"好友€😀","d":[{"uin":1}]})";
  world_.SetReply(RequestKind::k刷好友1, json);
  Fault fault = Fault::Chunked(1000, 1);
  fault.invalid_utf8 = true;
  fault.zero_bytes = true;
  world_.SetFault(RequestKind::k刷好友1, fault);

  channel.StartRequest();
  ASSERT_TRUE(WaitForReplies(1));
  std::string shaped = json;
  shaped.insert(shaped.find(":\"") + 2, sim::kInvalidUtf8);
  EXPECT_EQ(last_reply_, platform::Utf8ToGbk(shaped));
  EXPECT_TRUE(last_reply_.starts_with(R"({"mz":"???好友€?")")) << last_reply_;
  const std::string& buffer = client_->buffer(ChannelId::刷好友1);
  EXPECT_TRUE(buffer.ends_with(std::string("}\x05\x06", 3))) << buffer;
  platform::PumpWait(200000 * kScale);
  EXPECT_EQ(replies_, 1);
}

TEST_F(RequestChannelTest, SingleChannelParsesOnlyWhatItsFirstDeliveryBrought) {
  auto& channel = (*client_)[ChannelId::菜谱];
  Own(channel, RecipeBody());
  world_.SetReply(RequestKind::k菜谱, R"({"d":[7,10,12,15,20,31,32,33]})");
  world_.SetFault(RequestKind::k菜谱, Fault::Chunked(2, 300));

  channel.StartRequest();
  ASSERT_TRUE(WaitForReplies(1));
  platform::PumpWait(600000 * kScale);
  EXPECT_EQ(replies_, 1);
  // Only the first half: the closing "]}" came with the lost second write.
  EXPECT_EQ(last_reply_.find("]}"), std::string::npos) << last_reply_;
  EXPECT_NE(last_reply_.find(R"({"d":[7)"), std::string::npos) << last_reply_;
}

TEST_F(RequestChannelTest, ZeroBytesAndInvalidUtf8AreCleanedBeforeTheParser) {
  auto& channel = (*client_)[ChannelId::加食材];
  Own(channel, AddBody());
  world_.SetReply(RequestKind::k加食材, R"({"r":"ok:10"})");
  world_.SetFault(RequestKind::k加食材, {.zero_bytes = true, .invalid_utf8 = true});

  channel.StartRequest();
  ASSERT_TRUE(WaitForReplies(1));
  EXPECT_EQ(last_reply_.find('\0'), std::string::npos);
  EXPECT_NE(last_reply_.find(":10"), std::string::npos);
  EXPECT_NE(last_reply_.find('?'), std::string::npos) << "invalid bytes become ?";
  for (unsigned char c : last_reply_) EXPECT_LT(c, 0xF8);
}

TEST_F(RequestChannelTest, UnresolvableHostGivesUpAtOnceWithTheButtonDisabled) {
  client_->host = "no-such-host.invalid";
  auto& channel = (*client_)[ChannelId::刷自己];
  Own(channel, RefreshBody());

  channel.StartRequest();

  EXPECT_EQ(channel.attempts(), 1);
  EXPECT_EQ(client_->flag(ChannelId::刷自己), "未完成");
  EXPECT_FALSE(client_->按钮2.enabled());
  EXPECT_EQ(world_.log().RequestCount(), 0u);
}

TEST_F(RequestChannelTest, MissingSelectedRowReturnsAfterThePauseWithoutTouchingTheFlag) {
  for (protocol::RequestChannel* channel :
       {&(*client_)[ChannelId::补充], &(*client_)[ChannelId::解除],
        &(*client_)[ChannelId::雇佣好友], &(*client_)[ChannelId::安排工作]}) {
    const std::string before = *channel->binding().flag;
    const auto start = std::chrono::steady_clock::now();
    channel->StartRequest();
    const double elapsed_ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count() *
        kScale;
    EXPECT_EQ(*channel->binding().flag, before) << channel->name();
    EXPECT_EQ(channel->attempts(), 0) << channel->name();
    EXPECT_GE(elapsed_ms, 1000 - 100) << channel->name();
  }
  EXPECT_EQ(world_.log().RequestCount(), 0u);
}

TEST_F(RequestChannelTest, SecondStartDuringTheFirstOnesWaitTakesTheChannelOver) {
  auto& channel = (*client_)[ChannelId::刷自己];
  Own(channel, RefreshBody());
  world_.SetReply(RequestKind::k刷自己, R"({"mz":"x"})");
  // The first attempt gets no answer; a timer starts the channel again
  // while the first start is still waiting.
  world_.SetFault(RequestKind::k刷自己, Fault::NoReply(), /*times=*/1);
  platform::Timer nested("nested");
  int ticks = 0;
  nested.on_tick = [&] {
    if (ticks++ == 0) {
      nested.SetPeriod(0);
      channel.StartRequest();
    }
  };
  nested.SetPeriod(500);  // 25 ms at this scale, inside the 100 ms wait

  channel.StartRequest();
  ASSERT_TRUE(WaitForReplies(1));
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(client_->flag(ChannelId::刷自己), "完成");
  EXPECT_TRUE(client_->按钮2.enabled());
  EXPECT_EQ(world_.log().Requests(RequestKind::k刷自己).size(), 2u);
}

TEST_F(RequestChannelTest, EndingTheChannelsStopsAWaitingStartAtOnce) {
  auto& channel = (*client_)[ChannelId::刷自己];
  Own(channel, RefreshBody());
  world_.SetFault(RequestKind::k刷自己, Fault::NoReply());
  platform::Timer end("end");
  end.on_tick = [&] {
    end.SetPeriod(0);
    client_->EndAll();
  };
  end.SetPeriod(500);  // a quarter into the first wait

  const auto start = std::chrono::steady_clock::now();
  channel.StartRequest();
  const double elapsed_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() *
      kScale;

  EXPECT_EQ(channel.attempts(), 1);
  EXPECT_LT(elapsed_ms, 1500) << "returned before the wait limit";
  EXPECT_EQ(client_->flag(ChannelId::刷自己), "");
  EXPECT_EQ(client_->flag(ChannelId::菜谱), "");

  // Ended for good: a later start sends nothing.
  (*client_)[ChannelId::菜谱].StartRequest();
  EXPECT_EQ((*client_)[ChannelId::菜谱].attempts(), 0);
  EXPECT_EQ(world_.log().Requests(RequestKind::k菜谱).size(), 0u);
}

// A body refused when the start checks it opens no connection; one whose
// values change between that check and the connect (a click nested in the
// connect) is refused there, and the connection closes empty.
TEST_F(RequestChannelTest, RefusedBodySendsNothingEndsTheStartAndIsReportedOnce) {
  struct Case {
    const char* name;
    int refused_from_build;  // builds before this one make a valid body
    int attempts;            // connections opened
  };
  for (const Case& c :
       {Case{"refused before connecting", 1, 0}, Case{"refused at connect", 2, 1}}) {
    SCOPED_TRACE(c.name);
    client_ = std::make_unique<ProtocolClient>(world_);
    auto& channel = (*client_)[ChannelId::刷自己];
    int builds = 0;
    channel.build_body = [&] {
      if (++builds < c.refused_from_build) return protocol::Body(RefreshBody());
      return protocol::BodyWriter().Number("id", 1).Text("qq", "12\"34").Finish();
    };
    world_.SetReply(RequestKind::k刷自己, R"({"mz":"小店","coin":5})");
    const size_t connections = world_.server().accepted_connections();

    const auto start = std::chrono::steady_clock::now();
    channel.StartRequest();
    const double elapsed_ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count() *
        kScale;

    EXPECT_EQ(channel.attempts(), c.attempts) << "no retry of a body that cannot go out";
    EXPECT_LT(elapsed_ms, 1500) << "returned before the wait limit";
    EXPECT_TRUE(client_->按钮2.enabled());
    EXPECT_EQ(client_->flag(ChannelId::刷自己), protocol::kRefused);
    EXPECT_EQ(client_->refusals, std::vector<std::string>{"刷自己: qq 含有不能发送的字符"});
    platform::PumpWait(300000);
    EXPECT_EQ(world_.log().Requests(RequestKind::k刷自己).size(), 0u);

    // The channel itself is not spent: a body that can go out goes.
    replies_ = 0;
    Own(channel, RefreshBody());
    channel.StartRequest();
    EXPECT_EQ(client_->flag(ChannelId::刷自己), "完成");
    EXPECT_TRUE(WaitForReplies(1));
    EXPECT_EQ(client_->refusals.size(), 1u);
    // The server accepts in the order the connects came: the refused
    // start's connection, had it opened one, is counted by now.
    EXPECT_EQ(world_.server().accepted_connections() - connections,
              static_cast<size_t>(c.attempts) + 1);
    world_.log().Clear();
  }
}

// An accumulating reply past protocol::kMostReplyBytes ends its attempt:
// nothing is handed over, one report names the channel, the collected
// text's storage is freed, and the next request of the channel works as
// before. A reply just under the cap is a reply. (A single channel reads
// what its data wait brought, which a test cannot make exceed the cap
// every time.)
TEST_F(RequestChannelTest, AReplyPastTheCapIsDroppedOnceAndItsBufferFreed) {
  const std::string filler(64, 'x');
  const auto reply_of = [&filler](std::size_t bytes) {
    std::string json = R"({"d":")";
    while (json.size() + filler.size() < bytes) json += filler;
    return json + R"("})";
  };
  auto& channel = (*client_)[ChannelId::刷好友1];
  Own(channel, R"({"num":0,"series":1,"ff":1,"id":1,"start":0})");
  world_.SetReply(RequestKind::k刷好友1, reply_of(protocol::kMostReplyBytes + 1024 * 1024));
  channel.StartRequest();
  ASSERT_TRUE(platform::PumpUntil([&] { return !client_->too_long.empty(); }, 20000));
  platform::PumpWait(300000);
  EXPECT_EQ(replies_, 0);
  EXPECT_EQ(client_->too_long, std::vector<std::string>{"刷好友1"});
  EXPECT_FALSE(channel.open());
  EXPECT_EQ(client_->buffer(ChannelId::刷好友1).capacity(), std::string().capacity());

  const std::string under = reply_of(protocol::kMostReplyBytes - 1024 * 1024);
  world_.SetReply(RequestKind::k刷好友1, under);
  channel.StartRequest();
  ASSERT_TRUE(WaitForReplies(1));
  EXPECT_EQ(last_reply_.size(), under.size());
  EXPECT_EQ(client_->too_long.size(), 1u);
}

// The own refresh's automatic top-up starts, on success, a refresh of its
// own inside the outer refresh's reply handler; a handler may also start its
// own channel again. The nested request's reply must reach it all the same.
TEST_F(RequestChannelTest, StartInsideItsOwnChannelsReplyHandlerGetsItsReply) {
  struct Case {
    const char* name;
    bool via_top_up;  // 刷自己 -> 加食材 -> 刷自己, else 加食材 -> 加食材
  };
  for (const Case& c : {Case{"refresh, top-up, refresh", true}, Case{"top-up, top-up", false}}) {
    SCOPED_TRACE(c.name);
    client_ = std::make_unique<ProtocolClient>(world_);
    auto& refresh = (*client_)[ChannelId::刷自己];
    auto& top_up = (*client_)[ChannelId::加食材];
    world_.SetReply(RequestKind::k刷自己, R"({"mz":"x"})");
    world_.SetReply(RequestKind::k加食材, R"({"coin":1})");
    protocol::RequestChannel& outer = c.via_top_up ? refresh : top_up;
    int outer_replies = 0, top_ups = 0;
    std::string nested_flag;
    protocol::Bind(
        refresh, [this] { return RefreshBody(); },
        [&](const std::string&) {
          if (++outer_replies == 1) top_up.StartRequest();
        });
    protocol::Bind(
        top_up, [this] { return AddBody(); },
        [&](const std::string&) {
          ++top_ups;
          if (c.via_top_up ? top_ups == 1 : ++outer_replies == 1) {
            outer.StartRequest();
            nested_flag = *outer.binding().flag;
          }
        });
    // Without the nested reply the nested start would retry for ever.
    platform::Timer guard("guard");
    guard.on_tick = [&] {
      guard.SetPeriod(0);
      client_->EndAll();
    };
    guard.SetPeriod(60000);

    outer.StartRequest();
    EXPECT_TRUE(platform::PumpUntil([&] { return outer_replies >= 2; }, 20000));
    EXPECT_EQ(nested_flag, "完成");
    EXPECT_EQ(outer.attempts(), 2);
  }
}

TEST_F(RequestChannelTest, AReplyComesWithTheContextOfItsOwnRequestThoughAnotherStartedInItsWait) {
  // A start of the same channel nested in the first reply's data wait (a
  // 1 ms timer meets it: the complete reply is in the buffer, nothing
  // handed over yet) builds a request, and a context, of its own; the
  // first reply is still handed the first context. A busy machine may keep
  // the timer from meeting the wait: the request is then made again.
  auto& qzone = (*client_)[ChannelId::刷好友2];
  int built = 0;
  std::vector<int> handed;
  protocol::Bind<int>(
      qzone, [] { return R"({"num":0,"series":1,"ff":1,"id":1,"start":0})"; },
      [&] { return ++built; },
      [&](const std::string&, const int& made) { handed.push_back(made); });
  bool nested = false;
  const int timer = platform::Loop().StartTimer(1, [&] {
    if (nested || !handed.empty() ||
        qzone.binding().reply_buffer->find("}\x05\x06") == std::string::npos) {
      return;
    }
    nested = true;
    qzone.StartRequest();
  });
  for (int tries = 0; tries < 5 && !nested; ++tries) {
    built = 0;
    handed.clear();
    qzone.StartRequest();
    platform::PumpUntil([&] { return handed.size() >= (nested ? 2u : 1u); }, 20000);
  }
  platform::Loop().StopTimer(timer);
  ASSERT_TRUE(nested) << "the timer never met the data wait";
  EXPECT_EQ(built, 2);
  EXPECT_EQ(handed, (std::vector<int>{2, 1}));
}

TEST(PumpWait, TwentyMillisecondsAtScaleOneWhileEventsAreHandledInside) {
  platform::SetTimeScale(1);
  test_support::PracticeWorld world;
  world.world().AddDishes({7});
  ProtocolClient client(world);
  platform::Button 按钮8("按钮8");
  world.SetReply(RequestKind::k加食材, R"({"r":1})");

  // Inside the wait: a click whose handler starts a request on another
  // channel, and that channel's reply.
  int clicks = 0;
  std::string reply;
  auto& channel = client[ChannelId::加食材];
  protocol::Bind(
      channel,
      [&] { return R"({"uin":")" + client.qq + R"(","nf":0,"n":5,"id":1,"did":7,"pos":0})"; },
      [&](const std::string& text) { reply = text; });
  按钮8.on_click = [&] {
    ++clicks;
    channel.StartRequest();
  };
  platform::Timer click("click");
  click.on_tick = [&] {
    click.SetPeriod(0);
    按钮8.Click();
  };
  click.SetPeriod(1);

  const auto start = std::chrono::steady_clock::now();
  platform::PumpWait(20000);
  const double elapsed_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

  EXPECT_EQ(clicks, 1);
  EXPECT_NE(reply.find("\"r\":1"), std::string::npos);
  EXPECT_GE(elapsed_ms, 19.5);
  EXPECT_LT(elapsed_ms, 200);
  EXPECT_EQ(world.log().ViolationCount(), 0u);
}

}  // namespace
