// The login window as the user sees it: banner, captions, password bullets,
// a captcha picture; a screenshot goes to the build tree.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "login/login_window.h"
#include "platform/qt/renderer.h"
#include "platform/qt/renderer_access.h"
#include "support/gui_support.h"

namespace {

using platform::qt::WidgetOf;

TEST(LoginWindowGui, RendersItsRowsAndACaptchaPicture) {
  login::LoginWindow window;
  auto rendered = platform::qt::Render(window);
  window.Show();
  QWidget* top = platform::qt::TopWidget(*rendered);
  ASSERT_TRUE(gui_test::ShowAndWait(top));

  EXPECT_EQ(top->size(), QSize(383, 296));
  EXPECT_EQ(top->windowTitle(), QStringLiteral(" Ladlewise1.2测试版"));
  EXPECT_EQ(WidgetOf<QLabel>(*rendered, "画板2")->pixmap().size(), QSize(383, 84));
  EXPECT_EQ(WidgetOf<QPushButton>(*rendered, "按钮1")->text(), QStringLiteral("登陆"));
  EXPECT_EQ(WidgetOf<QLabel>(*rendered, "标签1")->text(), QStringLiteral("QQ号码"));
  EXPECT_EQ(WidgetOf<QLineEdit>(*rendered, "编辑框QQ密码")->echoMode(), QLineEdit::Password);
  EXPECT_TRUE(WidgetOf<QComboBox>(*rendered, "组合框1")->isEditable());

  // A captcha as the login service sends it: picture bytes.
  QImage captcha(80, 30, QImage::Format_RGB32);
  captcha.fill(QColor(0xEE, 0xEE, 0xCC));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  captcha.save(&buffer, "JPEG");
  window.画板1.SetImage(bytes.toStdString());
  EXPECT_EQ(WidgetOf<QLabel>(*rendered, "画板1")->pixmap().size(), QSize(80, 30));

  window.组合框1.AddItem("10001");
  window.组合框1.SetCurrent(0);
  window.编辑框QQ密码.SetText("0123456789abcdef");
  const std::string path = gui_test::ScreenshotPath("login.png");
  ASSERT_TRUE(platform::qt::SaveScreenshot(*rendered, path));
  EXPECT_EQ(QImage(QString::fromUtf8(path)).size(), QSize(383, 296));
}

}  // namespace
