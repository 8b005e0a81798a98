// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/main_window.h"

namespace shell {

using platform::Geometry;

namespace {

void Caption(platform::Control& control, const char* text) { control.SetText(text); }

}  // namespace

MainWindow::MainWindow() : platform::Window("MainWindow", " Ladlewise", kWidth, kHeight) {
  选择夹1.pages = {"基本信息", "其他信息", "挂机设置", "统计"};
  Add(选择夹1, {0, 0, 611, 530});
  platform::TabControl* tab = &选择夹1;
  // Places a control with its caption on one page of the tab control.
  const auto OnPage = [this, tab](int page) {
    return [this, tab, page](platform::Control& c, Geometry g, const char* text) {
      Caption(c, text);
      Add(c, g, tab, page);
    };
  };

  // Page coordinates below are relative to the page's client area. The log
  // starts 382 px from the window's top, about 360 px into a page, so every
  // page keeps its controls above that band.

  // ---- Page 0 "基本信息" ----
  const auto on0 = OnPage(0);
  on0(标签1, {8, 8, 68, 18}, "我的餐馆：");
  on0(标签2, {76, 8, 160, 18}, "");
  on0(标签3, {244, 8, 40, 18}, "等级：");
  on0(标签4, {284, 8, 220, 18}, "");
  on0(标签7, {8, 30, 40, 18}, "金币：");
  on0(标签8, {48, 30, 160, 18}, "");

  on0(标签15, {8, 52, 46, 18}, "菜品1：");
  on0(标签16, {54, 52, 84, 18}, "名称");
  on0(菜1剩余, {138, 52, 36, 18}, "剩余");
  on0(标签18, {178, 52, 46, 18}, "菜品2：");
  on0(标签19, {224, 52, 84, 18}, "名称");
  on0(菜2剩余, {308, 52, 36, 18}, "剩余");
  on0(标签21, {348, 52, 46, 18}, "菜品3：");
  on0(标签22, {394, 52, 84, 18}, "名称");
  on0(菜3剩余, {478, 52, 36, 18}, "剩余");

  on0(标签24, {8, 74, 68, 18}, "食材剩余：");
  on0(标签25, {76, 74, 60, 18}, "剩余");
  on0(标签17, {140, 74, 68, 18}, "最少食材：");
  on0(最少剩余, {208, 74, 60, 18}, "剩余");
  on0(标签10, {272, 74, 40, 18}, "菜系：");
  on0(标签9, {312, 74, 40, 18}, "");
  on0(标签28, {360, 74, 68, 18}, "今日经验：");
  on0(今经验, {428, 74, 80, 18}, "0");
  on0(标签30, {360, 96, 68, 18}, "今日金币：");
  on0(今金币, {428, 96, 80, 18}, "0");

  // One above the other at the right edge, beside the figure rows.
  on0(按钮2, {520, 4, 80, 24}, "刷自己");
  on0(按钮11, {520, 30, 80, 24}, "刷新好友");
  on0(按钮1, {520, 56, 80, 24}, "开始挂机");

  超级列表框3.columns = {{"好友名称", 70}, {"菜系", 37}, {"经验", 50},          {"金币", 60},
                         {"好友ID", 100},  {"经验1", 0}, {"可否操作标记", 200}, {"类型", 50}};
  on0(超级列表框3, {4, 120, 597, 200}, "");

  on0(标签5, {8, 330, 68, 18}, "好友名称：");
  on0(标签6, {76, 330, 110, 18}, "名称");
  on0(标签13, {190, 330, 68, 18}, "餐厅名称：");
  on0(标签12, {258, 330, 130, 18}, "饭店名");
  on0(标签23, {392, 330, 40, 18}, "进度：");
  on0(标签26, {432, 330, 80, 18}, "");
  on0(按钮8, {520, 326, 80, 24}, "添加食材");

  // ---- Page 1 "其他信息" ----
  const auto on1 = OnPage(1);
  on1(标签20, {8, 6, 100, 18}, "员工信息");
  超级列表框2.columns = {{"姓名", 70},          {"ID", 0},  {"体力时间", 0}, {"工作剩余时间", 100},
                         {"体力剩余时间", 110}, {"NPC", 0}, {"剩余时间", 0}, {"剩余体力", 0},
                         {"工作性质", 80}};
  on1(超级列表框2, {4, 26, 364, 326}, "");

  on1(标签27, {372, 6, 100, 18}, "人才市场");
  on1(按钮10, {492, 2, 52, 22}, "刷新");
  超级列表框5.columns = {{"姓名", 70}, {"ID", 0}, {"价格", 100}};
  on1(超级列表框5, {372, 26, 172, 140}, "");

  on1(标签35, {372, 174, 100, 18}, "我的菜谱");
  on1(按钮12, {492, 170, 52, 22}, "刷新");
  超级列表框6.columns = {{"菜名", 120}, {"菜ID", 40}};
  on1(超级列表框6, {372, 194, 172, 138}, "");
  on1(显示标签, {372, 336, 228, 18}, "双击菜名购买");

  on1(按钮3, {548, 26, 56, 24}, "刷新好友");
  on1(按钮9, {548, 56, 56, 24}, "刷新空间");

  // ---- Page 2 "挂机设置" ----
  const auto on2 = OnPage(2);
  on2(分组框2, {4, 6, 597, 52}, "系统设置");
  on2(选择框1, {16, 28, 110, 20}, "是否蹭饭");
  on2(选择框2, {140, 28, 110, 20}, "自动雇佣");
  on2(自动补充, {264, 28, 110, 20}, "自动补充");
  on2(自动加食材, {388, 28, 110, 20}, "自动加食材");
  for (platform::CheckBox* box : {&选择框1, &选择框2, &自动补充, &自动加食材}) {
    box->SetChecked(true);
  }

  on2(分组框3, {4, 66, 597, 84}, "扫描设置");
  on2(标签29, {16, 90, 100, 18}, "监控自己周期：");
  on2(编辑框1, {116, 88, 50, 20}, "30");
  on2(标签31, {172, 90, 40, 18}, "分钟");
  on2(标签33, {16, 120, 100, 18}, "监控好友周期：");
  on2(编辑框2, {116, 118, 50, 20}, "80");
  on2(标签34, {172, 120, 18, 18}, "--");
  on2(编辑框3, {192, 118, 50, 20}, "120");
  on2(标签32, {248, 120, 40, 18}, "分钟");
  for (platform::EditBox* box : {&编辑框1, &编辑框2, &编辑框3}) box->digits_only = true;

  // The log covers the lower band of every page, so the action buttons
  // stand just under the groups, where they stay reachable.
  on2(按钮5, {16, 160, 80, 24}, "扫垃圾");
  on2(按钮6, {104, 160, 80, 24}, "给好友扫");
  on2(按钮7, {192, 160, 80, 24}, "蹭饭");
  on2(按钮4, {280, 160, 80, 24}, "公共扫");
  on2(标签14, {372, 164, 200, 18}, "是否可以蹭饭");
  // Where the page has room, in the corner above the log.
  on2(关于, {520, 326, 80, 24}, "关于");

  // ---- Page 3 "统计" ----
  const auto on3 = OnPage(3);
  on3(统计合计, {6, 4, 597, 18}, "");
  on3(统计今日合计, {6, 22, 597, 18}, "");
  on3(统计今日, {2, 42, 601, 156}, "今日（按小时）");
  on3(统计三十天, {2, 200, 601, 156}, "最近30天（按日）");

  // ---- The operations log, over the lower band ----
  超级列表框4.columns = {{"操作记录", 596}};
  超级列表框4.last_column_takes_room = true;
  Add(超级列表框4, {4, 382, 600, 138});

  操作.items = {
      {"雇好友并安排为服务员", nullptr}, {"雇好友并安排为厨师", nullptr}, {"安排", nullptr}};
  员工操作.items = {{"补充体力", nullptr}, {"解雇", nullptr}};
  AddMenu(操作);
  AddMenu(员工操作);
  TakeTheRoomOfALargerWindow();
}

// At the least size every control stands where it is placed above. Made
// larger, the lists, the log and the charts take the room: half the new
// height goes to the pages' lists and charts, half to the log below them;
// the new width to the lists and charts, with the buttons beside them
// following the right edge.
void MainWindow::TakeTheRoomOfALargerWindow() {
  resizable = true;
  const auto follow = [](platform::Control& c, double x, double y, double width, double height) {
    c.stretch = {x, y, width, height};
  };
  follow(选择夹1, 0, 0, 1, 1);
  follow(超级列表框4, 0, 0.5, 1, 0.5);

  // 基本信息: the friend list grows; the buttons at the right edge follow
  // it, the line under the list moves down with its bottom.
  follow(超级列表框3, 0, 0, 1, 0.5);
  for (platform::Control* c : {&按钮2, &按钮11, &按钮1}) follow(*c, 1, 0, 0, 0);
  for (platform::Control* c : {&标签5, &标签6, &标签13, &标签12, &标签23, &标签26}) {
    follow(*c, 0, 0.5, 0, 0);
  }
  follow(按钮8, 1, 0.5, 0, 0);

  // 其他信息: the staff list and the column of the market and the recipes
  // share the new width; the market and the recipes share the new height.
  follow(超级列表框2, 0, 0, 0.5, 0.5);
  follow(标签27, 0.5, 0, 0, 0);
  follow(按钮10, 1, 0, 0, 0);
  follow(超级列表框5, 0.5, 0, 0.5, 0.25);
  follow(标签35, 0.5, 0.25, 0, 0);
  follow(按钮12, 1, 0.25, 0, 0);
  follow(超级列表框6, 0.5, 0.25, 0.5, 0.25);
  follow(显示标签, 0.5, 0.5, 0, 0);
  follow(按钮3, 1, 0, 0, 0);
  follow(按钮9, 1, 0, 0, 0);

  // 挂机设置: the groups span the page; 关于 keeps its corner over the log.
  follow(分组框2, 0, 0, 1, 0);
  follow(分组框3, 0, 0, 1, 0);
  follow(关于, 1, 0.5, 0, 0);

  // 统计: the figure lines span the page, the two charts share its height.
  follow(统计合计, 0, 0, 1, 0);
  follow(统计今日合计, 0, 0, 1, 0);
  follow(统计今日, 0, 0, 1, 0.25);
  follow(统计三十天, 0, 0.25, 1, 0.25);
}

}  // namespace shell
