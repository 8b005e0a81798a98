// SPDX-License-Identifier: GPL-3.0-or-later
// The login window as the user sees it, rendered offscreen by the real
// start-up against the practice world: its captions and pictures, typing
// and clicking on the real widgets, and the main window that a sign-in
// brings up.
#include "login/login_window.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <cctype>
#include <optional>
#include <string>

#include "app/application.h"
#include "login/login_flow.h"
#include "platform/pump.h"
#include "platform/qt/renderer.h"
#include "platform/qt/renderer_access.h"
#include "support/practice_client.h"
#include "support/recording_answerer.h"
#include "support/rendered_program.h"
#include "support/rendered_window.h"
#include "support/temp_dir.h"
#include "support/time_scale.h"

namespace {

// The text goes through c_str(), so the result ends at the first null byte.
QString ToQt(const std::string& text) { return QString::fromUtf8(text.c_str()); }

class LoginWindowGui : public testing::Test {
 protected:
  void SetUp() override {
    app::ApplicationHooks hooks;
    hooks.key_folder = keys_.path();
    program_.emplace(world_.SettingsFor(data_.path()), hooks);
    ASSERT_EQ(program_->rendered.size(), 2u);  // the login window, then the main window
    ASSERT_TRUE(test_support::ShowAndWait(LoginTop()));
  }

  void TearDown() override { program_.reset(); }

  app::Application* application() { return program_->application.get(); }
  QWidget* LoginTop() { return program_->Top(0); }
  QWidget* MainTop() { return program_->Top(1); }
  template <typename T>
  T* Widget(const char* name) {
    return program_->Widget<T>(0, name);
  }

