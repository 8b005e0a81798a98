// SPDX-License-Identifier: GPL-3.0-or-later
// A report-view list: a flat item model read straight from the model list
// (no copy, no per-row widget) shown by a table view with fixed row heights
// and no row header. A table view rather than a tree view: a tree view lays
// out every row again after each insert (about 25 ms per line at 400,000
// lines, measured), a table view only shifts its row sections (about 1.5 ms),
// and the log takes a line at the top after nearly every operation.
#include "platform/qt/list_view.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>

namespace platform::qt {

namespace {

class ListModel : public QAbstractTableModel {
 public:
  ListModel(const platform::ListView& list, QObject* parent)
      : QAbstractTableModel(parent), list_(list) {}

  int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() || detached_ ? 0 : list_.RowCount();
  }
  int columnCount(const QModelIndex& parent) const override {
    return parent.isValid() || detached_ ? 0 : static_cast<int>(list_.columns.size());
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole || detached_ || !index.isValid()) return {};
    return QString::fromUtf8(list_.Cell(index.row(), index.column()));
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || detached_ || section < 0 ||
        section >= static_cast<int>(list_.columns.size())) {
      return {};
    }
    return QString::fromUtf8(list_.columns[section].heading);
  }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
  }

  // The model list's notifications, passed on in the same pairs.
  void OnChange(platform::Change change, int row, int column) {
    switch (change) {
      case platform::Change::kRowsAboutToInsert:
        beginInsertRows(QModelIndex(), row, row);
        break;
      case platform::Change::kRowsInserted:
        endInsertRows();
        break;
      case platform::Change::kRowsAboutToReset:
        beginResetModel();
        break;
      case platform::Change::kRowsReset:
        endResetModel();
        break;
      case platform::Change::kCell: {
        const QModelIndex cell = index(row, column);
        if (cell.isValid()) emit dataChanged(cell, cell, {Qt::DisplayRole});
        break;
      }
      default:
        break;
    }
  }

  // The model window is gone and its owner may delete the list at any time:
  // from here on the view sees an empty list and never reads the model.
  void Detach() {
    beginResetModel();
    detached_ = true;
    endResetModel();
  }

 private:
  const platform::ListView& list_;
  bool detached_ = false;
};

