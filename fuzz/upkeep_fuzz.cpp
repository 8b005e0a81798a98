// SPDX-License-Identifier: GPL-3.0-or-later
// The upkeep's and the staff's parsers and decisions on arbitrary text: the
// farm-crop, purchase and talent-market replies, the count typed into the
// buy window, the garbage list, the top-up order and threshold, and the
// tests on a staff row. The input is read whole as a reply, and cut at its
// first two newlines into three texts for the decisions that take several.
// Pure functions: no event loop, no window.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "platform/text.h"
#include "protocol/reply_text.h"
#include "restaurant/ingredients_reply.h"
#include "restaurant/upkeep_decisions.h"
#include "staff/staff_replies.h"

namespace {

void Replies(const std::string& text) {
  restaurant::ParseFarmCrops(text);
  const restaurant::PurchaseReply purchase = restaurant::ParsePurchaseReply(text);
  if (purchase.cost) FUZZ_CHECK(!purchase.cost->empty());
  const staff::MarketList market = staff::ParseMarketList(text);
  FUZZ_CHECK(market.size() <= text.size());
  if (const auto count = restaurant::PurchaseCount(text)) {
    FUZZ_CHECK(!count->empty() && (*count)[0] != '0');
    for (char c : *count) FUZZ_CHECK(c >= '0' && c <= '9');
  }
  std::size_t items = 1;
  for (char c : text) items += c == '~';
  const auto steps = restaurant::GarbageSteps(text);
  FUZZ_CHECK(steps.size() <= items);
  for (const restaurant::GarbageStep& step : steps) {
    if (step.kind == restaurant::GarbageStep::Kind::kCounted) {
      FUZZ_CHECK(step.count >= 1);
    } else {
      FUZZ_CHECK(platform::GbkLength(step.id) > 10 && !step.x.empty() && !step.y.empty());
    }
  }
}

void Decisions(std::string_view a, std::string_view b, std::string_view c) {
  if (const auto order = restaurant::ChooseTopUp(a, b, c)) {
    FUZZ_CHECK(order->portions > 0);
    FUZZ_CHECK(platform::ToInt64(order->dish_id) > 0);
  }
  restaurant::TopUpDue(a, b, true);
  FUZZ_CHECK(!restaurant::TopUpDue(a, b, false));
  const restaurant::StaffTests t = restaurant::TestStaffRow(a, b, c);
  FUZZ_CHECK(!(t.replenish && t.dismiss));
  if (platform::ToInt64(a) != 0) FUZZ_CHECK(!t.replenish && !t.dismiss);
  restaurant::BuyProposal(a, {{{std::string(b), std::string(c)}, {"1", "1"}, {"2", "2"}}}, c);
  restaurant::PortionLimit(a);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string raw(reinterpret_cast<const char*>(data), size);
  // As the channel hands a reply over: zero bytes gone, GBK text.
  const std::string decoded = platform::Utf8ToGbk(protocol::WithoutZeroBytes(raw));
  for (const std::string* text : {&decoded, &raw}) Replies(*text);

  const std::string_view all(decoded);
  const std::size_t first = all.find('\n');
  const std::size_t second = first == std::string_view::npos ? first : all.find('\n', first + 1);
  const std::string_view a = all.substr(0, first);
  const std::string_view b =
      first == std::string_view::npos
          ? std::string_view()
          : all.substr(first + 1, second == std::string_view::npos ? std::string_view::npos
                                                                   : second - first - 1);
  const std::string_view c =
      second == std::string_view::npos ? std::string_view() : all.substr(second + 1);
  Decisions(a, b, c);
  return 0;
}
