// SPDX-License-Identifier: GPL-3.0-or-later
// The chart control's widget: the chart module is loaded only when a chart
// is first shown, the view then follows the model, and a module that cannot
// be loaded leaves a line naming the problem instead of the chart.
#include "platform/qt/chart_widget.h"

#include <gtest/gtest.h>

#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QTabWidget>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/qt/renderer_access.h"
#include "support/rendered_window.h"
#include "support/temp_dir.h"

namespace {

struct ChartWindow : platform::Window {
  ChartWindow() : platform::Window("ChartWindow", "图表窗口", 300, 200) {
    tabs.pages = {"第一页", "图表页"};
    Add(tabs, {0, 0, 300, 200});
    Add(chart, {10, 10, 280, 150}, &tabs, 1);
    chart.SetText("今日");
    chart.SetData({"9", "10"}, {{"访问", platform::Chart::Style::kBars, {3, 5}}});
  }
  platform::TabControl tabs{"tabs"};
  platform::Chart chart{"chart"};
};

// A host for a chart widget made outside a rendered window.
struct BareHost : platform::qt::WidgetHost {
  bool live() const override { return true; }
  void Observe(platform::Control& control, platform::qt::ChangeMirror mirror) override {
    control.observer = [mirror](platform::Control&, platform::Change change, int row, int column) {
      mirror(change, row, column);
    };
  }
  void AddDetachHook(std::function<void()>) override {}
};

std::string ProgramFolder() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

TEST(ChartWidgetGui, ModuleLoadsWhenTheChartFirstShowsAndFollowsTheModel) {
  ChartWindow window;
  test_support::RenderedWindowFixture screen(window);
  ASSERT_TRUE(screen.Show());
  QWidget* slot = screen.widget("chart");
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(platform::qt::ShownChart(slot), nullptr);  // its page is not in front

  window.tabs.SetCurrent(1);
  test_support::ProcessEvents();
  auto* view = qobject_cast<QChartView*>(platform::qt::ShownChart(slot));
  ASSERT_NE(view, nullptr) << platform::qt::ProcessChartModule().problem;
  EXPECT_EQ(view->geometry(), QRect(0, 0, 280, 150));
  EXPECT_EQ(view->chart()->title(), QStringLiteral("今日"));
  EXPECT_EQ(view->chart()->series().size(), 1);

  window.chart.SetText("本月");
  window.chart.SetData({"1", "2"}, {{"访问", platform::Chart::Style::kBars, {1, 2}},
                                    {"金币", platform::Chart::Style::kLine, {4, 8}}});
  EXPECT_EQ(view->chart()->title(), QStringLiteral("本月"));
  EXPECT_EQ(view->chart()->series().size(), 2);
}

TEST(ChartWidgetGui, ModuleIsLookedForOnlyAtFixedPlaces) {
  // The test runs inside the build tree: the built module comes after the
  // installed place, and loads.
  const std::vector<std::string> here = platform::qt::ChartModulePaths(ProgramFolder());
  ASSERT_EQ(here.size(), 2u);
  EXPECT_EQ(here[0].rfind(ProgramFolder() + "/", 0), 0u);
  EXPECT_NE(platform::qt::LoadChartModule(here).renderer, nullptr);
  // A program elsewhere never reaches into a build tree.
  const std::vector<std::string> installed = platform::qt::ChartModulePaths("/opt/x/bin");
  ASSERT_EQ(installed.size(), 1u);
  EXPECT_EQ(installed[0].rfind("/opt/x/bin/", 0), 0u);
  EXPECT_TRUE(installed[0].ends_with("/ladlewise-chart.so"));
}

TEST(ChartWidgetGui, ModuleThatCannotBeLoadedLeavesALineInsteadOfTheChart) {
  test_support::TempDir folder;
  const std::string not_a_library = folder.path() + "/ladlewise-chart.so";
  std::ofstream(not_a_library) << "not a shared object";
  const platform::qt::LoadedChartModule missing =
      platform::qt::LoadChartModule({folder.path() + "/none.so"});
  EXPECT_EQ(missing.renderer, nullptr);
  EXPECT_FALSE(missing.problem.empty());
  const platform::qt::LoadedChartModule broken = platform::qt::LoadChartModule({not_a_library});
  EXPECT_EQ(broken.renderer, nullptr);
  EXPECT_NE(broken.problem.find(not_a_library), std::string::npos);

  platform::Chart chart("chart");
  BareHost host;
  QWidget page;
  page.resize(200, 100);
  QWidget* slot = platform::qt::CreateChartWidget(
      chart, host, &page, [&broken]() -> const platform::qt::LoadedChartModule& { return broken; });
  slot->resize(200, 100);
  page.show();
  auto* line = qobject_cast<QLabel*>(platform::qt::ShownChart(slot));
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->text().contains(QString::fromStdString(not_a_library)));
  chart.SetText("改了");  // no view to fill: nothing breaks
  EXPECT_EQ(platform::qt::ShownChart(slot), line);
}

}  // namespace
