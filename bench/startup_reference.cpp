// SPDX-License-Identifier: GPL-3.0-or-later
// The floor the program's start-up is measured against: a bare Qt Widgets
// program that shows one window of the login window's size, with a Chinese
// title and line (so the same CJK font is loaded), and nothing else.
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QString::fromUtf8(" Ladlewise1.2测试版"));
  window.setFixedSize(377, 255);  // the login window's inside
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(new QLabel(QString::fromUtf8("小提示：如遇软件错误请重新启动软件即可解决。")));
  window.show();
  return app.exec();
}
