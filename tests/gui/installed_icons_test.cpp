// SPDX-License-Identifier: GPL-3.0-or-later
// The menu's entries and icons as `cmake --install` lays them out: each
// program's icon in the hicolor theme as the SVG and a PNG of every size
// from 16 to 256, each entry naming its own icon, and the two icons as a
// desktop's icon theme finds them, side by side under their Chinese names
// (the screenshot menu-icons.png).
#include <gtest/gtest.h>

#include <QFile>
#include <QHBoxLayout>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>

#include "support/child_process.h"
#include "support/rendered_window.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;

// The [Desktop Entry] group's keys (localised ones with their [locale]).
std::map<QString, QString> ReadEntry(const QString& path) {
  std::map<QString, QString> keys;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return keys;
  while (!file.atEnd()) {
    const QString line = QString::fromUtf8(file.readLine()).trimmed();
    const int equals = line.indexOf(u'=');
    if (line.startsWith(u'#') || equals <= 0) continue;
    keys[line.left(equals)] = line.mid(equals + 1);
  }
  return keys;
}

TEST(InstalledIcons, EachEntryHasItsOwnIconInEverySizeOfTheTheme) {
  test_support::TempDir temp;
  const std::string prefix = temp / "prefix";
  test_support::Child install(
      {LADLEWISE_CMAKE_COMMAND, "--install", test_support::BinDir(), "--prefix", prefix}, {},
      temp / "install.err");
  ASSERT_TRUE(install.started());
  while (install.ReadLine(60s)) {
  }
  ASSERT_EQ(install.Wait(60s), 0) << install.Stderr();

  const QString share = QString::fromStdString(prefix + "/share");
  // As a desktop's theme search would find them with the prefix among its
  // data folders: hicolor's index comes from the system's.
  QIcon::setThemeSearchPaths({share + QStringLiteral("/icons"), QStringLiteral("/usr/share/icons")});
  QIcon::setThemeName(QStringLiteral("hicolor"));
  QWidget menu;
  auto* row = new QHBoxLayout(&menu);
  row->setContentsMargins(16, 12, 16, 12);
  row->setSpacing(32);
  const QString id = QStringLiteral(LADLEWISE_APP_ID);
  for (const QString& entry : {id, id + QStringLiteral(".practice")}) {
    SCOPED_TRACE(entry.toStdString());
    std::map<QString, QString> keys =
        ReadEntry(share + QStringLiteral("/applications/") + entry + QStringLiteral(".desktop"));
    ASSERT_EQ(keys[QStringLiteral("Icon")], entry);
    const QString apps = QStringLiteral("/apps/") + entry;
    EXPECT_TRUE(QFile::exists(share + QStringLiteral("/icons/hicolor/scalable") + apps + ".svg"));
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
      QImageReader png(share + QStringLiteral("/icons/hicolor/%1x%1").arg(size) + apps + ".png",
                       "png");
      EXPECT_EQ(png.size(), QSize(size, size)) << size << " " << png.errorString().toStdString();
    }
    const QIcon themed = QIcon::fromTheme(entry);
    ASSERT_FALSE(themed.isNull());
    // A launcher's column: the icon at 48 pixels over the entry's name.
    auto* column = new QVBoxLayout;
    auto* picture = new QLabel;
    picture->setPixmap(themed.pixmap(48));
    picture->setAlignment(Qt::AlignHCenter);
    auto* name = new QLabel(keys[QStringLiteral("Name[zh_CN]")]);
    name->setAlignment(Qt::AlignHCenter);
    column->addWidget(picture);
    column->addWidget(name);
    row->addLayout(column);
  }
  menu.show();
  ASSERT_TRUE(test_support::ShowAndWait(&menu));
  EXPECT_TRUE(menu.grab().save(
      QString::fromStdString(test_support::ScreenshotPath("menu-icons.png")), "PNG"));
}

}  // namespace
