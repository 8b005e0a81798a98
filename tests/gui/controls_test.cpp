// SPDX-License-Identifier: GPL-3.0-or-later
// The renderer on a small window with one control of each kind: model writes
// show on the widgets, user input on the widgets reaches the model once (no
// echo), the close box and Destroy() behave, message boxes are real dialogs.
#include "platform/controls.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <memory>
#include <string>

#include "platform/pump.h"
#include "platform/qt/renderer.h"
#include "platform/qt/renderer_access.h"
#include "support/rendered_window.h"

namespace {


// The controls are members with initialisers, so they are fully built before the constructor body
// hands them to Add, though they are declared below it. The name given to each is the one the
// tests look its widget up by. Page 0 of the tabs holds the simple controls, page 1 the group and
// the list.
struct SampleWindow : platform::Window {
  SampleWindow() : platform::Window("SampleWindow", "样例窗口", 420, 320) {
    tabs.pages = {"第一页", "第二页"};
    Add(tabs, {0, 0, 420, 240});
    Add(label, {8, 8, 120, 18}, &tabs, 0);
    Add(button, {140, 4, 80, 24}, &tabs, 0);
    Add(edit, {8, 36, 80, 20}, &tabs, 0);
    Add(password, {100, 36, 80, 20}, &tabs, 0);
    Add(check, {8, 64, 120, 20}, &tabs, 0);
    Add(combo, {140, 64, 120, 22}, &tabs, 0);
    Add(picture, {280, 8, 64, 32}, &tabs, 0);
    Add(group, {4, 4, 300, 100}, &tabs, 1);
    Add(list, {4, 110, 400, 100}, &tabs, 1);
    // Added without a tab page and below the tabs, which end at y = 240, so the chosen page does
    // not affect whether it shows. That lets a test check isVisible() on it, which in Qt also
    // depends on the parents.
    Add(outside, {8, 250, 200, 18});
    label.SetText("标签");
    button.SetText("按钮");
    check.SetText("选择");
    group.SetText("分组");
    password.password = true;
    // Width 0 stands for a hidden column. It keeps its index, so the figures column is 2, not 1,
    // in SetCell and in the view's model.
    list.columns = {{"名称", 100}, {"隐藏", 0}, {"数值", 80}};
    menu.items = {{"第一项", nullptr}, {"第二项", nullptr}};
    AddMenu(menu);
  }

  platform::TabControl tabs{"tabs"};
  platform::Label label{"label"};
  platform::Button button{"button"};
  platform::EditBox edit{"edit"};
  platform::EditBox password{"password"};
  platform::CheckBox check{"check"};
  platform::ComboBox combo{"combo"};
  platform::PictureBox picture{"picture"};
  platform::GroupBox group{"group"};
  platform::ListView list{"list"};
  platform::Label outside{"outside"};
  platform::PopupMenu menu{"menu"};
};

// Encodes a plain picture in memory, so the tests need no image file. The string holds binary data
// that may contain zero bytes; toStdString keeps the full length.
std::string PngBytes(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::darkGreen);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes.toStdString();
}

// Each test gets a fresh window, already shown. A failed Show() is a fatal failure in SetUp, so
// googletest skips the test's body.
class ControlsGui : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(screen_.Show()); }

  QWidget* top() { return screen_.top(); }
  // The tests dereference the result without a null check, so the name and the type must both
  // match what the renderer makes: the picture, for one, is a QLabel like the label.
  template <typename T>
  T* widget(const char* name) {
    return screen_.widget<T>(name);
  }

  // Order matters: screen_ refers to window_, so the model is declared first, built first and
  // destroyed last.
  SampleWindow window_;
  test_support::RenderedWindowFixture screen_{window_};
};

