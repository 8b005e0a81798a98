// SPDX-License-Identifier: GPL-3.0-or-later
// The chart control's widget: round axis figures, evenly spaced category
// names ending at the last one, the figures under the pointer, nothing
// drawn where a figure is missing, and a plot that takes the room it gets.
#include "platform/qt/chart_widget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QToolTip>
#include <cmath>
#include <limits>

#include "support/rendered_window.h"

namespace {

using platform::qt::ChartScale;
using Style = platform::Chart::Style;

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

TEST(ChartScale, StepsAreOneTwoOrFiveTimesAPowerOfTenAndHoldTheLargest) {
  struct Case {
    double largest;
    int steps;
    double step, top;
  } cases[] = {
      {0, 4, 1, 1},          {kNone, 4, 1, 1},       {3, 4, 1, 3},
      {1045, 4, 500, 1500},  {5390, 4, 2000, 6000},  {522, 4, 200, 600},
      {7, 1, 10, 10},        {0.4, 4, 1, 1},         {100, 4, 50, 100},
      {9.3e18, 4, 5e18, 1e19},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.largest);
    const ChartScale scale = platform::qt::NiceScale(c.largest, c.steps);
    EXPECT_DOUBLE_EQ(scale.step, c.step);
    EXPECT_DOUBLE_EQ(scale.top, c.top);
  }
}

TEST(ChartScale, FiguresAreWholeAndLargeOnesInWanAndYi) {
  EXPECT_EQ(platform::qt::AxisFigure(0), QStringLiteral("0"));
  EXPECT_EQ(platform::qt::AxisFigure(5000), QStringLiteral("5000"));
  EXPECT_EQ(platform::qt::AxisFigure(15000), QStringLiteral("1.5万"));
  EXPECT_EQ(platform::qt::AxisFigure(20000), QStringLiteral("2万"));
  EXPECT_EQ(platform::qt::AxisFigure(3e8), QStringLiteral("3亿"));
}

TEST(ChartScale, CategoryNamesStandEvenlyAndTheLastAlwaysHasOne) {
  // 30 days in 20 px slots, names 30 px wide: every 2nd, counted from today.
  const std::vector<int> days = platform::qt::LabelledCategories(30, 20, 30);
  ASSERT_FALSE(days.empty());
  EXPECT_EQ(days.back(), 29);
  for (std::size_t i = 1; i < days.size(); ++i) EXPECT_EQ(days[i] - days[i - 1], 2);
  EXPECT_EQ(platform::qt::LabelledCategories(24, 25, 20).size(), 24u);  // room for all
  EXPECT_EQ(platform::qt::LabelledCategories(30, 8, 30).back(), 29);    // every 5th
  EXPECT_EQ(platform::qt::LabelledCategories(30, 8, 30)[0], 4);
  EXPECT_TRUE(platform::qt::LabelledCategories(0, 20, 30).empty());
}

struct ChartWindow : platform::Window {
  ChartWindow() : platform::Window("ChartWindow", "图表窗口", 300, 200) {
    Add(chart, {10, 10, 280, 180});
    chart.SetText("今日");
    // The last hour has not come: no figure.
    chart.SetData({"8", "9", "10"},
                  {{"经验", Style::kBars, {30, 50, kNone}}, {"拜访", Style::kLine, {1, 2, kNone}}},
                  {"8时", "9时", "10时"});
  }
  platform::Chart chart{"chart"};
};

class ChartWidgetGui : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(screen_.Show()); }
  QWidget* chart() { return screen_.widget("chart"); }
  // The rightmost x of the row `y` where the pointer is shown figures.
  int LastTipX(int y) {
    for (int x = chart()->width() - 1; x >= 0; --x) {
      if (!platform::qt::ChartTip(chart(), {x, y}).isEmpty()) return x;
    }
    return -1;
  }
  // The rightmost x holding `colour` in the plot's middle rows of `image`
  // (the axes' titles above show the colours too).
  static int LastX(const QImage& image, QColor colour) {
    for (int x = image.width() - 1; x >= 0; --x) {
      for (int y = image.height() / 4; y < image.height() - 20; ++y) {
        if (image.pixelColor(x, y) == colour) return x;
      }
    }
    return -1;
  }

  ChartWindow window_;
  test_support::RenderedWindowFixture screen_{window_};
};

TEST_F(ChartWidgetGui, PointerShowsTheCategorysFiguresAndAMissingHourIsLeftEmpty) {
  QWidget* view = chart();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->accessibleName(), QStringLiteral("今日"));
  const int middle = view->height() / 2;
  const int last = LastTipX(middle);
  ASSERT_GT(last, view->width() / 2);  // the first two of three slots
  EXPECT_LT(last, view->width() * 5 / 6);
  EXPECT_EQ(platform::qt::ChartTip(view, {last, middle}),
            QStringLiteral("9时\n经验：50\n拜访：2"));
  EXPECT_TRUE(platform::qt::ChartTip(view, {last + 2, middle}).isEmpty());

  // Hovered for real: Qt's tooltip event shows the same text.
  QHelpEvent help(QEvent::ToolTip, QPoint(last, middle), view->mapToGlobal(QPoint(last, middle)));
  QApplication::sendEvent(view, &help);
  EXPECT_EQ(QToolTip::text(), QStringLiteral("9时\n经验：50\n拜访：2"));
  QToolTip::hideText();

  // Neither the bar's colour nor the line's stands in the empty hour's slot.
  const QImage image = view->grab().toImage();
  const int bars = LastX(image, platform::qt::ChartColour(0));
  const int line = LastX(image, platform::qt::ChartColour(1));
  EXPECT_GT(bars, 0);
  EXPECT_GT(line, 0);
  EXPECT_LE(bars, last);
  EXPECT_LE(line, last);
}

TEST_F(ChartWidgetGui, PlotTakesTheRoomItIsGivenAndFollowsTheModel) {
  QWidget* view = chart();
  const int before = LastTipX(view->height() / 2);
  view->resize(560, 360);  // as a grown window's layout would
  test_support::ProcessEvents();
  const int after = LastTipX(view->height() / 2);
  EXPECT_GT(after, before * 3 / 2);

  window_.chart.SetText("本月");
  window_.chart.SetData({"1", "2"}, {{"金币", Style::kBars, {4, 8}}});
  EXPECT_EQ(view->accessibleName(), QStringLiteral("本月"));
  EXPECT_EQ(platform::qt::ChartTip(view, {view->width() - 20, view->height() / 2}),
            QStringLiteral("2\n金币：8"));  // no titles given: the short names
}

}  // namespace
