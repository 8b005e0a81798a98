// The client's reply handlers on arbitrary text: the own refresh (刷自己)
// and the recipe list (菜谱), each given the input as it stands and as the
// channel decodes reply bytes (00 bytes dropped, then read as GBK text).
//
// A fresh game per input keeps every run reproducible from its input alone.
// Within one input the recipe reply is handled first, so that the own
// refresh meets a filled recipe list (an empty dish slot offers the recipe
// of its row), and each handler runs twice, so that it also meets what its
// previous run left behind.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/game.h"
#include "app/settings.h"
#include "platform/qt/runtime.h"
#include "platform/text.h"
#include "protocol/request_channel.h"
#include "restaurant/dish_table.h"
#include "restaurant/own_refresh.h"
#include "restaurant/recipes.h"
#include "fuzz_check.h"

namespace {

// Empty, or the text from its first "{" to its last "}".
std::string CheckedCutJson(std::string_view text) {
  const std::string json = protocol::CutJson(text);
  if (!json.empty()) {
    FUZZ_CHECK(json.front() == '{' && json.back() == '}');
    FUZZ_CHECK(text.find('{') == text.find(json));
    FUZZ_CHECK(text.rfind('}') == text.find('{') + json.size() - 1);
  }
  return json;
}

void HandleBoth(app::Game& game, const std::string& text) {
  restaurant::Recipes recipes(game);
  restaurant::OwnRefresh own_refresh(game);
  int actions = 0;
  own_refresh.automatic_actions = [&actions](const std::string&) { ++actions; };
  const std::string json = CheckedCutJson(text);
  for (int round = 0; round < 2; ++round) {
    recipes.HandleReply(text);
    own_refresh.HandleReply(json);
  }
  // The upkeep runs once after every reply, whatever the reply held.
  FUZZ_CHECK(actions == 2);
  // At most one recipe row per byte of the reply: the list is rebuilt, never
  // added to.
  FUZZ_CHECK(static_cast<std::size_t>(game.window.超级列表框6.RowCount()) <= text.size());
}

// The dish table as BuildDishTable leaves it, built once: building it is a
// quadratic walk of the catalogue that would dominate every run.
const std::vector<std::string>* dish_table = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // The channels' sockets need the event loop; no widgets.
  static platform::qt::Runtime* runtime = new platform::qt::Runtime(*argc, *argv, false);
  (void)runtime;
  app::SessionState session;
  restaurant::BuildDishTable(session);
  dish_table = new std::vector<std::string>(std::move(session.DishTable));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string raw(reinterpret_cast<const char*>(data), size);
  // As the channel hands a reply over: zero bytes gone, GBK text.
  const std::string decoded = platform::Utf8ToGbk(protocol::WithoutZeroBytes(raw));
  for (const std::string* text : {&decoded, &raw}) {
    app::Game game(app::Settings::Defaults());
    game.session.DishTable = *dish_table;
    HandleBoth(game, *text);
  }
  return 0;
}
