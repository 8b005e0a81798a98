// SPDX-License-Identifier: GPL-3.0-or-later
// Request bodies, written one member at a time in the order the game reads
// them: compact JSON, no blanks, values inserted byte for byte. The server
// does no unescaping, so a value that cannot stand in its place as it is
// (a quote that would end the string, a byte a frame must not carry, a
// number the server would read differently or not at all) is not escaped
// but refused: the body then carries the reason instead of a text, and its
// channel sends nothing.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace protocol {

// What a channel's body builder hands over: the body's text, or why there
// is none to send.
class Body {
 public:
  // A text built by hand. Implicit, so a builder may still return a string.
  Body(std::string text) : text_(std::move(text)) {}  // NOLINT(google-explicit-constructor)
  Body(const char* text) : text_(text) {}             // NOLINT(google-explicit-constructor)
  static Body Refused(std::string reason);

  bool refused() const { return refused_; }
  // Empty when refused.
  const std::string& text() const { return text_; }
  // Which member, and why; empty unless refused.
  const std::string& reason() const { return reason_; }

 private:
  Body() = default;
  std::string text_;
  std::string reason_;
  bool refused_ = false;
};

// The values a number member may take, both ends included.
struct NumberRange {
  int64_t min = std::numeric_limits<int64_t>::min();
  int64_t max = std::numeric_limits<int64_t>::max();
};

class BodyWriter {
 public:
  // "key":"value". The value must be ASCII without quote, backslash or
  // control byte; it may be empty.
  BodyWriter& Text(std::string_view key, std::string_view value);
  // "key":value, from a decimal text: digits only, after at most one "-";
  // no "+", no blank, no leading zero (but "0" itself), no "-0"; within
  // int64 and within `range`.
  BodyWriter& Number(std::string_view key, std::string_view value, NumberRange range = {});
  BodyWriter& Number(std::string_view key, int64_t value, NumberRange range = {});
  // "key":"value" for a QQ number the body names (a friend, a member of
  // staff): a whole number written as Number wants it, from 1 to
  // 4294967295, between quotes.
  BodyWriter& Qq(std::string_view key, std::string_view value);

  // The body so far, closed with "}", or the first member's refusal.
  Body Finish() const;

 private:
  void Key(std::string_view key);
  void Refuse(std::string_view key, std::string_view why);

  std::string text_ = "{";
  std::string reason_;
};

}  // namespace protocol
