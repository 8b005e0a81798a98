// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop_notice.h"

namespace platform {

namespace {
// Built on first use, so even another file's static initialiser can install a sender.
DesktopNoticeSender& Sender() {
  static DesktopNoticeSender sender;
  return sender;
}
}  // namespace

bool ShowDesktopNotice(const std::string& title, const std::string& text) {
  // Calling an empty std::function throws, so the sender is tested first.
  return Sender() && Sender()(title, text);
}

DesktopNoticeSender SetDesktopNoticeSender(DesktopNoticeSender sender) {
  DesktopNoticeSender old = std::move(Sender());
  Sender() = std::move(sender);
  return old;
}

}  // namespace platform
