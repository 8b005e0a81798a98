// SPDX-License-Identifier: GPL-3.0-or-later
// One widget per control kind. Each binding mirrors the model into the widget
// and forwards the user's input (signals that fire for user input only:
// clicked, textEdited, activated) to the model, so a model write never comes
// back as input.
#include "platform/qt/control_widgets.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QProxyStyle>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <optional>
#include <string_view>

#include "platform/png.h"
#include "platform/qt/chart_widget.h"

namespace platform::qt {

using platform::Change;
using platform::Control;

namespace {

QString ToQt(const std::string& text) { return QString::fromUtf8(text); }
std::string FromQt(const QString& text) { return text.toUtf8().toStdString(); }

// The application's style, but typed passwords show as "*", not as its
// bullet. A style hint, not a style sheet: a sheet brings in Qt's CSS
// style for the one widget that has it, 0.4 MB from the login window on.
class StarPasswordStyle : public QProxyStyle {
 public:
  // Its own instance of the application's style kind: a proxy owns its base.
  explicit StarPasswordStyle(QObject* owner) : QProxyStyle(QApplication::style()->name()) {
    setParent(owner);
  }

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == SH_LineEdit_PasswordCharacter) return '*';
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
};

// A left click (press and release inside) on a widget that has no click
// signal of its own: labels and pictures. With `on_press`, the press itself
// is reported as well.
class ClickFilter : public QObject {
 public:
  ClickFilter(QWidget* widget, std::function<void()> on_click,
              std::function<void()> on_press = nullptr)
      : QObject(widget), on_click_(std::move(on_click)), on_press_(std::move(on_press)) {
    widget->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress && on_press_) {
      if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) on_press_();
    }
    if (event->type() == QEvent::MouseButtonRelease) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      const auto* widget = static_cast<QWidget*>(watched);
      if (mouse->button() == Qt::LeftButton &&
          widget->rect().contains(mouse->position().toPoint())) {
        on_click_();
      }
    }
    return false;
  }

 private:
  std::function<void()> on_click_;
  std::function<void()> on_press_;
};

// Enter or Return pressed in a combo box's edit part, taken there: the combo
// box hands a key its edit part let through back to it, and the edit part
// would report the one press twice.
class EnterFilter : public QObject {
 public:
  EnterFilter(QWidget* widget, std::function<void()> on_enter)
      : QObject(widget), on_enter_(std::move(on_enter)) {
    widget->installEventFilter(this);
  }

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    on_enter_();
    return true;
  }

 private:
  std::function<void()> on_enter_;
};

QWidget* CreateLabel(WidgetHost& view, platform::Label& label, QWidget* parent) {
  auto* widget = new QLabel(parent);
  widget->setTextFormat(Qt::PlainText);  // captions are never markup
  widget->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  widget->setText(ToQt(label.text()));
  new ClickFilter(widget, [&view, &label] {
    if (view.live()) RunSlot(label.on_click);
  });
  BindControl(view, label, widget, [widget, &label](Change change, int, int) {
    if (change == Change::kText) widget->setText(ToQt(label.text()));
  });
  return widget;
}

QWidget* CreateButton(WidgetHost& view, platform::Button& button, QWidget* parent) {
  auto* widget = new QPushButton(ToQt(button.text()), parent);
  // Enter (or Return) on a focused button presses it, as Space does.
  widget->setAutoDefault(true);
  QObject::connect(widget, &QPushButton::clicked, widget, [&view, &button] {
    if (view.live()) button.Click();
  });
  BindControl(view, button, widget, [widget, &button](Change change, int, int) {
    if (change == Change::kText) widget->setText(ToQt(button.text()));
  });
  return widget;
}