// No events are processed between a write and its check, so the renderer has to update the widget
// within the model's call.
TEST_F(ControlsGui, ModelWritesShowOnTheWidgets) {
  window_.SetTitle("新标题");
  EXPECT_EQ(top()->windowTitle(), QStringLiteral("新标题"));

  window_.label.SetText("餐厅：好吃");
  EXPECT_EQ(widget<QLabel>("label")->text(), QStringLiteral("餐厅：好吃"));
  // QLabel's default format would detect the tags and show bold text. Plain text shows them as
  // typed, which matters for text that comes from elsewhere.
  window_.label.SetText("<b>不是格式</b>");
  EXPECT_EQ(widget<QLabel>("label")->textFormat(), Qt::PlainText);

  window_.button.SetEnabled(false);
  EXPECT_FALSE(widget<QPushButton>("button")->isEnabled());
  window_.outside.SetVisible(false);
  EXPECT_FALSE(widget<QLabel>("outside")->isVisible());
  window_.outside.SetVisible(true);
  EXPECT_TRUE(widget<QLabel>("outside")->isVisible());

  window_.check.SetChecked(true);
  EXPECT_TRUE(widget<QCheckBox>("check")->isChecked());
  window_.edit.SetText("12ab");  // SetText is not filtered
  EXPECT_EQ(widget<QLineEdit>("edit")->text(), QStringLiteral("12ab"));
  EXPECT_EQ(widget<QLineEdit>("password")->echoMode(), QLineEdit::Password);
  window_.group.SetText("新分组");
  EXPECT_EQ(widget<QGroupBox>("group")->title(), QStringLiteral("新分组"));

  auto* combo = widget<QComboBox>("combo");
  window_.combo.AddItem("甲");
  window_.combo.AddItem("乙");
  window_.combo.SetCurrent(1);
  ASSERT_EQ(combo->count(), 2);
  EXPECT_EQ(combo->itemText(0), QStringLiteral("甲"));
  EXPECT_EQ(combo->currentIndex(), 1);
  EXPECT_EQ(combo->currentText(), QStringLiteral("乙"));
  window_.combo.ClearItems();
  EXPECT_EQ(combo->count(), 0);

  window_.picture.SetImage(PngBytes(40, 20));
  EXPECT_EQ(widget<QLabel>("picture")->pixmap().size(), QSize(40, 20));
  // Bytes that do not decode clear the picture: the 40 by 20 pixmap set just before must not stay
  // on show.
  window_.picture.SetImage("no picture");
  EXPECT_TRUE(widget<QLabel>("picture")->pixmap().isNull());

  window_.tabs.SetCurrent(1);
  EXPECT_EQ(widget<QTabWidget>("tabs")->currentIndex(), 1);
}

TEST_F(ControlsGui, ListMirrorsRowsCellsCurrentAndReset) {
  auto* view = widget<QTableView>("list");
  window_.list.AddRow("第一");
  window_.list.AddRow("第二");
  // Row 1 is the second row at this point. The insertion at the top pushes it to row 2, which is
  // where the 42 is looked for below.
  window_.list.SetCell(1, 2, "42");
  window_.list.InsertTop("最上");
  ASSERT_EQ(view->model()->rowCount(), 3);
  EXPECT_EQ(view->model()->index(0, 0).data().toString(), QStringLiteral("最上"));
  EXPECT_EQ(view->model()->index(2, 2).data().toString(), QStringLiteral("42"));
  EXPECT_TRUE(view->isColumnHidden(1));

  window_.list.SetCurrentRow(2);
  // Qt keeps the current index and the selection apart, so both are checked. The empty index
  // passed to isRowSelected is the root of the flat table.
  EXPECT_EQ(view->currentIndex().row(), 2);
  EXPECT_TRUE(view->selectionModel()->isRowSelected(2, {}));
  // A row inserted above moves the selection along in both.
  window_.list.InsertTop("更上");
  EXPECT_EQ(window_.list.current_row(), 3);
  EXPECT_EQ(view->currentIndex().row(), 3);

  // Row 3 is current when the rows go, so this also covers dropping a current row that no longer
  // exists.
  window_.list.DeleteAllRows();
  EXPECT_EQ(view->model()->rowCount(), 0);
  EXPECT_FALSE(view->currentIndex().isValid());
}

