// SPDX-License-Identifier: GPL-3.0-or-later
#include "restaurant/add_ingredients.h"

#include <utility>

#include "platform/text.h"
#include "restaurant/dish_table.h"
#include "shell/log_texts.h"

namespace restaurant {

AddIngredients::AddIngredients(protocol::RequestChannel& channel, shell::Context shell,
                               OwnRefresh& refresh)
    : channel_(channel), shell_(shell), refresh_(refresh) {
  // The reply is handled for the dish this request topped up: a refresh
  // nested in the wait may have chosen another one by then.
  protocol::Bind<TopUpRequest>(
      channel_, [this] { return RequestBody(shell_.session); },
      [this] {
        return TopUpRequest{shell_.session.待添加ID, starting_chain_};
      },
      [this](const std::string& text, const TopUpRequest& request) {
        Show(TopUpSucceeded(text), request);
      });
}

void AddIngredients::Start(TopUpChain chain) {
  const shell::SessionState& s = shell_.session;
  if (!ChooseTopUp(s.待添加ID, s.待添加数量, s.我的等级)) return;
  TopUpChain outer = std::exchange(starting_chain_, std::move(chain));
  channel_.StartRequest();
  starting_chain_ = std::move(outer);
}

protocol::Body AddIngredients::RequestBody(const shell::SessionState& session) {
  constexpr protocol::NumberRange kPositive{.min = 1};
  return protocol::BodyWriter()
      .Text("uin", session.我的求求)
      .Number("nf", 0)
      .Number("n", TopUpPortions(session.待添加数量, session.我的等级), kPositive)
      .Number("id", 1)
      .Number("did", session.待添加ID, kPositive)
      .Number("pos", 0)
      .Finish();
}

void AddIngredients::Show(bool succeeded, const TopUpRequest& request) {
  if (!succeeded) return;
  shell_.log.InsertStamped(
      shell::FormatLine(shell::LineKind::kTopUp,
                        {DishName(shell_.session, platform::ToInt64(request.dish_id))}));
  TopUpChain chain = request.chain;
  chain.push_back(request.dish_id);
  refresh_.Start(std::move(chain));
}

}  // namespace restaurant
