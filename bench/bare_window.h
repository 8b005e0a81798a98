// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up benchmark's bare window, shared by its two references: Qt
// Widgets alone, one window of the login window's size with a Chinese title
// and one QLabel of Chinese text (so that the same CJK font is found and
// loaded), nothing else.
#pragma once

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

inline int RunBareWindow(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QString::fromUtf8(" Ladlewise1.2测试版"));
  window.setFixedSize(377, 255);  // the login window's inside
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(new QLabel(QString::fromUtf8("小提示：如遇软件错误请重新启动软件即可解决。")));
  window.show();
  return app.exec();
}
