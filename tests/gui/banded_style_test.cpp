// SPDX-License-Identifier: GPL-3.0-or-later
// The application's style paints a vertical scroll bar in bands on the GUI
// thread, and copies a horizontal one repainted unchanged: the same pixels as
// the desktop's style paints them whole, without Qt's painter handing the
// vertical bar's fills and strokes to a thread of its pool.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleFactory>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

namespace {

int ThreadCount() {
  return static_cast<int>(
      QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

TEST(BandedStyleGui, AScrollBarIsTheSamePixelsWithoutThePool) {
  auto* banded = qobject_cast<QProxyStyle*>(QApplication::style());
  ASSERT_NE(banded, nullptr) << "the application's style is the banded one";
  std::unique_ptr<QStyle> whole(QStyleFactory::create(banded->baseStyle()->name()));
  ASSERT_NE(whole, nullptr);

  struct Shown {
    std::string what;
    std::unique_ptr<QWidget> parent = std::make_unique<QWidget>();
    QScrollBar* bar = nullptr;
    QImage in_bands;
  };
  std::vector<Shown> shown;
  const int threads_before = ThreadCount();
  // Placed inside a parent, so that the painter is translated; lengths from
  // a band and a half to several, the thumb at either end and between.
  for (const int length : {48, 96, 130, 199, 250}) {
    for (const int value : {0, 1, 9, 19, 20}) {
      Shown& s = shown.emplace_back();
      s.what = std::to_string(length) + " long at " + std::to_string(value);
      s.parent->resize(60, 280);
      s.bar = new QScrollBar(Qt::Vertical, s.parent.get());
      s.bar->setGeometry(3 + value % 7, 1 + length % 11, 14 + value % 3, length);
      s.bar->setRange(0, 20);
      s.bar->setPageStep(9);
      s.bar->setValue(value);
      s.in_bands = s.parent->grab().toImage();
    }
  }
  EXPECT_EQ(ThreadCount(), threads_before) << "a thread was started for the fills";
  for (Shown& s : shown) {
    SCOPED_TRACE(s.what);
    s.bar->setStyle(whole.get());
    const QImage painted_whole = s.parent->grab().toImage();
    s.bar->setStyle(nullptr);
    ASSERT_FALSE(s.in_bands.isNull());
    EXPECT_TRUE(s.in_bands == painted_whole);
  }
  // The check above can fail: painted whole, the fills did start one.
  EXPECT_GT(ThreadCount(), threads_before);
}

// A horizontal scroll bar is painted whole once and copied while it stays as
// it was: the copy is its pixels, and a change is painted anew.
TEST(BandedStyleGui, AHorizontalScrollBarRepaintedUnchangedIsTheSamePixels) {
  auto* banded = qobject_cast<QProxyStyle*>(QApplication::style());
  ASSERT_NE(banded, nullptr);
  std::unique_ptr<QStyle> whole(QStyleFactory::create(banded->baseStyle()->name()));
  QWidget parent;
  parent.resize(320, 40);
  auto* bar = new QScrollBar(Qt::Horizontal, &parent);
  bar->setGeometry(5, 9, 280, 14);
  bar->setRange(0, 20);
  bar->setPageStep(9);
  auto painted_whole = [&] {
    bar->setStyle(whole.get());
    const QImage image = parent.grab().toImage();
    bar->setStyle(nullptr);
    return image;
  };
  for (const int value : {0, 0, 7, 7, 20, 0}) {
    SCOPED_TRACE(value);
    bar->setValue(value);
    const QImage shown = parent.grab().toImage();
    EXPECT_TRUE(shown == painted_whole());
  }
  bar->setEnabled(false);
  EXPECT_TRUE(parent.grab().toImage() == painted_whole()) << "disabled";
}

}  // namespace
