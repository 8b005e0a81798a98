// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <vector>

#include "platform/qt/rendered_window.h"
#include "platform/qt/renderer.h"

namespace platform::qt {

namespace {

// The boxes open right now, innermost last: a box's nested event loop may
// run a handler that opens another.
std::vector<QPointer<QMessageBox>>& OpenBoxes() {
  static std::vector<QPointer<QMessageBox>> boxes;
  return boxes;
}

// A real message box, modal over the active window. Its exec() runs a nested
// event loop, so timers and sockets go on while the user reads it, as they
// do in every other wait of the program.
class DialogAnswerer : public platform::MessageBoxAnswerer {
 public:
  platform::MessageAnswer Ask(const std::string& text, const std::string& title,
                              platform::MessageButtons buttons) override {
    const bool yes_no = buttons == platform::MessageButtons::kYesNo;
    const bool about = buttons == platform::MessageButtons::kOkOpenFolder;
    QMessageBox box(yes_no ? QMessageBox::Question : QMessageBox::Information,
                    QString::fromUtf8(title), QString::fromUtf8(text),
                    yes_no  ? QMessageBox::Yes | QMessageBox::No
                    : about ? QMessageBox::Open | QMessageBox::Ok
                            : QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setWindowIcon(AppIcon());
    if (about) {
      // The program's own icon in the box, as About boxes show it; the
      // folders' paths can be selected and copied.
      box.setIconPixmap(AppIcon().pixmap(kAboutIconSize, kAboutIconSize));
      box.setTextFormat(Qt::PlainText);
      box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
      box.button(QMessageBox::Open)->setText(QStringLiteral("打开日志文件夹"));
      box.setDefaultButton(QMessageBox::Ok);
      box.setEscapeButton(QMessageBox::Ok);
    }
    OpenBoxes().push_back(&box);
    const int result = box.exec();
    OpenBoxes().pop_back();
    if (about) {
      return result == QMessageBox::Open ? platform::MessageAnswer::kOpenFolder
                                         : platform::MessageAnswer::kOk;
    }
    if (!yes_no) return platform::MessageAnswer::kOk;
    // The close box answers No, as the No button does.
    return result == QMessageBox::Yes ? platform::MessageAnswer::kYes
                                      : platform::MessageAnswer::kNo;
  }

 private:
  static constexpr int kAboutIconSize = 64;
};

}  // namespace

void CloseDialogs() {
  // Each answers as its close box would; each exec() returns once the
  // loops nested inside it have.
  for (const QPointer<QMessageBox>& box : OpenBoxes()) {
    if (!box) continue;
    const bool yes_no = box->standardButtons() & QMessageBox::No;
    box->done(yes_no ? QMessageBox::No : QMessageBox::Ok);
  }
}

void InstallDialogAnswerer() {
  static DialogAnswerer answerer;
  platform::SetMessageBoxAnswerer(&answerer);
}

}  // namespace platform::qt
