// SPDX-License-Identifier: GPL-3.0-or-later
// A message-box answerer that records what was asked, installed for its
// lifetime.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/controls.h"

namespace test_support {

struct AskedBox {
  std::string text;
  std::string title;
  platform::MessageButtons buttons;
};

// Answers Yes/No questions with `answer`, OK boxes with OK, the About box
// with `about_answer`.
class RecordingAnswerer : public platform::MessageBoxAnswerer {
 public:
  explicit RecordingAnswerer(platform::MessageAnswer answer = platform::MessageAnswer::kNo)
      : answer_(answer) {
    platform::SetMessageBoxAnswerer(this);
  }
  ~RecordingAnswerer() override { platform::SetMessageBoxAnswerer(nullptr); }
  platform::MessageAnswer Ask(const std::string& text, const std::string& title,
                              platform::MessageButtons buttons) override {
    asked.push_back({text, title, buttons});
    if (on_ask) on_ask();
    if (buttons == platform::MessageButtons::kOkOpenFolder) return about_answer;
    return buttons == platform::MessageButtons::kOk ? platform::MessageAnswer::kOk : answer_;
  }
  std::vector<AskedBox> asked;
  std::function<void()> on_ask;
  // The About box's answer: OK, or kOpenFolder for its folder button.
  platform::MessageAnswer about_answer = platform::MessageAnswer::kOk;

 private:
  platform::MessageAnswer answer_;
};

}  // namespace test_support