  const test_support::ScopedTimeScale scale_{20};
  test_support::PracticeWorld world_;
  test_support::TempDir data_;
  test_support::TempDir keys_;
  test_support::RecordingAnswerer answerer_;
  std::optional<test_support::RenderedProgram> program_;
};

TEST_F(LoginWindowGui, ShowsItsTitleCaptionsAndPictures) {
  EXPECT_EQ(LoginTop()->windowTitle(), QStringLiteral(" Ladlewise1.2测试版"));
  EXPECT_EQ(LoginTop()->size(), QSize(377, 255));  // inside the 383 × 296 frame
  const std::pair<const char*, const char*> captions[] = {
      {"标签1", "QQ号码"},  {"按钮3", "清空登陆"},
      {"标签2", "QQ密码"},  {"选择框1", "记住密码"},
      {"标签4", "验证码"},  {"按钮1", "登陆"},
      {"取消按钮", "取消"}, {"标签3", "小提示：如遇软件错误请重新启动软件即可解决。"},
  };
  for (const auto& [name, caption] : captions) {
    QWidget* widget = Widget<QWidget>(name);
    ASSERT_NE(widget, nullptr) << name;
    const QString shown = qobject_cast<QLabel*>(widget)
                              ? qobject_cast<QLabel*>(widget)->text()
                              : qobject_cast<QAbstractButton*>(widget)->text();
    EXPECT_EQ(shown, QString::fromUtf8(caption)) << name;
  }
  EXPECT_FALSE(Widget<QCheckBox>("选择框1")->isChecked());
  EXPECT_EQ(Widget<QLineEdit>("编辑框QQ密码")->echoMode(), QLineEdit::Password);
  Widget<QLineEdit>("编辑框QQ密码")->setText("abc");
  EXPECT_EQ(Widget<QLineEdit>("编辑框QQ密码")->displayText(), "***");
  Widget<QLineEdit>("编辑框QQ密码")->clear();
  EXPECT_TRUE(Widget<QComboBox>("组合框1")->isEditable());
  // The banner across the top and the first captcha are real pictures.
  const QPixmap banner = Widget<QLabel>("画板2")->pixmap();
  EXPECT_EQ(banner.size(), QSize(377, 84));
  EXPECT_EQ(Widget<QLabel>("画板1")->pixmap().size(), QSize(80, 30));
  EXPECT_FALSE(MainTop()->isVisible());
  const std::string path = test_support::ScreenshotPath("login.png");
  ASSERT_TRUE(platform::qt::SaveScreenshot(*program_->rendered[0], path));
  EXPECT_EQ(QImage(QString::fromUtf8(path.c_str())).size(), QSize(377, 255));
}

TEST_F(LoginWindowGui, PressingTheCaptchaLoadsANewOne) {
  const std::string before = application()->login_window().画板1.image();
  // The press alone loads it, before any release.
  QTest::mousePress(Widget<QLabel>("画板1"), Qt::LeftButton);
  EXPECT_EQ(world_.login().captcha_requests(), 2);
  QTest::mouseRelease(Widget<QLabel>("画板1"), Qt::LeftButton);
  EXPECT_EQ(world_.login().captcha_requests(), 2);
  EXPECT_NE(application()->login_window().画板1.image(), before);
  EXPECT_FALSE(Widget<QLabel>("画板1")->pixmap().isNull());
}

TEST_F(LoginWindowGui, TypingTheAccountAndClickingLoginShowsTheMainWindow) {
  std::string code = world_.login().CurrentCaptcha();
  for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  QTest::keyClicks(Widget<QComboBox>("组合框1")->lineEdit(),
                   QString::number(sim::kDefaultPlayerQq));
  QTest::keyClicks(Widget<QLineEdit>("编辑框QQ密码"), QString::fromUtf8(sim::kPracticePassword));
  QTest::keyClicks(Widget<QLineEdit>("编辑框3"), ToQt(code));
  QTest::mouseClick(Widget<QPushButton>("按钮1"), Qt::LeftButton);

  ASSERT_TRUE(world_.login().SignIns().back().accepted) << world_.login().SignIns().back().reason;
  EXPECT_TRUE(answerer_.asked.empty());
  EXPECT_TRUE(application()->login_window().destroyed());
  test_support::ProcessEvents();
  EXPECT_TRUE(MainTop()->isVisible());
  EXPECT_EQ(application()->game().session.我的求求, std::to_string(sim::kDefaultPlayerQq));
  EXPECT_EQ(world_.game().log().ViolationCount(), 0u);
}

// The QQ box takes digits only and the captcha box ASCII letters and digits
// only, whatever keys reach them.
TEST_F(LoginWindowGui, TheBoxesTakeOnlyWhatTheSignInCanCarry) {
  // Key by key with the character as the key's text, as a keyboard or an
  // input method delivers it (QTest knows ASCII keys only).
  const auto type = [](QWidget* widget, const char* text) {
    for (const QChar c : QString::fromUtf8(text)) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QCoreApplication::sendEvent(widget, &press);
      QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
      QCoreApplication::sendEvent(widget, &release);
    }
  };
  type(Widget<QComboBox>("组合框1")->lineEdit(), "12 3a#号45");
  type(Widget<QLineEdit>("编辑框3"), "ab #c号d9");
  EXPECT_EQ(application()->login_window().组合框1.text(), "12345");
  EXPECT_EQ(Widget<QComboBox>("组合框1")->currentText(), QStringLiteral("12345"));
  EXPECT_EQ(application()->login_window().编辑框3.text(), "abcd9");
  EXPECT_EQ(Widget<QLineEdit>("编辑框3")->text(), QStringLiteral("abcd9"));
}

// What the account box shows is what the sign-in sends: typing the start of
// a saved number leaves the typed digits, completed by nothing.
TEST_F(LoginWindowGui, TypingTheStartOfASavedAccountShowsWhatWasTyped) {
  application()->login_window().组合框1.AddItem("123456789");
  QLineEdit* edit = Widget<QComboBox>("组合框1")->lineEdit();
  edit->clear();
  application()->login_window().组合框1.SetText("");
  QTest::keyClicks(edit, QStringLiteral("12"));
  EXPECT_EQ(edit->text(), QStringLiteral("12"));
  EXPECT_EQ(application()->login_window().组合框1.text(), "12");
}

TEST_F(LoginWindowGui, TheCloseBoxEndsTheProgram) {
  LoginTop()->close();
  EXPECT_TRUE(application()->login_window().destroyed());
  EXPECT_TRUE(application()->game().window.destroyed());
  EXPECT_TRUE(application()->finished());
}