QWidget* CreateEditBox(WidgetHost& view, platform::EditBox& box, QWidget* parent) {
  auto* widget = new QLineEdit(ToQt(box.text()), parent);
  // ASCII only, as the model's own filters: no signs, no blanks, no other
  // scripts' digits or letters.
  if (box.digits_only) {
    widget->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), widget));
  } else if (box.letters_and_digits_only) {
    widget->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9A-Za-z]*")), widget));
  }
  if (box.password) {
    widget->setStyle(new StarPasswordStyle(widget));
    widget->setEchoMode(QLineEdit::Password);
  }
  QObject::connect(widget, &QLineEdit::textEdited, widget,
                   [&view, &box, widget](const QString& text) {
                     if (!view.live()) return;
                     if (!box.Type(FromQt(text))) widget->setText(ToQt(box.text()));
                   });
  QObject::connect(widget, &QLineEdit::returnPressed, widget, [&view, &box] {
    if (view.live()) RunSlot(box.on_press_enter);
  });
  BindControl(view, box, widget, [widget, &box](Change change, int, int) {
    if (change != Change::kText) return;
    // Typed input comes back here with the text the widget already holds;
    // leave it alone so that the cursor stays where the user is typing.
    const QString text = ToQt(box.text());
    if (widget->text() != text) widget->setText(text);
  });
  return widget;
}

QWidget* CreateCheckBox(WidgetHost& view, platform::CheckBox& box, QWidget* parent) {
  auto* widget = new QCheckBox(ToQt(box.text()), parent);
  widget->setChecked(box.checked());
  QObject::connect(widget, &QCheckBox::clicked, widget, [&view, &box](bool checked) {
    if (!view.live()) return;
    box.SetChecked(checked);
    RunSlot(box.on_toggled);
  });
  BindControl(view, box, widget, [widget, &box](Change change, int, int) {
    if (change == Change::kText) widget->setText(ToQt(box.text()));
    if (change == Change::kChecked) widget->setChecked(box.checked());
  });
  return widget;
}

void FillCombo(QComboBox* widget, const platform::ComboBox& box) {
  const QSignalBlocker blocker(widget);
  widget->clear();
  for (const std::string& item : box.items()) widget->addItem(ToQt(item));
  widget->setCurrentIndex(box.current());
  widget->setEditText(ToQt(box.text()));
}

QWidget* CreateComboBox(WidgetHost& view, platform::ComboBox& box, QWidget* parent) {
  auto* widget = new QComboBox(parent);
  widget->setEditable(true);
  // No completion: Qt's default completer filled in the rest of a matching
  // item without a textEdited, so that the box showed a whole saved account
  // while the model (and the sign-in) held the digits typed.
  widget->setCompleter(nullptr);
  widget->setInsertPolicy(QComboBox::NoInsert);  // the item list is the model's
  FillCombo(widget, box);
  QObject::connect(widget, &QComboBox::activated, widget, [&view, &box](int index) {
    if (view.live()) box.Choose(index);
  });
  if (box.digits_only) {
    widget->lineEdit()->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]*")), widget->lineEdit()));
    // The validator drops a refused key before the model sees it.
    QObject::connect(widget->lineEdit(), &QLineEdit::inputRejected, widget, [&view, &box] {
      if (view.live()) RunSlot(box.on_input_refused);
    });
  }
  QObject::connect(widget->lineEdit(), &QLineEdit::textEdited, widget,
                   [&view, &box, widget](const QString& text) {
                     if (!view.live()) return;
                     if (!box.Type(FromQt(text))) widget->setEditText(ToQt(box.text()));
                   });
  new EnterFilter(widget->lineEdit(), [&view, &box] {
    if (view.live()) RunSlot(box.on_press_enter);
  });
  BindControl(view, box, widget, [widget, &box](Change change, int, int) {
    const QSignalBlocker blocker(widget);
    if (change == Change::kItems) FillCombo(widget, box);
    if (change == Change::kCurrent) {
      widget->setCurrentIndex(box.current());
      widget->setEditText(ToQt(box.text()));
    }
    if (change == Change::kText && widget->currentText() != ToQt(box.text())) {
      widget->setEditText(ToQt(box.text()));
    }
  });
  return widget;
}

}  // namespace

