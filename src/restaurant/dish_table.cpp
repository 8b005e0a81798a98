// SPDX-License-Identifier: GPL-3.0-or-later
#include "restaurant/dish_table.h"

#include <algorithm>
#include <array>
#include <vector>

namespace restaurant {

namespace {

// Only "id" and "mz" of the game's catalogue are ever read, so it is kept
// as its id-name pairs. Ids run from 1 to 161 with gaps.
constexpr std::array<CatalogueDish, 78> kCatalogue = {
    {{1, "四川泡菜"},     {2, "麻辣萝卜干"},  {3, "聚三鲜"},       {4, "开水白菜"},
     {5, "麻辣白菜"},     {6, "酸辣土豆丝"},  {7, "鱼香茄子"},     {8, "肉末茄子"},
     {9, "虎皮青椒"},     {10, "麻婆豆腐"},   {11, "口水鸡"},      {12, "宫保鸡丁"},
     {15, "酸菜鱼"},      {16, "水煮肉片"},   {20, "回锅肉"},      {31, "大地丰收"},
     {32, "麻酱素什锦"},  {33, "炸萝卜丸子"}, {34, "扒白菜卷"},    {35, "扒栗子白菜"},
     {36, "醋溜土豆丝"},  {37, "煎酿茄子"},   {38, "蒜泥拌茄子"},  {39, "木犀瓜片"},
     {40, "锅塌豆腐盒"},  {51, "四喜丸子"},   {59, "京包里脊"},    {61, "萝卜泡菜"},
     {62, "花开富贵"},    {63, "鼎湖上素"},   {64, "烟筒白菜"},    {65, "鱼香茄子煲"},
     {66, "双鱼茄子"},    {67, "煎酿青红椒"}, {68, "黄埔炒蛋"},    {69, "香煎芙蓉蛋"},
     {70, "四喜豆腐"},    {91, "朝天锅"},     {92, "炸春卷"},      {93, "滑蛋虾仁"},
     {94, "龙骨玉米汤"},  {95, "菠萝咕噜肉"}, {96, "广式虾饺"},    {97, "白斩鸡"},
     {98, "德州扒鸡"},    {99, "泡椒牛肉"},   {100, "辣子鸡"},     {101, "毛血旺"},
     {102, "水煮鱼"},     {103, "东坡肘子"},  {104, "四喜鸭子"},   {105, "番茄虾球"},
     {106, "南煎丸子"},   {107, "担担鸡"},    {108, "糖醋鲤鱼"},   {109, "广式烧填鸭"},
     {110, "咸蛋蒸肉饼"}, {111, "文昌鸡"},    {112, "麒麟鲈鱼"},   {113, "东江盐鸡"},
     {114, "葱辣大虾"},   {115, "蒜泥白肉"},  {116, "樟茶鸭子"},   {117, "水煮牛蛙"},
     {118, "冷锅鱼"},     {119, "蛋黄鱼片"},  {120, "豆腐箱"},     {121, "蒜烧小黄鱼"},
     {122, "焖大虾"},     {123, "椒盐中虾"},  {124, "豉汁蒸排骨"}, {125, "梅菜扣肉"},
     {126, "鱼头豆腐汤"}, {127, "脆皮鸡"},    {128, "白灼虾"},     {159, "冰水"},
     {160, "绿茶"},       {161, "汽水"}}};

}  // namespace

// The span points into a constant with static storage, so it stays valid for the whole run and
// nobody has to free it.
std::span<const CatalogueDish> DishCatalogue() { return kCatalogue; }

// Turns the sparse id list into a table indexed by id, scanning the catalogue once for each number
// up to the greatest id. With ids up to 161 the table gets 161 entries; 13 and 14 are gaps, so
// entries 12 and 13 hold kNoDish.
void BuildDishTable(shell::SessionState& session) {
  const std::span<const CatalogueDish> catalogue = DishCatalogue();
  int greatest = 0;
  // Starting from 0 means an empty catalogue would give an empty table and skip the loop below.
  for (const CatalogueDish& dish : catalogue) greatest = std::max(greatest, dish.id);

  std::vector<std::string> table(static_cast<std::size_t>(greatest));
  for (int n = 1; n <= greatest; ++n) {
    // The last element with the id wins, as in the catalogue's own reading.
    std::string name;
    for (const CatalogueDish& dish : catalogue) {
      if (dish.id == n) name = dish.name;
    }
    table[static_cast<std::size_t>(n - 1)] = name.empty() ? kNoDish : name;
  }
  // The table is filled locally and moved in as a whole, replacing any earlier one.
  session.DishTable = std::move(table);
}

std::string DishName(const std::vector<std::string>& dish_table, int64_t id) {
  // Both ends are checked before the cast, since id 0 would otherwise wrap to a huge index. Id 15
  // reads entry 14, while 162 gives kNoDish. Before the table is built it is empty, so every id
  // gives kNoDish.
  if (id < 1 || id > static_cast<int64_t>(dish_table.size())) return kNoDish;
  return dish_table[static_cast<std::size_t>(id - 1)];
}

std::string DishName(const shell::SessionState& session, int64_t id) {
  return DishName(session.DishTable, id);
}

}  // namespace restaurant
