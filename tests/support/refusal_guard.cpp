// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/refusal_guard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "platform/pump.h"

namespace test_support {
namespace {

// Real milliseconds between two looks at the log: short against the
// shortest scaled wait limit, long enough to cost nothing.
constexpr int64_t kPollMs = 5;

// The time scale once a test has failed by a refusal.
constexpr double kFailFastScale = 1e6;

// The fixed header, before the session key.
constexpr std::size_t kHeaderBytes = 32;

std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (char c : bytes) {
    const auto b = static_cast<uint8_t>(c);
    if (!out.empty()) out += ' ';
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

// Printable ASCII as it stands, every other byte as \xNN.
std::string Printable(const std::string& bytes) {
  std::string out;
  for (char c : bytes) {
    const auto b = static_cast<uint8_t>(c);
    if (b >= 0x20 && b < 0x7F) {
      out += c;
    } else {
      out += "\\x" + Hex(std::string(1, c));
    }
  }
  return out;
}

}  // namespace

std::string FrameDump(const std::string& frame) {
  // The body is the JSON object after the key; a byte before it (the time
  // stamp's, some minutes of every day) may itself be '{'.
  const std::size_t body = frame.find("{\"", std::min(frame.size(), kHeaderBytes));
  const std::size_t header = std::min(frame.size(), kHeaderBytes);
  std::string out =
      std::to_string(frame.size()) + " bytes\n  header " + Hex(frame.substr(0, header));
  if (body == std::string::npos || body < header) {
    return out + "\n  rest   " + Printable(frame.substr(header));
  }
  return out + "\n  key..  " + Printable(frame.substr(header, body - header)) + "\n  body   " +
         Printable(frame.substr(body));
}

RefusalGuard::RefusalGuard(sim::GameWorld& world, std::function<void()> end_requests)
    : world_(world), end_requests_(std::move(end_requests)) {
  timer_ = platform::Loop().StartTimer(kPollMs, [this] { Check(); });
}

RefusalGuard::~RefusalGuard() { platform::Loop().StopTimer(timer_); }

void RefusalGuard::Allow(std::string reason_part) { allowed_.push_back(std::move(reason_part)); }

bool RefusalGuard::Allowed(const std::string& reason) const {
  for (const std::string& part : allowed_) {
    if (reason.find(part) != std::string::npos) return true;
  }
  return false;
}

void RefusalGuard::Check() {
  // Ending the requests pumps nothing today, but a tick nested in a handler
  // that this very look set off must not report the same refusal twice.
  if (checking_) return;
  const std::size_t count = world_.log().ViolationCount();
  if (count < seen_) seen_ = 0;  // the test cleared the log
  if (count == seen_) return;
  checking_ = true;
  const std::vector<sim::Violation> violations = world_.log().ViolationsFrom(seen_, &seen_);
  bool unexpected = false;
  for (const sim::Violation& v : violations) {
    if (Allowed(v.reason)) continue;
    unexpected = true;
    ADD_FAILURE() << "the practice world refused a frame: " << v.reason << "\n"
                  << FrameDump(v.frame);
  }
  if (unexpected) {
    tripped_ = true;
    if (end_requests_) end_requests_();
    // The test has failed; whatever it still waits for comes at once, so
    // that it reaches its end in moments rather than at its timeout.
    platform::SetTimeScale(kFailFastScale);
  }
  checking_ = false;
}

}  // namespace test_support