TEST_F(ControlsGui, UserInputReachesTheModelOnce) {
  window_.tabs.SetCurrent(0);
  int toggles = 0, chooses = 0, changes = 0, enters = 0, picture_clicks = 0, label_clicks = 0;
  window_.check.on_toggled = [&] { ++toggles; };
  window_.combo.on_choose = [&] { ++chooses; };
  window_.edit.on_changed = [&] { ++changes; };
  window_.edit.on_press_enter = [&] { ++enters; };
  window_.picture.on_click = [&] { ++picture_clicks; };
  window_.label.on_click = [&] { ++label_clicks; };

  // Clicked near the left edge, on the indicator. The default point would be the middle of the
  // 120-pixel box, which can lie beyond the short caption, where a check box ignores clicks.
  QTest::mouseClick(widget<QCheckBox>("check"), Qt::LeftButton, {}, QPoint(8, 10));
  EXPECT_TRUE(window_.check.checked());
  EXPECT_EQ(toggles, 1);

  window_.combo.AddItem("一");
  window_.combo.AddItem("二");
  // Starts from the first entry so that Down moves to the second. The count of one below also
  // shows that AddItem and SetCurrent did not call on_choose themselves.
  window_.combo.SetCurrent(0);
  QTest::keyClick(widget<QComboBox>("combo"), Qt::Key_Down);
  EXPECT_EQ(window_.combo.current(), 1);
  EXPECT_EQ(window_.combo.text(), "二");
  EXPECT_EQ(chooses, 1);

  // Not a digits-only box: any text, in UTF-8. Chinese arrives as an input
  // method's commit.
  auto* edit = widget<QLineEdit>("edit");
  QTest::keyClicks(edit, "ok");
  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("好友"));
  QApplication::sendEvent(edit, &commit);
  EXPECT_EQ(window_.edit.text(), "ok好友");
  // Two typed keys make two changes and the commit of two characters makes one more: 3.
  EXPECT_EQ(changes, 3);
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(enters, 1);
  // The widget shows only masking characters; the model must receive the real text.
  QTest::keyClicks(widget<QLineEdit>("password"), "secret");
  EXPECT_EQ(window_.password.text(), "secret");

  QTest::mouseClick(widget<QLabel>("picture"), Qt::LeftButton);
  QTest::mouseClick(widget<QLabel>("label"), Qt::LeftButton);
  EXPECT_EQ(picture_clicks, 1);
  EXPECT_EQ(label_clicks, 1);

  QTabBar* bar = widget<QTabWidget>("tabs")->tabBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
  EXPECT_EQ(window_.tabs.current(), 1);
}

TEST_F(ControlsGui, ListClicksSetTheRowUnderThePointerFirst) {
  window_.tabs.SetCurrent(1);
  for (const char* name : {"甲", "乙", "丙"}) window_.list.AddRow(name);
  // Lets the page switch and the new rows settle before the click point is worked out from the
  // view's geometry.
  test_support::ProcessEvents();
  auto* view = widget<QTableView>("list");
  // The start value -2 is no row's index, so a handler that did not run cannot pass for one that
  // saw row 2.
  int lefts = 0, doubles = 0, row_at_double = -2;
  window_.list.on_left_click = [&] { ++lefts; };
  // Records the row while the handler runs, not after the click: a current row set too late would
  // show here.
  window_.list.on_double_click = [&] {
    ++doubles;
    row_at_double = window_.list.current_row();
  };
  const QPoint row2 = view->visualRect(view->model()->index(2, 0)).center();
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, row2);
  EXPECT_EQ(doubles, 1);
  EXPECT_EQ(row_at_double, 2);
  const int lefts_of_double = lefts;
  EXPECT_LE(lefts_of_double, 1);  // at most the first click of the two

  // A right click pops up the window's own menu, bound by the rendering.
  window_.list.on_right_click = [&] { window_.menu.Popup(); };
  // Popup must return without waiting for a choice, since the test reads the open menu after the
  // click. The cast gives null both when nothing popped up and when the popup is no QMenu.
  QTest::mouseClick(view->viewport(), Qt::RightButton, {}, row2);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->actions().size(), 2);
  EXPECT_EQ(menu->actions()[1]->text(), QStringLiteral("第二项"));
  menu->close();

  // The keyboard chooses no row (list_current_row_test has the cases).
  view->setFocus();
  // Up from row 2 would go to row 1 if the view handled the key in its usual way.
  QTest::keyClick(view, Qt::Key_Up);
  EXPECT_EQ(window_.list.current_row(), 2);
}