// One reader, named by the picture's signature (png, jpeg, gif, bmp): Qt,
// asked to guess a format, would load every image plug-in it has, and the
// libraries behind them, and hand the bytes to each. The allocation limit
// makes the reader refuse, before it allocates them, the pixels of a
// picture whose header declares more than a picture box ever shows (a
// captcha is checked against its own, smaller bounds before it gets here).
QPixmap ReadPicture(std::string_view bytes) {
  // 4 MiB of pixels: a 1024 × 1024 picture at 32 bits.
  constexpr int kAllocationLimitMb = 4;
  const char* format = platform::FormatName(platform::FormatOf(bytes));
  if (format == nullptr) return {};
  QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  QImageReader reader(&buffer, format);
  reader.setAutoDetectImageFormat(false);
  reader.setAllocationLimit(kAllocationLimitMb);
  return QPixmap::fromImage(reader.read());
}

namespace {

void ShowImage(QLabel* widget, const platform::PictureBox& box) {
  const QPixmap picture = ReadPicture(box.image());
  if (!picture.isNull()) {
    widget->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    widget->setPixmap(picture);
  } else {
    // Nothing, or bytes that are no picture: the text stands in its place.
    widget->clear();
    widget->setAlignment(Qt::AlignCenter);
    widget->setText(ToQt(box.text()));
  }
}

QWidget* CreatePictureBox(WidgetHost& view, platform::PictureBox& box, QWidget* parent) {
  auto* widget = new QLabel(parent);
  widget->setWordWrap(true);
  ShowImage(widget, box);
  new ClickFilter(
      widget,
      [&view, &box] {
        if (view.live()) RunSlot(box.on_click);
      },
      [&view, &box] {
        if (view.live()) RunSlot(box.on_press);
      });
  BindControl(view, box, widget, [widget, &box](Change change, int, int) {
    if (change == Change::kImage || change == Change::kText) ShowImage(widget, box);
  });
  return widget;
}

QWidget* CreateGroupBox(WidgetHost& view, platform::GroupBox& box, QWidget* parent) {
  auto* widget = new QGroupBox(ToQt(box.text()), parent);
  BindControl(view, box, widget, [widget, &box](Change change, int, int) {
    if (change == Change::kText) widget->setTitle(ToQt(box.text()));
  });
  return widget;
}

}  // namespace

QTabWidget* CreateTabWidget(WidgetHost& view, platform::TabControl& tab, QWidget* parent) {
  auto* widget = new QTabWidget(parent);
  for (const std::string& page : tab.pages) widget->addTab(new QWidget, ToQt(page));
  widget->setCurrentIndex(tab.current());
  QObject::connect(widget, &QTabWidget::currentChanged, widget, [&view, &tab](int page) {
    // A model write arrives here too and finds the page already current.
    // Only the user's choice arrives here: model writes are blocked below.
    if (view.live() && page >= 0) tab.Choose(page);
  });
  BindControl(view, tab, widget, [widget, &tab](Change change, int, int) {
    const QSignalBlocker blocker(widget);
    if (change == Change::kCurrent) widget->setCurrentIndex(tab.current());
  });
  return widget;
}

QWidget* CreateControlWidget(WidgetHost& view, Control& control, QWidget* parent) {
  switch (control.kind()) {
    case platform::ControlKind::kLabel:
      return CreateLabel(view, static_cast<platform::Label&>(control), parent);
    case platform::ControlKind::kButton:
      return CreateButton(view, static_cast<platform::Button&>(control), parent);
    case platform::ControlKind::kEditBox:
      return CreateEditBox(view, static_cast<platform::EditBox&>(control), parent);
    case platform::ControlKind::kCheckBox:
      return CreateCheckBox(view, static_cast<platform::CheckBox&>(control), parent);
    case platform::ControlKind::kComboBox:
      return CreateComboBox(view, static_cast<platform::ComboBox&>(control), parent);
    case platform::ControlKind::kPictureBox:
      return CreatePictureBox(view, static_cast<platform::PictureBox&>(control), parent);
    case platform::ControlKind::kGroupBox:
      return CreateGroupBox(view, static_cast<platform::GroupBox&>(control), parent);
    case platform::ControlKind::kChart:
      return CreateChartWidget(static_cast<platform::Chart&>(control), view, parent);
    case platform::ControlKind::kListView:
    case platform::ControlKind::kTabControl:
      break;  // their own makers: CreateListWidget, CreateTabWidget
  }
  return nullptr;
}

}  // namespace platform::qt
