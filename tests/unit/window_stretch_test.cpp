// SPDX-License-Identifier: GPL-3.0-or-later
// The main window made larger, read from the control model alone: at the
// least size every control stands where it is placed; at any larger size
// nothing leaves its page or runs into the log below the pages, controls
// apart stay apart, and the lists, the log and the charts take the room.
// The login and buy windows keep their size.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "login/login_window.h"
#include "restaurant/buy_ingredients_window.h"
#include "shell/main_window.h"

namespace {

using platform::Geometry;

bool Overlap(const Geometry& a, const Geometry& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
         b.y < a.y + a.height;
}

bool operator==(const Geometry& a, const Geometry& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

struct Extra {
  int width;
  int height;
};

TEST(WindowStretch, TheMainWindowGivesItsNewRoomToTheListsTheLogAndTheCharts) {
  shell::MainWindow w;
  ASSERT_TRUE(w.resizable);
  for (const platform::Control* c : w.controls()) {
    EXPECT_TRUE(w.PlaceOf(*c) == c->geometry) << c->name() << " moved at the least size";
  }
  const Geometry tab_least = w.选择夹1.geometry;
  const Geometry log_least = w.超级列表框4.geometry;
  for (const Extra extra : {Extra{1, 1}, Extra{3, 0}, Extra{0, 5}, Extra{100, 80},
                            Extra{333, 257}, Extra{1303, 509}}) {
    SCOPED_TRACE(std::to_string(extra.width) + " x " + std::to_string(extra.height) + " more");
    w.Resize(w.width() + extra.width, w.height() + extra.height);
    ASSERT_EQ(w.shown_width(), w.width() + extra.width);
    ASSERT_EQ(w.shown_height(), w.height() + extra.height);
    const Geometry tab = w.PlaceOf(w.选择夹1);
    const Geometry log = w.PlaceOf(w.超级列表框4);
    // The tab area and the log fill the window as at the least size.
    EXPECT_EQ(tab.width - tab_least.width, extra.width);
    EXPECT_EQ(tab.height - tab_least.height, extra.height);
    EXPECT_EQ(log.y + log.height - (log_least.y + log_least.height), extra.height);
    EXPECT_EQ(log.x + log.width - (log_least.x + log_least.width), extra.width);
    const int page_width = tab.width - tab_least.width;
    const int page_height = tab.height - tab_least.height;
    const int log_down = log.y - log_least.y;
    for (const platform::Control* c : w.controls()) {
      SCOPED_TRACE(c->name());
      const Geometry g = c->geometry;
      const Geometry now = w.PlaceOf(*c);
      EXPECT_GE(now.x, g.x);
      EXPECT_GE(now.y, g.y);
      EXPECT_GE(now.width, g.width);
      EXPECT_GE(now.height, g.height);
      if (c->tab == nullptr) continue;
      // Within the page, which grows as the tab area does, and no nearer to
      // the log than at the least size.
      EXPECT_LE(now.x + now.width - (g.x + g.width), page_width);
      EXPECT_LE(now.y + now.height - (g.y + g.height), std::min(page_height, log_down));
    }
    // Controls that stand apart at the least size stay apart.
    for (const platform::Control* a : w.controls()) {
      for (const platform::Control* b : w.controls()) {
        if (a >= b || a->tab != b->tab || a->page != b->page) continue;
        if (Overlap(a->geometry, b->geometry)) continue;
        EXPECT_FALSE(Overlap(w.PlaceOf(*a), w.PlaceOf(*b))) << a->name() << " runs into "
                                                            << b->name();
      }
    }
    if (extra.width < 100) continue;
    for (const platform::Control* grows :
         std::vector<const platform::Control*>{&w.超级列表框3, &w.超级列表框2, &w.超级列表框5,
                                               &w.超级列表框6, &w.超级列表框4, &w.统计今日,
                                               &w.统计三十天}) {
      const Geometry now = w.PlaceOf(*grows);
      EXPECT_GT(now.width, grows->geometry.width) << grows->name();
      EXPECT_GT(now.height, grows->geometry.height) << grows->name();
    }
  }
  // Never below the least size.
  w.Resize(100, 100);
  EXPECT_EQ(w.shown_width(), w.width());
  EXPECT_EQ(w.shown_height(), w.height());
}

TEST(WindowStretch, TheLoginAndBuyWindowsKeepTheirSize) {
  std::vector<std::unique_ptr<platform::Window>> windows;
  windows.push_back(std::make_unique<login::LoginWindow>());
  windows.push_back(std::make_unique<restaurant::BuyIngredientsWindow>());
  for (const auto& window : windows) {
    SCOPED_TRACE(window->name());
    int resized = 0;
    window->on_resized = [&] { ++resized; };
    window->Resize(window->width() + 200, window->height() + 100);
    EXPECT_EQ(window->shown_width(), window->width());
    EXPECT_EQ(window->shown_height(), window->height());
    EXPECT_EQ(resized, 0);
  }
}

}  // namespace