TEST_F(LoginWindowGui, TabGoesThroughTheSignInAndEnterInAnyBoxPressesLogin) {
  LoginTop()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(LoginTop()));
  QWidget* qq = Widget<QComboBox>("组合框1")->lineEdit();
  QWidget* password = Widget<QLineEdit>("编辑框QQ密码");
  QWidget* captcha = Widget<QLineEdit>("编辑框3");
  QWidget* login = Widget<QPushButton>("按钮1");
  qq->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return qq->hasFocus(); }, 2000));
  for (QWidget* next : {password, captcha, login}) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
  }

  // Enter with the boxes empty sends nothing and names the boxes to fill.
  login::LoginWindow& model = application()->login_window();
  for (QWidget* box : {qq, password, captcha}) QTest::keyClick(box, Qt::Key_Return);
  EXPECT_TRUE(world_.login().SignIns().empty());
  ASSERT_EQ(answerer_.asked.size(), 3u);
  for (const auto& asked : answerer_.asked) {
    EXPECT_EQ(asked.text, login::MissingFieldsText("", "", ""));
  }
  EXPECT_EQ(answerer_.asked[0].text, "请输入QQ号码、QQ密码、验证码");

  // A letter typed into the number box is dropped, and the tip line says why.
  QTest::keyClicks(qq, QString::number(sim::kDefaultPlayerQq) + "x");
  EXPECT_EQ(model.组合框1.text(), std::to_string(sim::kDefaultPlayerQq));
  EXPECT_EQ(model.标签3.text(), login::kDigitsOnlyHint);

  // A wrong captcha, Enter in its box: one sign-in, refused, and the new
  // picture empties the box.
  QTest::keyClicks(password, QString::fromUtf8(sim::kPracticePassword));
  QTest::keyClicks(captcha, "zzzz");
  QTest::keyClick(captcha, Qt::Key_Enter);
  ASSERT_EQ(world_.login().SignIns().size(), 1u);
  EXPECT_FALSE(world_.login().SignIns().back().accepted);
  EXPECT_EQ(answerer_.asked.back().text, login::kLoginFailedText);
  EXPECT_EQ(model.编辑框3.text(), "");
  EXPECT_EQ(static_cast<QLineEdit*>(captcha)->text(), "");
  // The password served once its digest was made: its box is empty too.
  EXPECT_EQ(model.编辑框QQ密码.text(), "");
  EXPECT_EQ(static_cast<QLineEdit*>(password)->text(), "");

  // Enter on the focused 登陆 button signs in.
  QTest::keyClicks(password, QString::fromUtf8(sim::kPracticePassword));
  QTest::keyClicks(captcha, ToQt(world_.login().CurrentCaptcha()));
  login->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return login->hasFocus(); }, 2000));
  QTest::keyClick(login, Qt::Key_Return);
  ASSERT_EQ(world_.login().SignIns().size(), 2u);
  ASSERT_TRUE(world_.login().SignIns().back().accepted) << world_.login().SignIns().back().reason;
  EXPECT_TRUE(application()->login_window().destroyed());
}

TEST_F(LoginWindowGui, ACaptchaThatCannotBeShownSaysSoInItsPlace) {
  application()->login_window().画板1.SetText(login::kCaptchaFailedText);
  application()->login_window().画板1.SetImage("<html>no picture</html>");
  QLabel* picture = Widget<QLabel>("画板1");
  EXPECT_TRUE(picture->pixmap().isNull());
  EXPECT_EQ(picture->text(), ToQt(login::kCaptchaFailedText));
  const std::string path = test_support::ScreenshotPath("login-captcha-failed.png");
  EXPECT_TRUE(platform::qt::SaveScreenshot(*program_->rendered[0], path));
}

// No fixture is used and the box is not shown: the texts are read straight from its buttons. The
// OK button is held to its exact wording, the other one only to not being Qt's English default.
TEST(QtTexts, MessageBoxButtonsReadChinese) {
  QMessageBox box(QMessageBox::Information, "t", "x", QMessageBox::Ok | QMessageBox::No);
  EXPECT_EQ(box.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
  EXPECT_NE(box.button(QMessageBox::No)->text(), QStringLiteral("&No"));
}

}  // namespace