TEST_F(ControlsGui, CloseBoxAsksTheModel) {
  int asked = 0;
  window_.on_close = [&] { ++asked; };
  // With a handler set, the close box only asks. This handler just counts, so neither the widget
  // nor the model may go away.
  top()->close();
  test_support::ProcessEvents();
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(top()->isVisible());  // the handler chose to keep the window
  EXPECT_FALSE(window_.destroyed());

  window_.on_close = nullptr;  // the default: destroy
  // The model is destroyed at once, the widget only when events are processed. The QPointer turns
  // null by itself on that deletion.
  QPointer<QWidget> gone = top();
  gone->close();
  EXPECT_TRUE(window_.destroyed());
  test_support::ProcessEvents();
  EXPECT_TRUE(gone.isNull());
}

// Deleting the button while its mouse event is being handled would return into a freed object, so
// Destroy has to leave the deletion for later, and a nested event loop must not carry it out
// early.
TEST_F(ControlsGui, DestroyFromInsideItsOwnClickHandler) {
  QPointer<QWidget> gone = top();
  bool ran_after = false;
  window_.button.on_click = [&] {
    window_.Destroy();
    // Still inside the button's own mouse handling, the program's own wait
    // runs the event loop: the widgets must outlast it.
    platform::PumpWait(20000);
    ran_after = true;
  };
  QTest::mouseClick(widget<QPushButton>("button"), Qt::LeftButton);
  EXPECT_TRUE(ran_after);
  EXPECT_TRUE(window_.destroyed());
  test_support::ProcessEvents();
  EXPECT_TRUE(gone.isNull());
  // Writes to the dead window's controls reach no widget.
  window_.label.SetText("之后");
  window_.list.AddRow("之后");
  // An empty observer shows that the model has let go of the widgets, so the two writes above had
  // nowhere to go.
  EXPECT_FALSE(window_.label.observer);
}

// Takes down the parts in the awkward order: model first, then the widgets, then the rendering,
// which must cope with both being gone by then.
TEST(RenderLifetime, ModelDeletedAfterDestroyThenRenderingDropped) {
  auto window = std::make_unique<SampleWindow>();
  auto rendered = platform::qt::Render(*window);
  window->Show();
  window->list.AddRow("行");
  QPointer<QWidget> top = platform::qt::TopWidget(*rendered);
  window->Destroy();
  EXPECT_FALSE(top->isVisible());
  window.reset();  // the owner frees the model before the rendering
  // The list's view still exists until the deferred delete; whatever it
  // does meanwhile (layout, paint) must not read the freed model.
  QTest::qWait(20);
  test_support::ProcessEvents();
  EXPECT_TRUE(top.isNull());
  rendered.reset();
}

TEST_F(ControlsGui, PositionWritesMoveTheWindow) {
  window_.SetPosition(platform::kMaximised);
  EXPECT_TRUE(top()->isMaximized());
  window_.SetPosition(platform::kMinimised);
  EXPECT_TRUE(top()->isMinimized());
  window_.SetPosition(platform::kCentred);
  EXPECT_FALSE(top()->isMinimized());
  EXPECT_FALSE(top()->isMaximized());
  // Centring is a single move, not a state to stay in: the model reads back as normal, and its
  // screen coordinates follow the real window.
  EXPECT_EQ(window_.position(), platform::kNormal);
  test_support::ProcessEvents();
  // The model's own writes do not come back as the user's.
  EXPECT_EQ(window_.position(), platform::kNormal);
  EXPECT_EQ(QPoint(window_.screen_x, window_.screen_y), top()->pos());
}