class ListTable : public QTableView {
 public:
  ListTable(WidgetHost& view, platform::ListView& list, QWidget* parent)
      : QTableView(parent), view_(view), list_(list), model_(new ListModel(list, this)) {
    setModel(model_);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Rows are never measured: every row has the height of one line.
    QHeaderView* rows = verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(fontMetrics().height() + 4);
    QHeaderView* headings = horizontalHeader();
    headings->setStretchLastSection(false);
    headings->setSectionsMovable(false);
    headings->setHighlightSections(false);
    headings->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (int column = 0; column < static_cast<int>(list.columns.size()); ++column) {
      const int width = list.columns[column].width;
      if (width <= 0) {
        setColumnHidden(column, true);  // holds data, not shown
      } else {
        setColumnWidth(column, width);
      }
    }
    ShowCurrent();
    // Qt moves its current index and selection on its own: the first row
    // when the view takes the focus with none current (a page switch, the
    // window activated again, a popup menu closed), the keyboard, a model
    // reset. Only the mouse may choose a row; anything else is put back to
    // the model's row, so that an operation never acts on a row the user did
    // not choose, and the row shown selected is always the current one.
    QObject::connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
                     [this](const QModelIndex& current) { OnQtChange(&current); });
    QObject::connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
                     [this] { OnQtChange(nullptr); });
  }

  ListModel* list_model() const { return model_; }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QTableView::resizeEvent(event);
    if (!list_.last_column_takes_room || list_.columns.empty()) return;
    for (int column = static_cast<int>(list_.columns.size()) - 1; column >= 0; --column) {
      const int width = list_.columns[column].width;
      if (width <= 0) continue;
      // The model's width at the least size, and what the list has grown.
      setColumnWidth(column, width + std::max(0, this->width() - list_.geometry.width));
      break;
    }
  }

 public:
  void ShowCurrent() {
    const bool was_syncing = syncing_;
    syncing_ = true;
    const int row = list_.current_row();
    if (row >= 0) {
      selectionModel()->setCurrentIndex(
          model_->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    } else {
      selectionModel()->clearSelection();
      selectionModel()->clearCurrentIndex();
    }
    syncing_ = was_syncing;
  }

 protected:
  // A click reports on release, as the system's list does; a double-click
  // reports once, without a second click for its own release. The press
  // (and a drag with the button held) already chooses the row under the
  // pointer.
  void mousePressEvent(QMouseEvent* event) override {
    after_double_click_ = false;
    MouseInput input(*this);
    QTableView::mousePressEvent(event);
  }

  void mouseMoveEvent(QMouseEvent* event) override {
    MouseInput input(*this);
    QTableView::mouseMoveEvent(event);
  }

  // Only a press or a drag selects, and always the one row under the
  // pointer: no Ctrl+click deselects, no key selects.
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                       const QEvent* event) const override {
    const bool mouse = event != nullptr && (event->type() == QEvent::MouseButtonPress ||
                                            event->type() == QEvent::MouseMove);
    if (!mouse || !index.isValid()) return QItemSelectionModel::NoUpdate;
    return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
  }

  // The keys never move the current row (and the focus never picks one):
  // they scroll.
  QModelIndex moveCursor(CursorAction, Qt::KeyboardModifiers) override { return currentIndex(); }
  void keyboardSearch(const QString&) override {}

  void keyPressEvent(QKeyEvent* event) override {
    QScrollBar* rows = verticalScrollBar();
    switch (event->key()) {
      case Qt::Key_Up:
        rows->triggerAction(QAbstractSlider::SliderSingleStepSub);
        break;
      case Qt::Key_Down:
        rows->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
      case Qt::Key_PageUp:
        rows->triggerAction(QAbstractSlider::SliderPageStepSub);
        break;
      case Qt::Key_PageDown:
        rows->triggerAction(QAbstractSlider::SliderPageStepAdd);
        break;
      case Qt::Key_Home:
        rows->triggerAction(QAbstractSlider::SliderToMinimum);
        break;
      case Qt::Key_End:
        rows->triggerAction(QAbstractSlider::SliderToMaximum);
        break;
      default:
        QTableView::keyPressEvent(event);
        return;
    }
    event->accept();
  }

  void mouseReleaseEvent(QMouseEvent* event) override {
    QTableView::mouseReleaseEvent(event);
    if (after_double_click_) {
      after_double_click_ = false;
      return;
    }
    if (event->button() == Qt::LeftButton) Report(*event, list_.on_left_click);
    if (event->button() == Qt::RightButton) Report(*event, list_.on_right_click);
  }

  void mouseDoubleClickEvent(QMouseEvent* event) override {
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton) return;
    after_double_click_ = true;
    Report(*event, list_.on_double_click);
  }

 private:
  // Marks the Qt changes made while a mouse event is handled as the user's.
  class MouseInput {
   public:
    explicit MouseInput(ListTable& table) : table_(table) { ++table_.mouse_input_; }
    ~MouseInput() { --table_.mouse_input_; }
    MouseInput(const MouseInput&) = delete;
    MouseInput& operator=(const MouseInput&) = delete;

   private:
    ListTable& table_;
  };

  // Qt changed its current index (`current`) or its selection (null).
  void OnQtChange(const QModelIndex* current) {
    if (syncing_ || !view_.live()) return;
    if (mouse_input_ > 0 && current != nullptr) {
      // The model's notification shows the row selected.
      list_.SetCurrentRow(current->isValid() ? current->row() : -1);
    }
    ShowCurrent();
  }

  // Sets the model's current row to the row under the pointer (-1 over no
  // row), then runs the slot. The slot may pump events for seconds, reset
  // this list or destroy the window, so nothing here runs after it.
  void Report(const QMouseEvent& event, const std::function<void()>& slot) {
    if (!view_.live()) return;
    const QModelIndex index = indexAt(event.position().toPoint());
    list_.SetCurrentRow(index.isValid() ? index.row() : -1);
    const auto copy = slot;
    if (copy) copy();
  }

  WidgetHost& view_;
  platform::ListView& list_;
  ListModel* model_;
  bool syncing_ = false;
  int mouse_input_ = 0;  // mouse events being handled (they may nest)
  bool after_double_click_ = false;
};

}  // namespace

QWidget* CreateListWidget(WidgetHost& view, platform::ListView& list, QWidget* parent) {
  auto* widget = new ListTable(view, list, parent);
  ListModel* model = widget->list_model();
  view.AddDetachHook([model] { model->Detach(); });
  BindControl(view, list, widget, [widget, model](platform::Change change, int row, int column) {
    if (change == platform::Change::kCurrent) {
      widget->ShowCurrent();
    } else {
      model->OnChange(change, row, column);
    }
  });
  return widget;
}

}  // namespace platform::qt
