// SPDX-License-Identifier: GPL-3.0-or-later
// A report-view list: a flat item model read straight from the model list
// (no copy, no per-row widget) shown by a table view with fixed row heights
// and no row header. A table view rather than a tree view: a tree view lays
// out every row again after each insert (about 25 ms per line at 400,000
// lines, measured), a table view only shifts its row sections (about 1.5 ms),
// and the log takes a line at the top after nearly every operation.
#include "platform/qt/list_view.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCache>
#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextLayout>
#include <memory>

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

// The one style whose drawing CellDelegate and ListScrollBar repeat: Qt's
// own, not overridden by a style sheet.
bool RepeatableStyle(const QWidget& widget) {
  const QStyle* style = widget.style();
  return style == QApplication::style() && style->name() == QLatin1String("fusion");
}

// Paints a cell as Fusion's item view item does, pixel for pixel, with one
// text layout where the style makes five (three measure the text for a
// layout the cell's rectangle already gives, as a cell has no icon and no
// check box; one elides and one draws), and that one kept for the next paint
// of the same text. After a refresh of thousands of rows a page of cells is
// painted anew, and shaping the texts was most of that.
// Any other style (or a style sheet) paints the cell itself, as it may
// draw an item its own way.
class CellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const QWidget* widget = option.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    if (widget == nullptr || !RepeatableStyle(*widget) ||
        (opt.features & ~QStyleOptionViewItem::ViewItemFeatures(
                            QStyleOptionViewItem::HasDisplay)) ||
        (opt.state & QStyle::State_Editing) || opt.decorationPosition != QStyleOptionViewItem::Left) {
      style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
      return;
    }
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect text_rect = opt.rect.adjusted(margin, 0, -margin, 0);
    const CellText* text = opt.text.isEmpty() ? nullptr : TextFor(opt, text_rect.width());
    if (!opt.text.isEmpty() && text == nullptr) {
      // Several lines: the style's own way.
      style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
      return;
    }

    painter->save();
    painter->setClipRect(opt.rect);
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
    if (text != nullptr) {
      QPalette::ColorGroup group =
          opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
      if (group == QPalette::Normal && !(opt.state & QStyle::State_Active)) {
        group = QPalette::Inactive;
      }
      painter->setPen(opt.palette.color(
          group, opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
      const QRect aligned = QStyle::alignedRect(Qt::LayoutDirectionAuto, opt.displayAlignment,
                                                text->box, text_rect);
      text->layout.draw(painter, QPointF(text_rect.x(), aligned.top()));
    }
    if (opt.state & QStyle::State_HasFocus) {
      QStyleOptionFocusRect focus;
      focus.QStyleOption::operator=(opt);
      focus.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &opt, widget);
      focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
      const QPalette::ColorGroup group =
          opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
      focus.backgroundColor = opt.palette.color(
          group, opt.state & QStyle::State_Selected ? QPalette::Highlight : QPalette::Window);
      style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
    painter->restore();
  }

 private:
  // A cell's text laid out in one line, elided where it does not fit, and
  // the box of the text as it stands, which centres it (a whole number of
  // pixels high).
  struct CellText {
    QTextLayout layout;
    QSize box;
  };
  struct CellTextKey {
    QString text;
    int width;
    int options;  // alignment, direction, elide mode
    friend bool operator==(const CellTextKey& a, const CellTextKey& b) {
      return a.width == b.width && a.options == b.options && a.text == b.text;
    }
    friend size_t qHash(const CellTextKey& key, size_t seed = 0) {
      return qHashMulti(seed, key.text, key.width, key.options);
    }
  };
  // Enough for the pages of several lists: a refresh of the same friends,
  // a page scrolled back and the columns of a few texts (marks, sites,
  // cuisines) lay nothing out again, as shaping is most of a cell's cost.
  static constexpr int kKeptTexts = 512;

  // The laid-out text of the cell, nullptr when it makes several lines.
  const CellText* TextFor(const QStyleOptionViewItem& opt, int width) const {
    if (opt.font != texts_font_) {
      texts_.clear();
      texts_font_ = opt.font;
    }
    const CellTextKey key{opt.text, width,
                          static_cast<int>(opt.displayAlignment) |
                              static_cast<int>(opt.direction) << 16 |
                              static_cast<int>(opt.textElideMode) << 20};
    if (const CellText* kept = texts_.object(key)) return kept;
    auto text = std::make_unique<CellText>();
    QTextOption text_option;
    text_option.setWrapMode(QTextOption::ManualWrap);
    text_option.setTextDirection(opt.direction);
    text_option.setAlignment(QStyle::visualAlignment(opt.direction, opt.displayAlignment));
    // Kept shaped: without it the layout throws its glyphs away once laid
    // out and shapes the text again at every draw.
    text->layout.setCacheEnabled(true);
    text->layout.setText(opt.text);
    text->layout.setFont(opt.font);
    text->layout.setTextOption(text_option);
    if (!LayOut(text->layout, width)) return nullptr;
    text->box = text->layout.boundingRect().size().toSize();
    if (text->layout.lineAt(0).naturalTextWidth() > width) {
      text->layout.setText(opt.fontMetrics.elidedText(opt.text, opt.textElideMode, width));
      LayOut(text->layout, width);
    }
    const CellText* laid_out = text.get();
    texts_.insert(key, text.release());
    return laid_out;
  }

  // One line of the given width at the origin; false when the text makes
  // more than one.
  static bool LayOut(QTextLayout& layout, int width) {
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) {
      line.setLineWidth(width);
      line.setPosition(QPointF(0, 0));
    }
    const bool one = !layout.createLine().isValid();
    layout.endLayout();
    return one;
  }

  mutable QCache<CellTextKey, CellText> texts_{kKeptTexts};
  mutable QFont texts_font_;
};