TEST(RenderModal, RunModalBlocksTheOtherWindowsUntilHidden) {
  SampleWindow owner;
  SampleWindow dialog;
  test_support::RenderedWindowFixture owner_screen(owner);
  test_support::RenderedWindowFixture dialog_screen(dialog);
  ASSERT_TRUE(owner_screen.Show());
  QWidget* dialog_top = dialog_screen.top();
  int owner_clicks = 0;
  owner.button.on_click = [&] { ++owner_clicks; };
  // Through the window system, where modality is enforced.
  auto click_owner_button = [&] {
    QWidget* owner_top = owner_screen.top();
    auto* button = owner_screen.widget<QPushButton>("button");
    // Sent to the QWindow, so the point has to be in the top window's coordinates. A click sent
    // straight to the button widget would skip the modal block.
    QTest::mouseClick(owner_top->windowHandle(), Qt::LeftButton, {},
                      button->mapTo(owner_top, button->rect().center()));
  };
  bool was_modal = false;
  // Set up before RunModal, which does not return until the dialog is hidden; its own event loop
  // fires the timer. The modal state is read first, as Hide() ends it.
  QTimer::singleShot(20, [&] {
    was_modal = QApplication::activeModalWidget() == dialog_top;
    click_owner_button();
    dialog.Hide();  // ends RunModal
  });
  dialog.RunModal();
  EXPECT_TRUE(was_modal);
  EXPECT_EQ(owner_clicks, 0);
  EXPECT_FALSE(dialog_top->isVisible());
  // Shown again by Show(): an ordinary window.
  dialog.Show();
  EXPECT_EQ(dialog_top->windowModality(), Qt::NonModal);
  // The same click now counts, which proves that the zero above came from the modal block and not
  // from a click that missed.
  click_owner_button();
  EXPECT_EQ(owner_clicks, 1);
}

TEST(DialogAnswerer, ShowsARealMessageBoxAndReturnsTheAnswer) {
  platform::qt::InstallDialogAnswerer();
  struct Case {
    platform::MessageButtons buttons;
    QMessageBox::StandardButton press;  // NoButton: the close box
    platform::MessageAnswer answer;
  };
  const Case cases[] = {
      {platform::MessageButtons::kOk, QMessageBox::Ok, platform::MessageAnswer::kOk},
      {platform::MessageButtons::kYesNo, QMessageBox::Yes, platform::MessageAnswer::kYes},
      {platform::MessageButtons::kYesNo, QMessageBox::No, platform::MessageAnswer::kNo},
      {platform::MessageButtons::kYesNo, QMessageBox::NoButton, platform::MessageAnswer::kNo},
      // The About box: its folder button, OK, and the close box.
      {platform::MessageButtons::kOkOpenFolder, QMessageBox::Open,
       platform::MessageAnswer::kOpenFolder},
      {platform::MessageButtons::kOkOpenFolder, QMessageBox::Ok, platform::MessageAnswer::kOk},
      {platform::MessageButtons::kOkOpenFolder, QMessageBox::NoButton,
       platform::MessageAnswer::kOk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.press);
    QString seen_text, seen_title, folder_button;
    int buttons_seen = 0;
    // Must be in place before ShowMessageBox, which blocks until the box is answered. The strings
    // are new for each case, so folder_button stays empty when the box has no such button.
    const test_support::MessageBoxWatch answer([&](QMessageBox& box) {
      seen_text = box.text();
      seen_title = box.windowTitle();
      buttons_seen = static_cast<int>(box.buttons().size());
      if (QAbstractButton* open = box.button(QMessageBox::Open)) folder_button = open->text();
      if (c.press == QMessageBox::NoButton) {
        // The close box answers with the harmless choice: No for a yes/no question, OK when the
        // other button would open the folder.
        box.close();
      } else {
        box.button(c.press)->click();
      }
    });
    EXPECT_EQ(platform::ShowMessageBox("验证码错误", "提示", c.buttons), c.answer);
    EXPECT_EQ(seen_text, QStringLiteral("验证码错误"));
    EXPECT_EQ(seen_title, QStringLiteral("提示"));
    EXPECT_EQ(buttons_seen, c.buttons == platform::MessageButtons::kOk ? 1 : 2);
    EXPECT_EQ(folder_button, c.buttons == platform::MessageButtons::kOkOpenFolder
                                 ? QStringLiteral("打开日志文件夹")
                                 : QString());
  }
  // Removes the answerer installed at the top, so that it does not outlast this test.
  platform::SetMessageBoxAnswerer(nullptr);
}

}  // namespace
