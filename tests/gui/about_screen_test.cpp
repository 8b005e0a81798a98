// SPDX-License-Identifier: GPL-3.0-or-later
// The About box as the real dialog shows it, and its screenshot: the
// program's icon and the text; OK opens nothing (the folder button's answer
// is the dialog answerer's, its opening the program's: tested there).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <string>
#include <vector>

#include "app/about.h"
#include "platform/qt/renderer.h"
#include "support/rendered_window.h"

namespace {

TEST(AboutBox, ShowsTheProgramsIconAndText) {
  platform::qt::InstallDialogAnswerer();
  app::AboutFacts facts;
  facts.accounts_file = "/home/player/.local/share/ladlewise/use.edb";
  facts.key_file = "/home/player/.config/ladlewise/protect.key";
  facts.settings_folder = "/home/player/.config/ladlewise/accounts";
  facts.log_folder = "/home/player/.local/state/ladlewise/log/123456789";

  QString text;
  bool has_icon = false;
  bool saved = false;
  const test_support::MessageBoxWatch answer([&](QMessageBox& box) {
    text = box.text();
    has_icon = !box.iconPixmap().isNull();
    saved =
        box.grab().save(QString::fromStdString(test_support::ScreenshotPath("about.png")), "PNG");
    box.button(QMessageBox::Ok)->click();
  });
  std::vector<std::string> opened;
  app::ShowAbout(facts, [&](const std::string& folder) { opened.push_back(folder); });

  EXPECT_EQ(text.toStdString(), app::AboutText(facts));
  EXPECT_TRUE(has_icon);
  EXPECT_TRUE(saved);
  EXPECT_TRUE(opened.empty());
  platform::SetMessageBoxAnswerer(nullptr);
}

}  // namespace
