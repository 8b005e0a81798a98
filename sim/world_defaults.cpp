// SPDX-License-Identifier: GPL-3.0-or-later
#include <json-c/json.h>

#include <memory>
#include <string>

#include "ladlewise_sim/world.h"
#include "world_parts.h"

namespace sim {
namespace {

using JsonPtr = std::unique_ptr<json_object, decltype(&json_object_put)>;

// A tiny builder over json-c so the replies below read like the JSON they
// make. json-c writes UTF-8 as is and escapes TAB as \t, which is exactly
// what the client looks for in "epl".
class Json {
 public:
  Json() : obj_(json_object_new_object(), &json_object_put) {}
  Json& Num(const char* key, int64_t v) {
    json_object_object_add(obj_.get(), key, json_object_new_int64(v));
    return *this;
  }
  Json& Str(const char* key, const std::string& v) {
    json_object_object_add(obj_.get(), key, json_object_new_string_len(v.data(), v.size()));
    return *this;
  }
  Json& Add(const char* key, json_object* v) {
    json_object_object_add(obj_.get(), key, v);
    return *this;
  }
  json_object* Release() { return obj_.release(); }
  std::string Text() const {
    return json_object_to_json_string_ext(obj_.get(),
                                          JSON_C_TO_STRING_PLAIN | JSON_C_TO_STRING_NOSLASHESCAPE);
  }

 private:
  JsonPtr obj_;
};

json_object* Array(std::initializer_list<json_object*> items) {
  json_object* a = json_object_new_array();
  for (json_object* item : items) json_object_array_add(a, item);
  return a;
}

json_object* Friend(uint32_t uin, const char* name, int s, int exp, int coin, int ts, int es) {
  return Json()
      .Num("uin", uin)
      .Str("mz", name)
      .Num("s", s)
      .Num("exp", exp)
      .Num("coin", coin)
      .Num("ts", ts)
      .Num("es", es)
      .Release();
}

std::string FriendRestaurant(const Request&, World&) {
  // Holds more ingredients (500) than its least figure (40): no eating.
  return Json().Str("mz", "小明的餐厅").Str("sf", "7,3,40~").Num("tn", 500).Str("ru", "").Text();
}

// The friend lists and the market tell the world whom they listed, so that
// the visits, cleanings, eating and hires that follow may name them.
std::string PengyouFriends(const Request&, World& world) {
  world.SetFriends(kSite2, {10001, 10002});
  // The server lists the player too; the client leaves that entry out.
  return Json()
      .Num("totalnum", 3)
      .Add("d", Array({Friend(world.player_qq(), "我自己", 1, 5000, 12345, 0, 0),
                       Friend(10001, "小明", 1, 1200, 3400, 1, 0),
                       Friend(10002, "小红", 3, 800, 2100, 0, 1)}))
      .Text();
}

std::string QzoneFriends(const Request&, World& world) {
  world.SetFriends(kSite1, {20001, 20002});
  return Json()
      .Num("totalnum", 2)
      .Add("d", Array({Friend(20001, "小刚", 2, 3000, 5600, 0, 0),
                       Friend(20002, "小丽", 4, 4500, 800, 1, 0)}))
      .Text();
}

std::string Market(const Request&, World& world) {
  world.SetCandidates({30001, 30002});
  return Json()
      .Add("d", Array({Json().Str("mz", "小王").Num("uin", 30001).Num("pr", 300).Release(),
                       Json().Str("mz", "小李").Num("uin", 30002).Num("pr", 450).Release()}))
      .Text();
}

std::string FarmCrops(const Request&, World&) {
  return Json()
      .Add("d", Array({Json().Num("id", 1).Num("num", 0).Release(),
                       Json().Num("id", 2).Num("num", 4).Release()}))
      .Text();
}

ReplyFunction Fixed(std::string text) {
  return [text = std::move(text)](const Request&, World&) { return text; };
}

}  // namespace

void RegisterDefaultReplies(ReplyTable& table) {
  using K = RequestKind;
  table.SetDefault(K::k读好友, FriendRestaurant);
  table.SetDefault(K::k刷好友1, PengyouFriends);
  table.SetDefault(K::k刷好友2, QzoneFriends);
  table.SetDefault(K::k好友市场, Market);
  table.SetDefault(K::k农场作物, FarmCrops);
  // Success marks the client looks for: "coin" (top-up, purchase), "pr"
  // (hire, stamina), "r" (arrangement, dismissal), ":10" (cleanings).
  table.SetDefault(K::k加食材, Fixed(R"({"coin":120})"));
  table.SetDefault(K::k购买食材, Fixed(R"({"coin":500})"));
  table.SetDefault(K::k雇佣好友, Fixed(R"({"pr":300})"));
  table.SetDefault(K::k安排工作, Fixed(R"({"r":1})"));
  table.SetDefault(K::k补充, Fixed(R"({"pr":100})"));
  table.SetDefault(K::k解除, Fixed(R"({"r":1})"));
  table.SetDefault(K::k公共扫垃圾, Fixed(R"({"exp":10,"coin":0})"));
  table.SetDefault(K::k给好友打扫垃圾, Fixed(R"({"exp":10,"coin":0})"));
  table.SetDefault(K::k自己扫垃圾, Fixed(R"({"exp":10,"coin":0})"));
  table.SetDefault(K::k蹭饭, Fixed(R"({"num":3,"pr":150})"));
}

}  // namespace sim
