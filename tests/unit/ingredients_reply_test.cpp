// SPDX-License-Identifier: GPL-3.0-or-later
// The ingredient figures and replies: the portion limit, the top-up order
// and when there is none, the buy window's proposal, the farm crops, the
// purchase cost and the count the window accepts.
#include "restaurant/ingredients_reply.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using restaurant::SlotFigures;

TEST(IngredientsReply, TopUpAsksForTheLimitLessWhatIsLeft) {
  struct Case {
    const char* id;
    const char* remaining;
    const char* level;
    std::optional<int64_t> portions;  // none: nothing is sent
  };
  const Case cases[] = {
      {"5", "80", "12", 2020},            // C 2100
      {"5", "0", "1", 1000},              // C 1000
      {"12", "-50", "1", 1050},           // a negative count left: still a top-up
      {"0", "9999", "1", std::nullopt},   // no dish on sale and no recipe
      {"5", "2100", "12", std::nullopt},  // full
      {"5", "2101", "12", std::nullopt},  // more than full
      {"-1", "0", "12", std::nullopt},
      {"x", "0", "12", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " " + c.remaining + " " + c.level);
    const auto order = restaurant::ChooseTopUp(c.id, c.remaining, c.level);
    ASSERT_EQ(order.has_value(), c.portions.has_value());
    if (order) {
      EXPECT_EQ(order->portions, *c.portions);
      EXPECT_EQ(order->dish_id, c.id);
    }
  }
  EXPECT_EQ(restaurant::PortionLimit("12"), 2100);
  EXPECT_EQ(restaurant::PortionLimit("0"), 900);
}

TEST(IngredientsReply, ProposalTakesTheFirstSlotSellingTheRecipe) {
  const std::array<SlotFigures, 3> slots{{{"7", "40"}, {"3", "150"}, {"3", "10"}}};
  EXPECT_EQ(restaurant::BuyProposal("3", slots, "3"), 1050);  // slot 2, not slot 3
  EXPECT_EQ(restaurant::BuyProposal("7", slots, "3"), 1160);
  EXPECT_EQ(restaurant::BuyProposal("9", slots, "3"), 1200);  // not on sale
  const std::array<SlotFigures, 3> empty{{{"0", "9999"}, {"0", "9999"}, {"0", "9999"}}};
  EXPECT_EQ(restaurant::BuyProposal("0", empty, "1"), -8999);  // refused by the count check
}

TEST(IngredientsReply, FarmCropsTickOnAnyCropAboveZero) {
  const std::pair<const char*, bool> cases[] = {
      {R"({"d":[{"num":0},{"num":4}]})", true},
      {R"({"d":[{"num":"2"}]})", true},
      {R"({"d":[{"num":0},{"num":-1}]})", false},
      {R"({"d":[]})", false},
      {R"({"x":1})", false},
      {R"({"d":5})", false},
      {"no json", false},
      {R"(xx{"d":[{"num":1}]}yy)", true},
  };
  for (const auto& [reply, ticked] : cases) {
    EXPECT_EQ(restaurant::ParseFarmCrops(reply).any_crop, ticked) << reply;
  }
}

TEST(IngredientsReply, PurchaseCostOnlyAboveZeroAndTopUpByMark) {
  EXPECT_EQ(restaurant::ParsePurchaseReply(R"({"coin":500})").cost, "500");
  EXPECT_EQ(restaurant::ParsePurchaseReply(R"({"coin":"75"})").cost, "75");
  for (const char* reply : {R"({"coin":0})", R"({"coin":-5})", R"({"e":1})", ""}) {
    EXPECT_FALSE(restaurant::ParsePurchaseReply(reply).cost) << reply;
  }
  EXPECT_TRUE(restaurant::TopUpSucceeded(R"({"coin":120})"));
  EXPECT_TRUE(restaurant::TopUpSucceeded("xcoiny"));
  EXPECT_FALSE(restaurant::TopUpSucceeded(R"({"Coin":1})"));
}

TEST(IngredientsReply, PurchaseCountIsAWholeNumberAboveZero) {
  for (const char* ok : {"1", "1050"}) EXPECT_EQ(restaurant::PurchaseCount(ok), ok);
  EXPECT_EQ(restaurant::PurchaseCount("007"), "7");
  for (const char* bad :
       {"", "0", "000", "-5", "+5", "12a", " 12", "1.5", "9999999999999999999999"}) {
    EXPECT_FALSE(restaurant::PurchaseCount(bad)) << bad;
  }
}

}  // namespace
