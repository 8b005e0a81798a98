// SPDX-License-Identifier: GPL-3.0-or-later
// The icon built into each program, as its windows take it: every size
// rendered at build time read back at its own size (none scaled), the
// program's red tile, and the practice program's badge on its own icon only.
#include <gtest/gtest.h>

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QSize>
#include <QWidget>
#include <fstream>
#include <memory>
#include <string>

#include "platform/qt/desktop_identity.h"
#include "platform/qt/rendered_window.h"
#include "shell/main_window.h"
#include "support/rendered_window.h"

namespace {

// Where the badge's blue disc lies in the 64-pixel picture, and the tile's
// red at its top.
constexpr int kBadgeX = 47, kBadgeY = 59;
const QColor kBadgeBlue(0x1f, 0x5f, 0xa8);
const QColor kTileRed(0xc0, 0x39, 0x2b);

bool Near(const QColor& a, const QColor& b) {
  return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
             std::abs(a.blue() - b.blue()) <
         24;
}

void ExpectIcon(const QIcon& icon, bool badge) {
  const QList<QSize> sizes = icon.availableSizes();
  for (int size : {16, 22, 24, 32, 48, 64, 128}) {
    EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
  }
  const QImage picture = icon.pixmap(64).toImage();
  ASSERT_EQ(picture.size(), QSize(64, 64));
  EXPECT_TRUE(Near(picture.pixelColor(32, 12), kTileRed)) << picture.pixelColor(32, 12).name().toStdString();
  EXPECT_EQ(Near(picture.pixelColor(kBadgeX, kBadgeY), kBadgeBlue), badge)
      << picture.pixelColor(kBadgeX, kBadgeY).name().toStdString();
}

// The image plug-ins (Qt's, for JPEG, GIF, SVG, ...) this process has
// loaded.
std::string LoadedImagePlugins() {
  std::ifstream maps("/proc/self/maps");
  std::string loaded;
  for (std::string line; std::getline(maps, line);) {
    const std::size_t at = line.find("/imageformats/");
    if (at != std::string::npos && loaded.find(line.substr(at)) == std::string::npos) {
      loaded += line.substr(at) + "\n";
    }
  }
  return loaded;
}

TEST(AppIcon, TheProgramsIconHasNoBadge) {
  platform::qt::IdentifyToDesktop("ladlewise", LADLEWISE_APP_ID);
  ExpectIcon(platform::qt::AppIcon(), /*badge=*/false);
  // Read by Qt's own PNG reader alone: no plug-in was asked about them.
  EXPECT_EQ(LoadedImagePlugins(), "");
}

TEST(AppIcon, ThePracticeProgramsWindowsCarryItsBadge) {
  // Asked for before the identity, as a window made early would: the
  // identity replaces it.
  ExpectIcon(platform::qt::AppIcon(), /*badge=*/false);
  platform::qt::IdentifyToDesktop("ladlewise-practice", LADLEWISE_APP_ID ".practice");
  ExpectIcon(platform::qt::AppIcon(), /*badge=*/true);
  shell::MainWindow window;
  test_support::RenderedWindowFixture screen(window);
  ASSERT_NE(screen.top(), nullptr);
  ExpectIcon(screen.top()->windowIcon(), /*badge=*/true);
}

}  // namespace
