// SPDX-License-Identifier: GPL-3.0-or-later
// How a report-view list paints its cells and its scroll bars.
#include "platform/qt/list_view_paint.h"

#include <QApplication>
#include <QCache>
#include <QFont>
#include <QPainter>
#include <QImage>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTextLayout>
#include <memory>

namespace platform::qt {

namespace {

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
    if (widget == nullptr || !PaintsAsFusion(*widget) ||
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
// bar at rest (no pointer over it, no button held, not fading) is kept, as
// then its drawing depends on nothing but its option. The picture is an
// image, not a pixmap: the program's style paints a tall bar band by band
// only into an image, so that a bar drawn anew (the friend list's, whose
// slider follows a scan) stays off the painter's pool as well.
class ListScrollBar : public QScrollBar {
 public:
  ListScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {}

 protected:
  void paintEvent(QPaintEvent* event) override {
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_All;
    if (!PaintsAsFusion(*this) || underMouse() || isSliderDown() ||
        QApplication::mouseButtons() != Qt::NoButton ||
        style()->styleHint(QStyle::SH_ScrollBar_Transient, &option, this)) {
      picture_ = QImage();
      QScrollBar::paintEvent(event);
      return;
    }
    const Look look = LookOf(option);
    const qreal ratio = devicePixelRatioF();
    if (picture_.isNull() || picture_.devicePixelRatio() != ratio || !(look == drawn_)) {
      picture_ = QImage((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
      picture_.setDevicePixelRatio(ratio);
      picture_.fill(Qt::transparent);
      QPainter painter(&picture_);
      style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
      drawn_ = look;
    }
    QPainter painter(this);
    painter.drawImage(0, 0, picture_);
  }

 private:
  // What Fusion draws a bar from: its rectangle, state, palette and
  // direction, the parts shown and lit, and where its parts lie. Not the
  // numbers behind them: the log's range grows with every line, while its
  // slider, long since at its shortest and at the top, stays where it is.
  struct Look {
    QRect rect;
    QStyle::State state;
    Qt::LayoutDirection direction;
    QPalette palette;
    Qt::Orientation orientation;
    QStyle::SubControls shown;
    QStyle::SubControls lit;
    QRect slider, groove, sub_line, add_line;
    friend bool operator==(const Look& a, const Look& b) {
      return a.rect == b.rect && a.state == b.state && a.direction == b.direction &&
             a.orientation == b.orientation && a.shown == b.shown && a.lit == b.lit &&
             a.slider == b.slider && a.groove == b.groove && a.sub_line == b.sub_line &&
             a.add_line == b.add_line && a.palette == b.palette;
    }
  };

  Look LookOf(const QStyleOptionSlider& option) const {
    const auto part = [&](QStyle::SubControl control) {
      return style()->subControlRect(QStyle::CC_ScrollBar, &option, control, this);
    };
    return {option.rect,
            option.state,
            option.direction,
            option.palette,
            option.orientation,
            option.subControls,
            option.activeSubControls,
            part(QStyle::SC_ScrollBarSlider),
            part(QStyle::SC_ScrollBarGroove),
            part(QStyle::SC_ScrollBarSubLine),
            part(QStyle::SC_ScrollBarAddLine)};
  }

  QImage picture_;
  Look drawn_;
};

}  // namespace

// A style sheet puts a style of its own in front of the application's; the
// program's own proxy (scroll bars painted in bands) draws as Fusion does.
bool PaintsAsFusion(const QWidget& widget) {
  const QStyle* style = widget.style();
  if (style != QApplication::style()) return false;
  if (const auto* proxy = qobject_cast<const QProxyStyle*>(style)) style = proxy->baseStyle();
  return style->name() == QLatin1String("fusion");
}

QStyledItemDelegate* NewCellDelegate(QObject* parent) { return new CellDelegate(parent); }

QScrollBar* NewListScrollBar(Qt::Orientation orientation, QWidget* parent) {
  return new ListScrollBar(orientation, parent);
}

}  // namespace platform::qt