// A scroll bar that draws its last picture again while nothing it shows has
// changed. A list's bars are repainted with every change of its rows and
// every paint of what lies around them (a line in the log repaints both of
// its bars), and Fusion hands the fills of a bar's gradients to a thread
// pool: the vertical bar was most of a repaint of an unchanged list. Only a
// bar at rest (no pointer over it, no button held) is kept, as then its
// drawing depends on nothing but its option.
class ListScrollBar : public QScrollBar {
 public:
  ListScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {}

 protected:
  void paintEvent(QPaintEvent* event) override {
    if (!RepeatableStyle(*this) || underMouse() || isSliderDown() ||
        QApplication::mouseButtons() != Qt::NoButton) {
      picture_ = QPixmap();
      QScrollBar::paintEvent(event);
      return;
    }
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_All;
    const qreal ratio = devicePixelRatioF();
    if (picture_.isNull() || picture_.devicePixelRatio() != ratio || !SameLook(option, drawn_)) {
      picture_ = QPixmap((QSizeF(size()) * ratio).toSize());
      picture_.setDevicePixelRatio(ratio);
      picture_.fill(Qt::transparent);
      QPainter painter(&picture_);
      style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
      drawn_ = option;
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
  }

 private:
  static bool SameLook(const QStyleOptionSlider& a, const QStyleOptionSlider& b) {
    return a.rect == b.rect && a.state == b.state && a.direction == b.direction &&
           a.palette == b.palette && a.orientation == b.orientation &&
           a.minimum == b.minimum && a.maximum == b.maximum &&
           a.sliderPosition == b.sliderPosition && a.sliderValue == b.sliderValue &&
           a.singleStep == b.singleStep && a.pageStep == b.pageStep &&
           a.upsideDown == b.upsideDown && a.subControls == b.subControls &&
           a.activeSubControls == b.activeSubControls;
  }

  QPixmap picture_;
  QStyleOptionSlider drawn_;
};

class ListTable : public QTableView {
 public:
  ListTable(WidgetHost& view, platform::ListView& list, QWidget* parent)
      : QTableView(parent), view_(view), list_(list), model_(new ListModel(list, this)) {
    setModel(model_);
    setItemDelegate(new CellDelegate(this));
    setVerticalScrollBar(new ListScrollBar(Qt::Vertical, this));
    setHorizontalScrollBar(new ListScrollBar(Qt::Horizontal, this));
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
