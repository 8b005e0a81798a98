// SPDX-License-Identifier: GPL-3.0-or-later
// Each way a sign-in can fail, as the user sees it: the login window with
// the real message box over it (boxes left empty, a refused sign-in, an
// account another instance holds, a login service out of reach), and the
// tip a letter typed into the number box brings. A screenshot of each.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <optional>
#include <string>

#include "app/application.h"
#include "login/login_flow.h"
#include "platform/qt/renderer.h"
#include "platform/qt/renderer_access.h"
#include "shell/file_lock.h"
#include "support/practice_client.h"
#include "support/rendered_program.h"
#include "support/rendered_window.h"
#include "support/temp_dir.h"
#include "support/time_scale.h"

namespace {

class SignInFailuresScreen : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(temp_ / "data");
    std::filesystem::create_directories(temp_ / "keys");
    app::ApplicationHooks hooks;
    hooks.key_folder = temp_ / "keys";
    hooks.log_folder = temp_ / "log";
    program_.emplace(world_.SettingsFor(temp_ / "data"), hooks);
    ASSERT_TRUE(test_support::ShowAndWait(Top()));
    // Real message boxes from here on; the set-up has shown none.
    platform::qt::InstallDialogAnswerer();
  }
  void TearDown() override {
    platform::SetMessageBoxAnswerer(nullptr);
    program_.reset();
  }

  QWidget* Top() { return program_->Top(0); }
  template <typename T>
  T* Widget(const char* name) {
    return program_->Widget<T>(0, name);
  }
  void Type(const QString& qq, const QString& password, const QString& captcha) {
    for (auto [box, text] : {std::pair<QLineEdit*, QString>{Widget<QComboBox>("组合框1")->lineEdit(), qq},
                             {Widget<QLineEdit>("编辑框QQ密码"), password},
                             {Widget<QLineEdit>("编辑框3"), captcha}}) {
      box->clear();
      QTest::keyClicks(box, text);
    }
  }

  // Clicks 登陆 and, once the message box is up, saves the window with the
  // box over its middle as `file`; returns the box's text.
  QString ClickAndShoot(const std::string& file) {
    QString text;
    saved_ = false;
    const test_support::MessageBoxWatch answer([&](QMessageBox& box) {
      text = box.text();
      QImage shot = Top()->grab().toImage();
      const QImage over = box.grab().toImage();
      QPainter painter(&shot);
      const QPoint at((shot.width() - over.width()) / 2, (shot.height() - over.height()) / 2);
      painter.drawImage(at, over);
      painter.setPen(Qt::darkGray);
      painter.drawRect(QRect(at, over.size()).adjusted(-1, -1, 0, 0));
      painter.end();
      saved_ = shot.save(QString::fromStdString(test_support::ScreenshotPath(file)), "PNG");
      box.button(QMessageBox::Ok)->click();
    });
    QTest::mouseClick(Widget<QPushButton>("按钮1"), Qt::LeftButton);
    EXPECT_TRUE(saved_) << file;
    return text;
  }

  const test_support::ScopedTimeScale scale_{20};
  test_support::PracticeWorld world_;
  test_support::TempDir temp_;
  std::optional<test_support::RenderedProgram> program_;
  bool saved_ = false;
};

TEST_F(SignInFailuresScreen, EachFailureSaysWhatWentWrong) {
  const QString qq = QString::number(sim::kDefaultPlayerQq);
  const QString password = QString::fromUtf8(sim::kPracticePassword);
  EXPECT_EQ(ClickAndShoot("login-failed-empty.png").toStdString(),
            login::MissingFieldsText("", "", ""));

  Type(qq, "wrong", QString::fromStdString(world_.login().CurrentCaptcha()));
  EXPECT_EQ(ClickAndShoot("login-failed-refused.png").toStdString(), login::kLoginFailedText);

  // Another instance's hold on the account.
  shell::FileLock other;
  ASSERT_EQ(other.Take(temp_ / ("log/" + qq.toStdString() + "/" + app::kAccountLockFile)),
            shell::FileLock::Outcome::kHeld);
  Type(qq, password, QString::fromStdString(world_.login().CurrentCaptcha()));
  EXPECT_EQ(ClickAndShoot("login-failed-account-in-use.png").toStdString(),
            login::kAccountInUseText);
  other.Release();

  // A letter in the number box: dropped, and the tip line says why.
  QLineEdit* number = Widget<QComboBox>("组合框1")->lineEdit();
  number->clear();
  QTest::keyClicks(number, qq + "a");
  EXPECT_EQ(number->text(), qq);
  EXPECT_EQ(Widget<QLabel>("标签3")->text(), QString::fromUtf8(login::kDigitsOnlyHint));
  EXPECT_TRUE(Top()->grab().save(
      QString::fromStdString(test_support::ScreenshotPath("login-qq-digits-only.png")), "PNG"));

  // The login service gone: said so, and the captcha it cannot give says so
  // in its place.
  world_.login().Stop();
  Type(qq, password, "ABCD");
  EXPECT_EQ(ClickAndShoot("login-failed-unreachable.png").toStdString(),
            login::kServiceUnreachableText);
  EXPECT_EQ(Widget<QLabel>("画板1")->text(), QString::fromUtf8(login::kCaptchaFailedText));
  EXPECT_FALSE(program_->application->login_window().destroyed());
}

}  // namespace
