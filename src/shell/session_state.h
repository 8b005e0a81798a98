// SPDX-License-Identifier: GPL-3.0-or-later
// The texts that all handlers share. Each field is named after the main
// window label that holds it in the game's own client and starts with that
// label's text; numbers are held as decimal text and converted where used.
// Only the GUI thread touches it; handlers run nested inside each other's
// waits, so each reads a field when it needs it.
#pragma once

#include <string>
#include <vector>

namespace shell {

struct SessionState {
  // Session.
  std::string 我的求求 = "我的";  // own QQ number
  std::string 加密;               // session key (the login's skey cookie)

  // Cleaning parameters.
  std::string 垃圾类型 = "垃圾类型";  // "自己" or "好友"
  std::string 垃圾ID = "垃圾ID";
  std::string X坐标 = "X";
  std::string Y坐标 = "Y";

  // The friend being visited.
  std::string 标签6 = "名称";
  std::string 标签11 = "好友ID";
  std::string 类型 = "空间";  // "空间" or "校友"

  // Own restaurant figures.
  std::string 我的等级 = "0";
  std::string 菜1ID = "0";
  std::string 菜2ID = "0";
  std::string 菜3ID = "0";
  std::string 菜1剩余 = "剩余";
  std::string 菜2剩余 = "剩余";
  std::string 菜3剩余 = "剩余";
  std::string 最少剩余 = "剩余";
  std::string 标签25 = "剩余";
  std::string 待添加ID = "0";
  std::string 待添加数量 = "0";

  std::string 安排选择 = "服务员";  // "服务员" or "厨师"
  std::string 今经验 = "0";
  std::string 今金币 = "0";

  // Completion flags of the request channels, with their labels' initial
  // texts: "未完成" while a request is pending, "完成" once data arrived.
  std::string 刷自己超时 = "刷自己超时";
  std::string 连接超时 = "连接符";
  std::string 刷列表超时 = "刷列表超时";
  std::string 刷列表超时2 = "刷列表超时";
  std::string 菜谱超时 = "菜谱超时";
  std::string 市场超时 = "市场";
  std::string 雇用好友超时 = "雇佣超时";
  std::string 安排工作超时 = "安排工作超时";
  std::string 补充超时 = "补充超时";
  std::string 解除超时 = "解除超时";
  std::string 加食材超时 = "加食材超时";
  std::string 公共扫超时 = "公共超时";
  std::string 扫垃圾超时 = "扫垃圾";
  std::string 自己垃圾超时 = "自己垃圾";
  std::string 蹭饭超时 = "餐饭连接";
  std::string 购买食材超时;
  std::string 农场作物超时;

  // Program-wide values.
  std::string server_host;             // set when the main window is created
  std::string purchase_dish_id;        // the buy-ingredients window's dish
  std::vector<std::string> DishTable;  // entry n-1 is dish id n
  std::string refresh_reply;           // 刷自己
  std::string visit_reply;             // 读好友
  std::string pengyou_list_reply;      // 刷好友1 (校友)
  std::string qzone_list_reply;        // 刷好友2 (空间)

  // Exit clean-up: releases the program-wide values.
  void ReleaseProgramValues();
};

}  // namespace shell
