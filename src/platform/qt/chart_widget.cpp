// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/chart_widget.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <QLabel>
#include <QResizeEvent>
#include <QShowEvent>
#include <QtGlobal>

#ifndef LADLEWISE_CHART_MODULE_FROM_BINDIR
#define LADLEWISE_CHART_MODULE_FROM_BINDIR ""
#endif
#ifndef LADLEWISE_CHART_MODULE_BUILT
#define LADLEWISE_CHART_MODULE_BUILT ""
#endif
#ifndef LADLEWISE_BUILD_TREE
#define LADLEWISE_BUILD_TREE ""
#endif

namespace platform::qt {

namespace {

// The folder of the running executable, or "" when the link can't be read: "/opt/app/bin/prog"
// gives "/opt/app/bin".
std::string ProgramFolder() {
  char buffer[PATH_MAX];
  // readlink writes no terminating zero, so the string below is built from the returned length.
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return "";
  const std::string exe(buffer, static_cast<std::size_t>(n));
  const std::size_t slash = exe.find_last_of('/');
  return slash == std::string::npos ? "" : exe.substr(0, slash);
}

// Stands in for the chart until it is first shown, then holds one child over its whole area: the
// module's view, or a label saying why there is none.
class ChartSlot : public QWidget {
 public:
  ChartSlot(platform::Chart& chart, WidgetHost& host, ChartModuleSource module, QWidget* parent)
      : QWidget(parent), chart_(chart), host_(host), module_(std::move(module)) {}

  QWidget* shown() const { return shown_; }

  void Refill() {
    // Before the first show there is no view to fill, and a change needs no record: Load fills the
    // new view from the model as it is then.
    if (view_ != nullptr && host_.live()) renderer_->fill(view_, chart_);
  }

 protected:
  void showEvent(QShowEvent* event) override {
    QWidget::showEvent(event);
    if (!tried_) Load();
  }
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    if (shown_ != nullptr) shown_->setGeometry(rect());
  }

 private:
  void Load() {
    // Leaves before tried_ is set, so a later show can try again; past this point even a failed
    // load is final for this widget.
    if (!host_.live()) return;  // the model may be gone: nothing to show
    tried_ = true;
    const LoadedChartModule& module = module_();
    if (module.renderer != nullptr) {
      renderer_ = module.renderer;
      view_ = renderer_->create(this);
      renderer_->fill(view_, chart_);
      shown_ = view_;
    } else {
      auto* line = new QLabel(
          QStringLiteral("图表无法显示：") + QString::fromStdString(module.problem), this);
      line->setWordWrap(true);
      line->setAlignment(Qt::AlignCenter);
      shown_ = line;
    }
    // Resizes that came before the child existed passed it by, and Qt doesn't show a child added
    // to an already visible parent by itself.
    shown_->setGeometry(rect());
    shown_->show();
  }

  platform::Chart& chart_;
  WidgetHost& host_;
  ChartModuleSource module_;
  bool tried_ = false;
  const ChartRenderer* renderer_ = nullptr;
  // Set only when the module made a view; shown_ is that same view or the error label, so refills
  // go by view_ and geometry by shown_.
  QWidget* view_ = nullptr;
  QWidget* shown_ = nullptr;
};

}  // namespace

std::vector<std::string> ChartModulePaths(const std::string& program_folder) {
  std::vector<std::string> paths;
  const std::string from_bindir = LADLEWISE_CHART_MODULE_FROM_BINDIR;
  if (!program_folder.empty() && !from_bindir.empty()) {
    paths.push_back(program_folder + "/" + from_bindir);
  }
  const std::string tree = LADLEWISE_BUILD_TREE;
  const std::string built = LADLEWISE_CHART_MODULE_BUILT;
  // The slash on both sides makes whole folder names match: with a tree of "/w/build",
  // "/w/build/bin" passes and "/w/build2" does not.
  if (!tree.empty() && !built.empty() && (program_folder + "/").starts_with(tree + "/")) {
    paths.push_back(built);
  }
  return paths;
}

// The first path that yields a renderer wins. When none does, problem tells of the last file that
// was present but unusable; absent files leave it alone.
LoadedChartModule LoadChartModule(const std::vector<std::string>& paths) {
  LoadedChartModule loaded;
  loaded.problem = "找不到图表组件";
  for (const std::string& path : paths) {
    if (access(path.c_str(), F_OK) != 0) continue;
    // RTLD_NOW makes an unresolved function fail here, where it can be reported, not at its first
    // call.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      // dlerror clears its message once read, so it is called once and kept.
      const char* why = dlerror();
      loaded.problem = "图表组件无法载入（" + std::string(why != nullptr ? why : path) + "）";
      continue;
    }
    auto entry = reinterpret_cast<ChartModuleEntry>(dlsym(handle, kChartModuleEntry));
    const ChartRenderer* renderer = entry != nullptr ? entry(kChartModuleVersion) : nullptr;
    if (renderer == nullptr) {
      // Another build's module. It stays loaded: the Qt libraries it
      // brought have registered their types, which must not go again.
      loaded.problem = "图表组件与程序版本不符（" + path + "）";
      continue;
    }
    loaded.renderer = renderer;
    loaded.problem.clear();
    return loaded;
  }
  return loaded;
}

const LoadedChartModule& ProcessChartModule() {
  // Runs on the first call only; a failure is kept too, so the warning is logged once per process
  // and later charts get the same answer.
  static const LoadedChartModule module = [] {
    LoadedChartModule loaded = LoadChartModule(ChartModulePaths(ProgramFolder()));
    if (loaded.renderer == nullptr) qWarning("ladlewise: %s", loaded.problem.c_str());
    return loaded;
  }();
  return module;
}

QWidget* CreateChartWidget(platform::Chart& chart, WidgetHost& host, QWidget* parent,
                           ChartModuleSource module) {
  auto* widget = new ChartSlot(chart, host, std::move(module), parent);
  BindControl(host, chart, widget, [widget](Change change, int, int) {
    if (change == Change::kSeries || change == Change::kText) widget->Refill();
  });
  return widget;
}

// Null for a widget of another kind and for a chart not loaded yet; after a failed load it is the
// label.
QWidget* ShownChart(QWidget* chart_widget) {
  auto* slot = dynamic_cast<ChartSlot*>(chart_widget);
  return slot != nullptr ? slot->shown() : nullptr;
}

}  // namespace platform::qt
